#include "data/SettingKeys.h"
#include "services/ServiceErrors.h"
#include "support/RawSql.h"
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"
#include "viewmodels/categories/CategoryPageFixture.h"
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The account rows of a card, by account name.
QStringList RowNames(const CategoryItemViewModel* item) {
    QStringList names;
    for (const CategoryAccountItemViewModel* row : item->Accounts())
        names.append(row->Account()->Name());
    return names;
}

} // namespace

class CategoryListViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CategoryPageFixture> f;
    std::unique_ptr<QAbstractItemModelTester> _modelTester;

private slots:
    void init() {
        // Names here sort alike in every locale; the collation still comes from one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        f = std::make_unique<CategoryPageFixture>();
        _modelTester = std::make_unique<QAbstractItemModelTester>(
            f->Vm->CategoriesModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup() {
        _modelTester.reset();
        f.reset();
    }

    void parseBool_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("manual");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << " \t" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1 with blanks") << " 1 " << false;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True with blanks") << "  True\t" << true;
        QTest::newRow("TRUE with NULs") << QString::fromUtf16(u"\0TRUE\0", 6) << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("truely") << "truely" << false;
    }
    void parseBool() {
        QFETCH(QString, value);
        QFETCH(bool, manual);
        QCOMPARE(SettingKeys::CategoryManualSortMode.Read(value), manual);
    }

    // Loading takes the stored mode without writing it back: the manual order is the stored
    // one, the automatic order is by count and then by name, and stored orders stay.
    void loadShowsTheStoredModeAndOrder_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("missing: by count") << QString() << QStringList{"a", "b", "c"};
        QTest::newRow("false: by count") << "false" << QStringList{"a", "b", "c"};
        QTest::newRow("True: stored order") << " True " << QStringList{"b", "c", "a"};
    }
    void loadShowsTheStoredModeAndOrder() {
        QFETCH(QString, setting);
        QFETCH(QStringList, shown);
        if (!setting.isNull())
            f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, setting);
        f->AddCategory("b", 0);
        f->AddCategory("c", 1);
        f->AddCategory("a", 2);
        for (const char* group : {"b", "b", "b", "a", "a", "a"})
            f->AddAccount("x", "y", group);
        f->AddAccount("loose", "y", QString());

        f->Vm->LoadAsync();
        QCOMPARE(f->Shown(), shown);
        QCOMPARE(f->Vm->IsManualSortMode(), !setting.isNull() && setting != u"false");
        QCOMPARE(f->Stored(), (QStringList{"b", "c", "a"}));
        QCOMPARE(f->Settings.GetValueAsync(SettingKeys::CategoryManualSortMode.Key), setting);
        QCOMPARE(f->Card("a")->Count(), 3);
        QCOMPARE(f->Card("c")->Count(), 0);
    }

    // Membership is the exact name: another letter case is no member.
    void accountsBelongByExactName() {
        f->AddCategory("Work", 0);
        f->AddAccount("in", "i", "Work");
        f->AddAccount("other case", "i", "work");
        f->Vm->LoadAsync();
        QCOMPARE(RowNames(f->Card("Work")), QStringList{"in"});
    }

    // Stored order then, in a stable sort, by count (equal counts by name) or by name
    // ignoring case; only the rows whose position changed are written; manual mode goes.
    void sortOrders_data() {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<int>("writes");
        QTest::newRow("count, then name")
            << false << QStringList{"b", "c", "a", "d"} << QList<int>{3, 0, 3, 1}
            << QStringList{"a", "b", "d", "c"} << 4;
        QTest::newRow("count: already in order")
            << false << QStringList{"b", "a"} << QList<int>{2, 1} << QStringList{"b", "a"} << 0;
        QTest::newRow("name, ignoring case")
            << true << QStringList{"cherry", "Banana", "apple"} << QList<int>{0, 0, 0}
            << QStringList{"apple", "Banana", "cherry"} << 2;
        QTest::newRow("name: underscore after letters")
            << true << QStringList{"_x", "b", "A"} << QList<int>{0, 0, 0}
            << QStringList{"A", "b", "_x"} << 2;
    }
    void sortOrders() {
        QFETCH(bool, byName);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, sorted);
        QFETCH(int, writes);
        f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, "true");
        for (int i = 0; i < names.size(); ++i) {
            f->AddCategory(names[i], i);
            for (int n = 0; n < counts[i]; ++n)
                f->AddAccount("x", "y", names[i]);
        }
        f->Vm->LoadAsync();
        QVERIFY(f->Vm->IsManualSortMode());
        QSignalSpy written(&f->Categories, &CategoryRepository::CategoriesChanged);

        if (byName)
            f->Vm->SortByNameCommand()->Execute();
        else
            f->Vm->SortByAccountCountCommand()->Execute();
        QCOMPARE(f->Shown(), sorted);
        QCOMPARE(f->Stored(), sorted);
        QCOMPARE(written.count(), writes);
        QVERIFY(!f->Vm->IsManualSortMode());
        QCOMPARE(f->Settings.GetValueAsync(SettingKeys::CategoryManualSortMode.Key), "false");
    }

    // The search text, trimmed and in any case, picks categories by name, description, or an
    // account's name or issuer; a category found through one account shows all of them.
    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("blank") << "  " << QStringList{"Work", "Home", "Games"};
        QTest::newRow("name") << "hom" << QStringList{"Home"};
        QTest::newRow("description") << "FAMILY" << QStringList{"Home"};
        QTest::newRow("issuer, trimmed") << " GIT " << QStringList{"Work"};
        QTest::newRow("account name") << "bob@" << QStringList{"Work", "Games"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("blank description is no match")
            << " " << QStringList{"Work", "Home", "Games"};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, "true");
        f->AddCategory("Work", 0);
        f->AddCategory("Home", 1, "Family things");
        f->AddCategory("Games", 2, "   ");
        f->AddAccount("alice@example.com", "GitHub", "Work");
        f->AddAccount("bob@example.com", "Mail", "Work");
        f->AddAccount("bob@games", "Steam", "Games");
        f->Vm->LoadAsync();

        f->Vm->SetSearchText(search);
        QCOMPARE(f->Shown(), shown);
        if (shown.contains("Work"))
            QCOMPARE(f->Card("Work")->Count(), 2);
        f->Vm->SetSearchText(QString());
        QCOMPARE(f->Shown(), (QStringList{"Work", "Home", "Games"}));
    }

    // A drop swaps the two cards, switches to manual order and writes only the two rows that
    // moved; a drop on itself or of a card that is gone does nothing.
    void dropSwapsTwoCards() {
        const QStringList names{"A", "B", "C", "D", "E"};
        for (int i = 0; i < names.size(); ++i)
            f->AddCategory(names[i], i);
        f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, "false");
        f->Vm->LoadAsync();
        f->Vm->SortByNameAsync();
        QSignalSpy written(&f->Categories, &CategoryRepository::CategoriesChanged);

        f->Vm->HandleDropAsync(f->Card("A"), f->Card("A"));
        QCOMPARE(written.count(), 0);
        f->Vm->HandleDropAsync(f->Card("A"), f->Card("E"));
        QCOMPARE(f->Shown(), (QStringList{"E", "B", "C", "D", "A"}));
        QCOMPARE(f->Stored(), (QStringList{"E", "B", "C", "D", "A"}));
        QCOMPARE(written.count(), 2);
        QVERIFY(f->Vm->IsManualSortMode());
        QCOMPARE(f->Settings.GetValueAsync(SettingKeys::CategoryManualSortMode.Key), "true");

        // The drag controller's drop goes the same way.
        emit f->Vm->DragDrop()->Dropped(f->Card("B"), f->Card("C"));
        QCOMPARE(f->Stored(), (QStringList{"E", "C", "B", "D", "A"}));
    }

    // A failing save of the order leaves both orders as they were and is shown.
    void failedOrderSaveChangesNothing() {
        f->AddCategory("b", 0);
        f->AddCategory("a", 1);
        f->Vm->LoadAsync();
        QSignalSpy errors(&f->Messages, &IMessageService::MessageRequested);
        RawSql::Execute(f->Database, "DROP TABLE Categories");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Sorting the categories by name "
                                                              "failed: .*no such table"));
        f->Vm->SortByNameCommand()->Execute();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(f->Card("b")->SortOrder(), 0);
        QCOMPARE(f->Card("a")->SortOrder(), 1);
    }

    // Adding trims the name and appends it, whatever the order; a name that any category has
    // in any letter case (shown or not) is refused with a reason; a blank one is ignored.
    void addCategory() {
        f->AddCategory("Work", 0);
        f->Vm->LoadAsync();
        f->Vm->SetSearchText("nothing matches");
        f->Vm->SetNewCategoryName("  ");
        f->Vm->OnAddCategoryClick();
        QCOMPARE(f->Stored(), QStringList{"Work"});
        QVERIFY(f->Vm->NewCategoryError().isEmpty());

        f->Vm->SetNewCategoryName(" WORK ");
        f->Vm->OnAddCategoryClick();
        QCOMPARE(f->Stored(), QStringList{"Work"});
        QCOMPARE(f->Vm->NewCategoryError(), QStringLiteral("Lang.Category.NameExists"));
        f->Vm->SetNewCategoryName(" Home ");
        QVERIFY(f->Vm->NewCategoryError().isEmpty());

        f->Vm->SetSearchText("");
        f->Vm->OnAddCategoryClick();
        QCOMPARE(f->Stored(), (QStringList{"Work", "Home"}));
        QCOMPARE(f->Categories.GetAllAsync().back()->SortOrder(), 1);
        QCOMPARE(f->Shown(), (QStringList{"Work", "Home"}));
        QCOMPARE(f->Vm->NewCategoryName(), QStringLiteral(""));
        QCOMPARE(f->LogLines(), QStringList{"op.add_category|Home|"});
    }

    // Renames and description changes: the log entries, the accounts that move with a rename
    // (exact name only), and both pages reloaded.
    void updateCategory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("group");
        QTest::newRow("rename") << " Job "
                                << "old"
                                << QStringList{"op.update_category|Work -> Job|Name",
                                               "op.update_account|i / one",
                                               "op.update_account|i / two"}
                                << "Job";
        QTest::newRow("letter case only")
            << "work"
            << "old"
            << QStringList{"op.update_category|Work -> work|Name", "op.update_account|i / one",
                           "op.update_account|i / two"}
            << "work";
        QTest::newRow("rename and describe")
            << "Job"
            << " new "
            << QStringList{"op.update_category|Work -> Job|NameAndDescription",
                           "op.update_account|i / one", "op.update_account|i / two"}
            << "Job";
        QTest::newRow("describe") << "Work"
                                  << "new" << QStringList{"op.update_category|Work|Description"}
                                  << "Work";
    }
    void updateCategory() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QStringList, log);
        QFETCH(QString, group);
        f->AddCategory("Work", 0, "old");
        const AccountPtr first = f->AddAccount("one", "i", "Work", true);
        const AccountPtr second = f->AddAccount("two", "i", "Work", true);
        const AccountPtr other = f->AddAccount("three", "i", "work", true);
        f->Logs.DeleteAllAsync();
        f->Vm->LoadAsync();

        f->Vm->UpdateCategoryAsync(f->Card("Work"), name, description);
        QVERIFY(f->WaitIdle());
        QStringList lines = f->LogLines();
        // The category's own entry with its details, the accounts' without.
        for (qsizetype i = 1; i < lines.size(); ++i)
            lines[i] = lines[i].section(u'|', 0, 1);
        QCOMPARE(lines, log);
        QCOMPARE(f->Stored(), QStringList{name.trimmed()});
        QCOMPARE(f->Categories.GetAllAsync().front()->Description(), description.trimmed());
        QCOMPARE(f->GroupOf(first), group);
        QCOMPARE(f->GroupOf(second), group);
        QCOMPARE(f->GroupOf(other), QStringLiteral("work"));
        QCOMPARE(f->Shown(), QStringList{name.trimmed()});
        QCOMPARE(f->Host.Reloads, 1);
        // The moved accounts keep their secrets.
        QCOMPARE(f->Store.GetAccountByIdAsync(first->Id())->Secret(), first->Secret());
    }

    // Nothing is written for a blank name, a name another category has (also one the search
    // hides, also in another letter case) or no change.
    void updateThatChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("blank name") << "  "
                                    << "new";
        QTest::newRow("taken, other case") << "HOME"
                                           << "";
        QTest::newRow("no change") << " Work "
                                   << " ";
    }
    void updateThatChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        f->AddCategory("Work", 0);
        f->AddCategory("Home", 1);
        f->Vm->LoadAsync();
        f->Vm->SetSearchText("work");
        f->Vm->UpdateCategoryAsync(f->Card("Work"), name, description);
        QVERIFY(!f->Vm->IsBusy());
        QCOMPARE(f->Stored(), (QStringList{"Work", "Home"}));
        QVERIFY(f->LogLines().isEmpty());
        QCOMPARE(f->Host.Reloads, 0);
    }

    // A rename is one transaction: when moving an account fails, the category, the accounts
    // and the log stay as they were, and the failure is shown.
    void failedRenameChangesNothing() {
        f->AddCategory("Work", 0);
        const AccountPtr first = f->AddAccount("one", "i", "Work", true);
        const AccountPtr second = f->AddAccount("two", "i", "Work", true);
        f->Logs.DeleteAllAsync();
        f->Vm->LoadAsync();
        f->Accounts.FailFrom = 2;
        QSignalSpy errors(&f->Messages, &IMessageService::MessageRequested);

        QTest::ignoreMessage(QtWarningMsg, "Saving a category failed: The disk is full");
        f->Vm->UpdateCategoryAsync(f->Card("Work"), "Job", "");
        QVERIFY(f->WaitIdle());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<MessageEventArgs>().Message,
                 QStringLiteral("The disk is full"));
        QCOMPARE(f->Stored(), QStringList{"Work"});
        QCOMPARE(f->GroupOf(first), QStringLiteral("Work"));
        QCOMPARE(f->GroupOf(second), QStringLiteral("Work"));
        QVERIFY(f->LogLines().isEmpty());
        QCOMPARE(f->Shown(), QStringList{"Work"});
        QCOMPARE(f->Host.Reloads, 0);
    }

    // Through the settings dialog: a name another category has keeps the dialog open with a
    // reason; a saved result is applied; a cancelled dialog changes nothing.
    void settingsDialog() {
        f->AddCategory("Work", 0, "desc");
        f->AddCategory("Home", 1);
        f->Vm->LoadAsync();
        f->Vm->OnCategorySettingsClick(f->Card("Work"));
        auto* form = f->Dialogs.Model<CategorySettingsDialogViewModel>();
        QVERIFY(form);
        QCOMPARE(f->Dialogs.Dialogs.back().View,
                 QStringLiteral("categories/CategorySettingsDialog"));
        QCOMPARE(form->CategoryName(), QStringLiteral("Work"));
        QCOMPARE(form->Description(), QStringLiteral("desc"));

        form->SetCategoryName(" home ");
        QVERIFY(!form->Save().isValid());
        QCOMPARE(form->ErrorText(), QStringLiteral("Lang.Category.NameExists"));
        form->SetCategoryName("   ");
        QVERIFY(!form->Save().isValid());
        QVERIFY(form->ErrorText().isEmpty());
        f->Dialogs.Close();
        QVERIFY(!f->Vm->IsBusy());
        QCOMPARE(f->Stored(), (QStringList{"Work", "Home"}));

        f->Vm->OnCategorySettingsClick(f->Card("Work"));
        form = f->Dialogs.Model<CategorySettingsDialogViewModel>();
        form->SetCategoryName(" Job ");
        form->SetDescription("  about work \n");
        const QVariant saved = form->Save();
        const auto result = CategorySettingsResult::FromVariant(saved);
        QVERIFY(result);
        QCOMPARE(result->Name, QStringLiteral("Job"));
        QCOMPARE(result->Description, QStringLiteral("about work"));
        f->Dialogs.Close(saved);
        QVERIFY(f->WaitIdle());
        QCOMPARE(f->Stored(), (QStringList{"Job", "Home"}));
        QCOMPARE(f->Card("Job")->Description(), QStringLiteral("about work"));
    }

    // Deleting drops the card from the page and from the selection; its accounts keep their
    // group and come back with a category of that name.
    void deleteCategory() {
        f->AddCategory("Work", 0);
        f->AddCategory("Home", 1);
        const AccountPtr account = f->AddAccount("one", "i", "Work");
        f->Vm->LoadAsync();
        f->Vm->SetIsMultiSelectMode(true);
        CategoryItemViewModel* work = f->Card("Work");
        f->Vm->OnCategoryCheckboxChanged(work, true);
        f->Vm->OnCategoryCheckboxChanged(f->Card("Home"), true);

        f->Vm->OnDeleteCategoryClick(work);
        QCOMPARE(f->Stored(), QStringList{"Home"});
        QCOMPARE(f->Shown(), QStringList{"Home"});
        QCOMPARE(CategoryPageFixture::NamesOf(f->Vm->SelectedCategories()), QStringList{"Home"});
        QCOMPARE(f->LogLines(), QStringList{"op.delete_category|Work|"});
        QCOMPARE(f->GroupOf(account), QStringLiteral("Work"));

        // One ticked card is too few to merge: no dialog.
        f->Vm->OnMergeCategoriesClick();
        QVERIFY(f->Dialogs.Dialogs.empty());

        f->AddCategory("Work", 2);
        f->Vm->LoadAsync();
        QCOMPARE(f->Card("Work")->Count(), 1);
    }

    // A record deleted after the page showed it: renaming or deleting its category, or deleting
    // its account, writes and logs nothing, tells the user it is gone, and the page drops it.
    void changingARecordDeletedMeanwhile_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("rename the category") << "rename"
                                             << "This category no longer exists";
        QTest::newRow("delete the category") << "delete"
                                             << "This category no longer exists";
        QTest::newRow("delete its account") << "delete account"
                                            << "This account no longer exists";
    }
    void changingARecordDeletedMeanwhile() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        UiApplication app;
        AppAppearance::ApplyLanguage("en-US");
        const CategoryPtr work = f->AddCategory("Work", 0);
        f->AddCategory("Home", 1);
        const AccountPtr account = f->AddAccount("one", "i", "Work");
        f->Vm->LoadAsync();
        QSignalSpy messages(&f->Messages, &IMessageService::MessageRequested);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: No .* is stored$"));

        if (action == u"rename") {
            f->Categories.DeleteAsync(work->Id());
            f->Vm->OnCategorySettingsClick(f->Card("Work"));
            f->Dialogs.Close(CategorySettingsResult{"Job", ""}.ToVariant());
            QVERIFY(f->WaitIdle());
        } else if (action == u"delete") {
            f->Categories.DeleteAsync(work->Id());
            f->Vm->OnDeleteCategoryClick(f->Card("Work"));
        } else {
            f->AccountRows.DeleteAsync(account->Id());
            f->Vm->OnCategoryAccountDeleteClick(f->Card("Work")->Accounts().front());
            f->Dialogs.Questions.back().Answered(true);
        }

        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().value<MessageEventArgs>().Message, message);
        QCOMPARE(f->LogLines(), QStringList());
        if (action == u"delete account") {
            QCOMPARE(f->Card("Work")->Count(), 0);
            QCOMPARE(f->Host.Reloads, 1);
        } else {
            QCOMPARE(f->Stored(), QStringList{"Home"});
            QCOMPARE(f->Shown(), QStringList{"Home"});
        }
    }

    // The ticked boxes are the selection, in the order of ticking; leaving multi-select mode
    // clears both; a load keeps the selected categories that remain.
    void selectionFollowsTheBoxes() {
        f->AddCategory("a", 0);
        f->AddCategory("b", 1);
        f->AddCategory("c", 2);
        f->Vm->LoadAsync();
        f->Vm->ToggleMultiSelectModeCommand()->Execute();
        QVERIFY(f->Vm->IsMultiSelectMode());
        f->Vm->OnCategoryCheckboxChanged(f->Card("c"), true);
        f->Vm->OnCategoryCheckboxChanged(f->Card("a"), true);
        f->Vm->OnCategoryCheckboxChanged(f->Card("b"), false);
        QCOMPARE(CategoryPageFixture::NamesOf(f->Vm->SelectedCategories()),
                 (QStringList{"c", "a"}));
        QVERIFY(f->Card("c")->IsSelected());

        f->Categories.DeleteAsync(f->Card("c")->Category()->Id());
        f->Vm->LoadAsync();
        QCOMPARE(CategoryPageFixture::NamesOf(f->Vm->SelectedCategories()), QStringList{"a"});
        QVERIFY(f->Card("a")->IsSelected());

        f->Vm->ToggleMultiSelectModeCommand()->Execute();
        QVERIFY(f->Vm->SelectedCategories().isEmpty());
        QVERIFY(!f->Card("a")->IsSelected());
    }

    // A and B merge into C: every account of A and B moves, each source is logged after its
    // accounts and deleted after all moves; the page leaves multi-select mode.
    void mergeIntoTheChosenTarget() {
        f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, "true");
        f->AddCategory("A", 0);
        f->AddCategory("B", 1);
        f->AddCategory("C", 2);
        f->AddCategory("D", 3);
        const AccountPtr a1 = f->AddAccount("a1", "i", "A", true);
        const AccountPtr a2 = f->AddAccount("a2", "i", "A", true);
        const AccountPtr b1 = f->AddAccount("b1", "i", "B", true);
        const AccountPtr c1 = f->AddAccount("c1", "i", "C", true);
        const AccountPtr b2 = f->AddAccount("b2", "i", "b", true);
        f->Logs.DeleteAllAsync();
        f->Vm->LoadAsync();
        f->Vm->SetIsMultiSelectMode(true);
        for (const char* name : {"A", "C", "B"})
            f->Vm->OnCategoryCheckboxChanged(f->Card(name), true);

        f->Vm->OnMergeCategoriesClick();
        auto* form = f->Dialogs.Model<MergeCategoriesDialogViewModel>();
        QVERIFY(form);
        QCOMPARE(form->TargetIndex(), 0);
        form->SetTargetIndex(1);
        f->Dialogs.Close(form->Merge());
        QVERIFY(f->WaitIdle());

        QCOMPARE(LogHeads(f->LogLines()),
                 (QStringList{"op.update_account|i / a1", "op.update_account|i / a2",
                              "op.merge_category|A -> C", "op.update_account|i / b1",
                              "op.merge_category|B -> C", "op.delete_category|A",
                              "op.delete_category|B"}));
        QCOMPARE(f->LogLines().at(2), QStringLiteral("op.merge_category|A -> C|"));
        for (const AccountPtr& moved : {a1, a2, b1, c1})
            QCOMPARE(f->GroupOf(moved), QStringLiteral("C"));
        QCOMPARE(f->GroupOf(b2), QStringLiteral("b"));
        QCOMPARE(f->Stored(), (QStringList{"C", "D"}));
        QCOMPARE(f->Shown(), (QStringList{"C", "D"}));
        QCOMPARE(f->Card("C")->Count(), 4);
        QVERIFY(!f->Vm->IsMultiSelectMode());
        QVERIFY(f->Vm->SelectedCategories().isEmpty());
        QVERIFY(!f->Card("C")->IsSelected());
        QCOMPARE(f->Host.Reloads, 1);
    }

    // The preview counts the accounts of every ticked card, the target's too, and the others as
    // merged; a "{1}" in the target's name stays as it is.
    void mergePreview() {
        const UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        f->Settings.SetValueAsync(SettingKeys::CategoryManualSortMode.Key, "true");
        const QList<QPair<QString, int>> categories = {{"A {1}", 2}, {"B", 3}, {"C", 5}};
        for (const auto& [name, count] : categories) {
            f->AddCategory(name, static_cast<int>(f->Stored().size()));
            for (int i = 0; i < count; ++i)
                f->AddAccount("x", "y", name);
        }
        f->Vm->LoadAsync();
        MergeCategoriesDialogViewModel form(f->Vm->AllCategories());
        QCOMPARE(form.TargetIndex(), 0);
        QCOMPARE(form.PreviewText(),
                 QStringLiteral("Merge 10 accounts into \"A {1}\", delete 2 categories"));
        form.SetTargetIndex(2);
        QCOMPARE(form.PreviewText(),
                 QStringLiteral("Merge 10 accounts into \"C\", delete 2 categories"));
        QCOMPARE(form.Merge(), QVariant(2));
        form.SetTargetIndex(-1);
        QCOMPARE(form.PreviewText(), QStringLiteral("Please select target category"));
        QVERIFY(!form.Merge().isValid());
    }

    // A cancelled merge dialog changes nothing, and a card deleted while it was open takes
    // no part in the merge.
    void mergeCancelledOrWithADeletedCard() {
        f->AddCategory("A", 0);
        f->AddCategory("B", 1);
        f->AddCategory("C", 2);
        f->Vm->LoadAsync();
        f->Vm->SetIsMultiSelectMode(true);
        for (const char* name : {"A", "B", "C"})
            f->Vm->OnCategoryCheckboxChanged(f->Card(name), true);

        f->Vm->OnMergeCategoriesClick();
        f->Dialogs.Close();
        QVERIFY(!f->Vm->IsBusy());
        QCOMPARE(f->Stored(), (QStringList{"A", "B", "C"}));
        QVERIFY(f->Vm->IsMultiSelectMode());
        QCOMPARE(f->Vm->SelectedCategories().size(), 3);

        f->Vm->OnMergeCategoriesClick();
        f->Vm->OnDeleteCategoryClick(f->Card("B"));
        f->Logs.DeleteAllAsync();
        f->Dialogs.Close(0);
        QVERIFY(f->WaitIdle());
        QCOMPARE(f->LogLines(),
                 (QStringList{"op.merge_category|C -> A|", "op.delete_category|C|"}));
        QCOMPARE(f->Stored(), QStringList{"A"});
    }

    // Pinning saves the full account (its secret kept) and reloads the account page; a pin
    // that cannot be saved goes back and is shown. The same for taking an account out of its
    // category.
    void accountRowActions() {
        f->AddCategory("Work", 0);
        const AccountPtr account = f->AddAccount("one", "GitHub", "Work", true);
        f->Vm->LoadAsync();
        CategoryAccountItemViewModel* row = f->Card("Work")->Accounts().front();
        QSignalSpy pinned(row, &CategoryAccountItemViewModel::IsFavoriteChanged);

        row->SetIsFavorite(true);
        QCOMPARE(pinned.count(), 1);
        QVERIFY(f->WaitIdle());
        const AccountPtr stored = f->Store.GetAccountByIdAsync(account->Id());
        QVERIFY(stored->IsFavorite());
        QCOMPARE(stored->Secret(), QStringLiteral("JBSWY3DPEHPK3PXP"));
        QCOMPARE(f->Host.Reloads, 1);
        row->SetIsFavorite(true);
        QVERIFY(!f->Vm->IsBusy());

        QSignalSpy errors(&f->Messages, &IMessageService::MessageRequested);
        f->Security.LockAsync();
        QTest::ignoreMessage(QtWarningMsg, "Pinning an account failed: Locked");
        QTest::ignoreMessage(QtWarningMsg, "Removing an account from its category failed: Locked");
        row->SetIsFavorite(false);
        QVERIFY(f->WaitIdle());
        QVERIFY(row->IsFavorite());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<MessageEventArgs>().Message,
                 QStringLiteral("Locked"));

        row->RemoveFromCategory();
        QVERIFY(f->WaitIdle());
        QCOMPARE(errors.count(), 2);
        QCOMPARE(f->Card("Work")->Count(), 1);
        QCOMPARE(f->GroupOf(account), QStringLiteral("Work"));

        f->Security.UnlockOnStartupAsync();
        QSignalSpy counted(f->Card("Work"), &CategoryItemViewModel::CountChanged);
        row->RemoveFromCategory();
        QVERIFY(f->WaitIdle());
        QCOMPARE(f->Card("Work")->Count(), 0);
        QCOMPARE(counted.count(), 1);
        QVERIFY(f->AccountRows.GetByIdAsync(account->Id())->Group().isNull());
        QCOMPARE(f->Host.Reloads, 2);
    }

    // Deleting an account asks first; only Confirm deletes it and its rows.
    void deleteAccountAsksFirst() {
        f->AddCategory("Work", 0);
        const AccountPtr account = f->AddAccount("one", "i", "Work");
        f->Vm->LoadAsync();
        CategoryAccountItemViewModel* row = f->Card("Work")->Accounts().front();

        f->Vm->OnCategoryAccountDeleteClick(row);
        QCOMPARE(f->Dialogs.Questions.size(), size_t(1));
        QCOMPARE(f->Dialogs.Questions.back().Title, QStringLiteral("Delete Account"));
        QCOMPARE(f->Dialogs.Questions.back().Message, QStringLiteral("Are you sure?"));
        f->Dialogs.Questions.back().Answered(false);
        QCOMPARE(f->GroupOf(account), QStringLiteral("Work"));

        f->Vm->OnCategoryAccountDeleteClick(row);
        f->Dialogs.Questions.back().Answered(true);
        QVERIFY(!f->AccountRows.GetByIdAsync(account->Id()));
        QCOMPARE(f->Card("Work")->Count(), 0);
        QCOMPARE(f->Host.Reloads, 1);
    }

    // While the store is locked the page shows nothing of the accounts and keeps what it had.
    void lockedStoreFailsTheLoad() {
        f->AddCategory("Work", 0);
        f->Vm->LoadAsync();
        f->AddCategory("Home", 1);
        f->Security.LockAsync();
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, f->Vm->LoadAsync());
        QCOMPARE(f->Shown(), QStringList{"Work"});
    }

    // Reloading keeps the cards and rows of what remains, with the newer data.
    void reloadKeepsCardsThatRemain() {
        f->AddCategory("Work", 0);
        const AccountPtr account = f->AddAccount("one", "", "Work");
        f->Vm->LoadAsync();
        CategoryItemViewModel* card = f->Card("Work");
        card->SetIsExpanded(true);
        CategoryAccountItemViewModel* row = card->Accounts().front();
        QCOMPARE(row->DisplayIssuer(), QStringLiteral("Lang.NotSet"));
        QSignalSpy relabelled(row, &CategoryAccountItemViewModel::DisplayNameChanged);
        f->Vm->OnLanguageChanged();
        QCOMPARE(relabelled.count(), 1);

        account->SetName("renamed");
        f->AccountRows.UpdateAsync(*account);
        f->Vm->LoadAsync();
        QCOMPARE(f->Card("Work"), card);
        QVERIFY(card->IsExpanded());
        QCOMPARE(card->Accounts().front(), row);
        QCOMPARE(row->DisplayName(), QStringLiteral("renamed"));
    }

    // The details dialog: position from 1, the number of rows, "No description" for blanks.
    void detailsDialog() {
        f->AddCategory("Work", 0, "  ");
        f->AddAccount("one", "i", "Work");
        f->Vm->LoadAsync();
        f->Vm->OnCategoryDetailClick(f->Card("Work"));
        const auto* details = f->Dialogs.Model<CategoryDetailDialogViewModel>();
        QVERIFY(details);
        QCOMPARE(details->CategoryName(), QStringLiteral("Work"));
        QVERIFY(!details->HasDescription());
        QCOMPARE(details->DescriptionText(), QStringLiteral("Lang.Category.NoDescription"));
        QCOMPARE(details->AccountCountText(), QStringLiteral("1"));
        QCOMPARE(details->SortOrderText(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(CategoryListViewModelTest)
#include "tst_categorylistviewmodel.moc"
