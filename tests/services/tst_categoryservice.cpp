/*
 * Runs the category service over a real store and compares what is left behind: the stored
 * categories, the group each account is stored under, and the log lines. An account belongs to a
 * category by carrying its name as group text, so renames and merges have to save accounts one at
 * a time, and several tests pin what remains when one of those saves fails. The failures come from
 * SQLite triggers that abort an UPDATE, so the code under test runs unchanged up to the failing
 * statement. Where the log is compared, it is usually emptied after the setup, so that the setup's
 * own entries stay out.
 */
#include "data/CategoryRepository.h"
#include "data/RecordNotFoundError.h"
#include "services/AccountService.h"
#include "services/CategoryService.h"
#include "services/ServiceErrors.h"
#include "support/CategoryRows.h"
#include "support/LogLines.h"
#include "support/RawSql.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Shared by every account made here, so that KeepsSecret has a fixed value to compare with.
const QString Secret = QStringLiteral("JBFHX9CSUMMI2IFV");

// The category service over a fresh store, unlocked unless asked otherwise.
struct Fixture : StoreFixture {
    // Members are built from top to bottom and the service takes the two declared before it, so it
    // has to stay last.
    CategoryRepository categories{context};
    AccountService accountService{store};
    CategoryService service{categories, accounts, accountService, security, logWriter};

    using StoreFixture::StoreFixture;

    CategoryPtr AddCategory(const QString& name, int sortOrder = 0,
                            const QString& description = QStringLiteral("")) {
        return StoreCategory(categories, name, sortOrder, description);
    }
    // Sealed through the store, which logs it.
    AccountPtr AddAccount(const QString& name, const QString& group) {
        // The issuer is the same for all accounts, which is why their log lines read "i / one".
        // The store is given this very object, and the tests later look the account up by its
        // Id(). Add accounts before locking the store.
        auto account = std::make_shared<Account>();
        account->SetName(name);
        account->SetIssuer(QStringLiteral("i"));
        account->SetGroup(group);
        account->SetSecret(Secret);
        store.AddAccountAsync(*account);
        return account;
    }
    // A copy of the category with another name and description.
    static CategoryPtr Edited(const Category& category, const QString& name,
                              const QString& description) {
        // The id and the sort order are carried over, so the service sees the same category and
        // only the name and the description can differ.
        auto edited = std::make_shared<Category>();
        edited->SetId(category.Id());
        edited->SetName(name);
        edited->SetDescription(description);
        edited->SetSortOrder(category.SortOrder());
        return edited;
    }
    // Saving the account of that name fails from now on.
    void RefuseSaving(const QString& name) {
        // The trigger looks at the name already stored, and RAISE(ABORT) makes the UPDATE fail,
        // which reaches the caller as an exception. It has a fixed name, so a fixture can take it
        // only once.
        RawSql::Execute(context, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Accounts "
                                                "WHEN OLD.Name = '%1' "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                     .arg(name));
    }

    // One "name|description" text per category, in the repository's order, which follows the sort
    // order: a category "Work" without a description gives "Work|".
    QStringList Stored() const {
        QStringList names;
        for (const CategoryPtr& category : categories.GetAllAsync())
            names.append(category->Name() + u'|' + category->Description());
        return names;
    }
    // Reads the stored row, because the object a test holds is not what the service changes. A
    // missing account gives a text that fails the comparison readably instead of a null access.
    QString GroupOf(const AccountPtr& account) const {
        const AccountPtr stored = accounts.GetByIdAsync(account->Id());
        return stored ? stored->Group() : QStringLiteral("(deleted)");
    }
    // The stored secret opens to the account's own.
    bool KeepsSecret(const AccountPtr& account) {
        // Goes through the store, not the repository, because the store opens the secret. The
        // account has to exist and the store has to be unlocked.
        return store.GetAccountByIdAsync(account->Id())->Secret() == Secret;
    }
};

} // namespace

class CategoryServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Adding and deleting log the category's name; deleting leaves its accounts' group.
    void addAndDelete() {
        Fixture f;
        const AccountPtr member = f.AddAccount("one", "Work");
        f.logs.DeleteAllAsync();
        Category work;
        work.SetName("Work");
        work.SetSortOrder(3);

        f.service.AddCategoryAsync(work);
        QCOMPARE(f.Stored(), QStringList{"Work|"});
        QCOMPARE(f.service.GetAllCategoriesAsync().front()->SortOrder(), 3);
        f.service.DeleteCategoryAsync(work);
        QVERIFY(f.Stored().isEmpty());
        // Deleting the same category again throws, and the log compared below still holds a single
        // delete entry, so the failed call logged nothing.
        QVERIFY_THROWS_EXCEPTION(RecordNotFoundError, f.service.DeleteCategoryAsync(work));
        QCOMPARE(f.GroupOf(member), QStringLiteral("Work"));
        QCOMPARE(LogLines(f.logs),
                 (QStringList{"op.add_category|Work|", "op.delete_category|Work|"}));
    }

    // A rename moves the accounts of exactly the old name, their secrets kept, and logs the
    // category before its accounts; a new description alone touches no account.
    void updateCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("group");
        // The account "three" is missing on purpose: its group is "work" in lower case, which is
        // not the category's name.
        const QStringList moved{"op.update_account|i / one", "op.update_account|i / two"};
        QTest::newRow("rename") << "Job"
                                << "old"
                                << QStringList{"op.update_category|Work -> Job|Name"} + moved
                                << "Job";
        // A change of case counts as a full rename. "one" and "two" are saved again, while
        // "three", already in "work", gets no entry.
        QTest::newRow("letter case only")
            << "work"
            << "old" << QStringList{"op.update_category|Work -> work|Name"} + moved << "work";
        // Both changes share one log entry, whose last field names them together.
        QTest::newRow("rename and describe")
            << "Job"
            << "new" << QStringList{"op.update_category|Work -> Job|NameAndDescription"} + moved
            << "Job";
        // With the name unchanged the entry shows it once, without an arrow, and no account
        // entries follow.
        QTest::newRow("describe") << "Work"
                                  << "new" << QStringList{"op.update_category|Work|Description"}
                                  << "Work";
        QTest::newRow("no change") << "Work"
                                   << "old" << QStringList{} << "Work";
    }
    void updateCategory() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QStringList, log);
        QFETCH(QString, group);
        Fixture f;
        const CategoryPtr work = f.AddCategory("Work", 0, "old");
        const AccountPtr first = f.AddAccount("one", "Work");
        const AccountPtr second = f.AddAccount("two", "Work");
        const AccountPtr other = f.AddAccount("three", "work");
        f.logs.DeleteAllAsync();

        f.service.UpdateCategoryAsync(*work, *Fixture::Edited(*work, name, description));
        // A line reads operation|subject|details. The first is compared whole; from the second on,
        // fields 0 to 1 are kept, so "op.update_account|i / one|..." becomes "op.update_account|i
        // / one". For "no change" the list is empty and the loop does not run.
        QStringList lines = LogLines(f.logs);
        // The category's entry with its details, the accounts' without.
        for (qsizetype i = 1; i < lines.size(); ++i)
            lines[i] = lines[i].section(u'|', 0, 1);
        QCOMPARE(lines, log);
        QCOMPARE(f.Stored(), QStringList{name + u'|' + description});
        QCOMPARE(f.GroupOf(first), group);
        QCOMPARE(f.GroupOf(second), group);
        // In the row that renames to "work" this would hold even if "three" had been saved again;
        // there the log comparison above is what tells.
        QCOMPARE(f.GroupOf(other), QStringLiteral("work"));
        QVERIFY(f.KeepsSecret(first));
    }

    // A rename is one transaction: when an account cannot be saved, the category, the
    // accounts moved before it and the log stay as they were.
    void failedRenameChangesNothing() {
        Fixture f;
        const CategoryPtr work = f.AddCategory("Work");
        const AccountPtr first = f.AddAccount("one", "Work");
        f.AddAccount("two", "Work");
        f.logs.DeleteAllAsync();
        // Refusing the second account rather than the first means "one" has already been moved
        // when the failure comes, so there is something to roll back.
        f.RefuseSaving("two");

        QVERIFY_THROWS_EXCEPTION(std::exception, f.service.UpdateCategoryAsync(
                                                     *work, *Fixture::Edited(*work, "Job", "")));
        QCOMPARE(f.Stored(), QStringList{"Work|"});
        QCOMPARE(f.GroupOf(first), QStringLiteral("Work"));
        QVERIFY(LogLines(f.logs).isEmpty());
    }

    // Every source's accounts move and its merge is logged after them; the sources are
    // deleted only once every account has moved. A source without accounts still counts.
    void mergeMovesThenDeletes() {
        Fixture f;
        const CategoryPtr a = f.AddCategory("A", 0);
        const CategoryPtr b = f.AddCategory("B", 1);
        // Has no accounts, so its merge entry and its deletion are all that the log shows of it.
        const CategoryPtr empty = f.AddCategory("E", 2);
        f.AddCategory("C", 3);
        const AccountPtr a1 = f.AddAccount("a1", "A");
        const AccountPtr b1 = f.AddAccount("b1", "B");
        // Added after b1 but expected before it in the log: accounts move source by source, not in
        // the order they were added.
        const AccountPtr a2 = f.AddAccount("a2", "A");
        // The group differs from "B" by case alone and has to stay where it is, since groups are
        // matched exactly.
        const AccountPtr lower = f.AddAccount("b2", "b");
        f.logs.DeleteAllAsync();

        f.service.MergeCategoriesAsync({a, b, empty}, "C");
        QCOMPARE(
            LogHeads(LogLines(f.logs)),
            (QStringList{"op.update_account|i / a1", "op.update_account|i / a2",
                         "op.merge_category|A -> C", "op.update_account|i / b1",
                         "op.merge_category|B -> C", "op.merge_category|E -> C",
                         "op.delete_category|A", "op.delete_category|B", "op.delete_category|E"}));
        // The comparison above uses shortened lines, so one merge entry is checked whole here: its
        // details field is empty. Index 2 is the first merge, after the two accounts of A.
        QCOMPARE(LogLines(f.logs).at(2), QStringLiteral("op.merge_category|A -> C|"));
        for (const AccountPtr& moved : {a1, a2, b1})
            QCOMPARE(f.GroupOf(moved), QStringLiteral("C"));
        QCOMPARE(f.GroupOf(lower), QStringLiteral("b"));
        QVERIFY(f.KeepsSecret(b1));
        QCOMPARE(f.Stored(), QStringList{"C|"});
    }

    // A merge is not one transaction: a source that fails keeps what was done before it, and
    // no source is deleted.
    void failedMergeKeepsWhatIsDone() {
        Fixture f;
        const CategoryPtr a = f.AddCategory("A", 0);
        const CategoryPtr b = f.AddCategory("B", 1);
        f.AddCategory("C", 2);
        const AccountPtr a1 = f.AddAccount("a1", "A");
        const AccountPtr b1 = f.AddAccount("b1", "B");
        f.logs.DeleteAllAsync();
        // A comes first and completes: a1 moves and the merge is logged. Then b1 is refused, and
        // the exception leaves before the deletions, which wait for every source.
        f.RefuseSaving("b1");

        QVERIFY_THROWS_EXCEPTION(std::exception, f.service.MergeCategoriesAsync({a, b}, "C"));
        QCOMPARE(f.GroupOf(a1), QStringLiteral("C"));
        QCOMPARE(f.GroupOf(b1), QStringLiteral("B"));
        QCOMPARE(LogHeads(LogLines(f.logs)),
                 (QStringList{"op.update_account|i / a1", "op.merge_category|A -> C"}));
        QCOMPARE(f.Stored(), (QStringList{"A|", "B|", "C|"}));
    }

    // Only the categories whose position changed are written; a failed save leaves every
    // position, stored and in the records, as it was.
    void saveSortOrder() {
        Fixture f;
        const CategoryPtr a = f.AddCategory("a", 0);
        const CategoryPtr b = f.AddCategory("b", 1);
        const CategoryPtr c = f.AddCategory("c", 2);
        // The signal stands for a write here, so its count tells how many categories were saved.
        QSignalSpy written(&f.categories, &CategoryRepository::CategoriesChanged);

        // The place in the list becomes the position: c goes from 2 to 0 and a from 0 to 2, while
        // b keeps 1 and is not written. That makes two writes.
        f.service.SaveSortOrderAsync({c, b, a});
        QCOMPARE(written.count(), 2);
        QCOMPARE(f.Stored(), (QStringList{"c|", "b|", "a|"}));
        // The records passed in are updated too, not just the rows.
        QCOMPARE(a->SortOrder(), 2);

        // With the order b, c, a, b would go from 1 to 0 and c from 0 to 1, while a stays at 2.
        // Refusing c makes the save fail with b's change already due, so the checks below expect
        // the positions of the first save, in the rows and in the records.
        RawSql::Execute(f.context, "CREATE TRIGGER refuse BEFORE UPDATE ON Categories WHEN "
                                   "NEW.Name = 'c' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QVERIFY_THROWS_EXCEPTION(std::exception, f.service.SaveSortOrderAsync({b, c, a}));
        QCOMPARE(f.Stored(), (QStringList{"c|", "b|", "a|"}));
        QCOMPARE(b->SortOrder(), 1);
        QCOMPARE(c->SortOrder(), 0);
        QCOMPARE(a->SortOrder(), 2);
    }

    // The account actions save the full account (its secret kept) through the store, which
    // logs them; an account that is gone is left alone.
    void accountActions() {
        Fixture f;
        const AccountPtr account = f.AddAccount("one", "Work");

        f.service.SetFavoriteAsync(account->Id(), true);
        QVERIFY(f.accounts.GetByIdAsync(account->Id())->IsFavorite());
        QVERIFY(f.KeepsSecret(account));
        f.service.RemoveFromCategoryAsync(account->Id());
        // Leaving a category stores a null group. The favourite mark set just before survives,
        // although the test's own object never received it, so the service works from the stored
        // account.
        QVERIFY(f.accounts.GetByIdAsync(account->Id())->Group().isNull());
        QVERIFY(f.accounts.GetByIdAsync(account->Id())->IsFavorite());
        QCOMPARE(LogHeads(LogLines(f.logs)),
                 (QStringList{"op.add_account|i / one", "op.update_account|i / one",
                              "op.update_account|i / one"}));

        f.service.DeleteAccountAsync(account->Id());
        QVERIFY(!f.accounts.GetByIdAsync(account->Id()));
        // The account no longer exists, so both calls return without throwing and without logging.
        // The four entries counted below are the add, two updates and the delete.
        f.service.SetFavoriteAsync(account->Id(), false);
        f.service.RemoveFromCategoryAsync(account->Id());
        QCOMPARE(LogLines(f.logs).size(), 4);
    }

    // While the store is locked, whatever reads or saves accounts fails with "Locked" and
    // writes nothing.
    void lockedStoreWritesNothing_data() {
        QTest::addColumn<QString>("operation");
        // Each row's name is also the key under which the test looks up the call to make.
        for (const char* operation :
             {"list accounts", "rename", "merge", "pin", "remove", "delete account"})
            QTest::newRow(operation) << operation;
    }
    void lockedStoreWritesNothing() {
        QFETCH(QString, operation);
        Fixture f;
        const CategoryPtr work = f.AddCategory("Work", 0);
        const CategoryPtr home = f.AddCategory("Home", 1);
        const AccountPtr account = f.AddAccount("one", "Work");
        f.logs.DeleteAllAsync();
        // Locked only after the setup, because adding an account seals its secret.
        f.security.LockAsync();
        const QHash<QString, std::function<void()>> operations = {
            {"list accounts", [&] { f.service.GetAllAccountsWithoutSecretsAsync(); }},
            {"rename",
             [&] { f.service.UpdateCategoryAsync(*work, *Fixture::Edited(*work, "Job", "")); }},
            {"merge", [&] { f.service.MergeCategoriesAsync({work}, "Home"); }},
            {"pin", [&] { f.service.SetFavoriteAsync(account->Id(), true); }},
            {"remove", [&] { f.service.RemoveFromCategoryAsync(account->Id()); }},
            {"delete account", [&] { f.service.DeleteAccountAsync(account->Id()); }},
        };
        try {
            // A key without an entry would yield an empty function, whose call throws another
            // exception type, so a misspelt name cannot pass as "Locked".
            operations.value(operation)();
            QFAIL("no failure");
        } catch (const InvalidOperationError& e) {
            QCOMPARE(e.what(), "Locked");
        }
        // These checks read through the repositories, which still work while the store is locked.
        // For the rename they also show that the category is not saved ahead of its accounts.
        QCOMPARE(f.Stored(), (QStringList{"Work|", "Home|"}));
        const AccountPtr stored = f.accounts.GetByIdAsync(account->Id());
        QCOMPARE(stored->Group(), QStringLiteral("Work"));
        QVERIFY(!stored->IsFavorite());
        QVERIFY(LogLines(f.logs).isEmpty());
    }
};

// Nothing here needs a GUI, so a core application is enough. The include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(CategoryServiceTest)
#include "tst_categoryservice.moc"
