/*
 * Runs CategoryRepository against a real SQLite database in a temporary data home and checks
 * stored rows, read order, failures and the CategoriesChanged signal. Each test builds its own
 * Fixture, writes through the repository, then reads back through it or, where the stored form
 * matters, through RawSql. Despite the Async names, the tests use results and effects as soon as a
 * call returns. The signal tests pin down when it is raised, on which thread, and what a failing
 * handler does to the write.
 */
#include "data/CategoryRepository.h"
#include "data/RecordNotFoundError.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <thread>

namespace {

// A fresh database per test. `lax` first creates a Categories table without NOT NULL
// constraints, as another program might have.
struct Fixture {
    // The lax table has to exist before InitializeAsync runs. Tests that store NULL rely on it
    // still being in place afterwards.
    explicit Fixture(bool lax = false) {
        if (lax)
            RawSql::Execute(context,
                            QStringLiteral("CREATE TABLE Categories (Id TEXT PRIMARY KEY, Name "
                                           "TEXT, Description TEXT, SortOrder INTEGER)"));
        context.InitializeAsync();
    }

    // Declaration order matters: members are built top to bottom and destroyed in reverse, so the
    // temporary home exists before the context and outlives it, and the context outlives the
    // repository.
    TempDataHome home;
    DatabaseContext context;
    CategoryRepository repository{context};
};

// Keeps order and duplicates, so one comparison checks sorting and row count together.
QStringList Names(const CategoryList& categories) {
    QStringList names;
    for (const CategoryPtr& category : categories)
        names.append(category->Name());
    return names;
}

} // namespace

class CategoryRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripAndCount() {
        Fixture f;
        QVERIFY(f.repository.GetAllAsync().empty());
        QCOMPARE(f.repository.GetCountAsync(), 0);

        Category category;
        category.SetName(QStringLiteral(" Work "));
        category.SetDescription(QStringLiteral("Job accounts"));
        // A negative value shows that the sign survives storage.
        category.SetSortOrder(-4);
        f.repository.AddAsync(category);

        // Reads the column directly, so a mistake made the same way in writing and reading the Id
        // cannot hide.
        QCOMPARE(RawSql::Value(f.context, QStringLiteral("SELECT Id FROM Categories")),
                 Guid::ToText(category.Id()));
        const CategoryList all = f.repository.GetAllAsync();
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0]->Id(), category.Id());
        QCOMPARE(all[0]->Name(), QStringLiteral(" Work ")); // stored unchanged
        QCOMPARE(all[0]->Description(), QStringLiteral("Job accounts"));
        QCOMPARE(all[0]->SortOrder(), -4);
        QCOMPARE(f.repository.GetCountAsync(), 1);
    }

    void orderBySortOrderThenRawName() {
        Fixture f;
        // Inserted out of order on purpose. Within sort order 1, Zebra comes before apple because
        // names compare by raw character code, where capitals precede small letters; a
        // case-insensitive sort would put it last of the three.
        const QList<QPair<QString, int>> rows = {
            {"banana", 1}, {"Zebra", 1}, {"apple", 1}, {"last", 2}, {"first", 0}};
        for (const auto& [name, sortOrder] : rows) {
            Category category;
            category.SetName(name);
            category.SetSortOrder(sortOrder);
            f.repository.AddAsync(category);
        }
        QCOMPARE(Names(f.repository.GetAllAsync()),
                 (QStringList{"first", "Zebra", "apple", "banana", "last"}));
    }

    void sameNameTwice() {
        Fixture f;
        // The two differ only in the Id each Category gets on construction; names need not be
        // unique.
        Category a, b;
        a.SetName(QStringLiteral("Work"));
        b.SetName(QStringLiteral("Work"));
        f.repository.AddAsync(a);
        f.repository.AddAsync(b);
        QCOMPARE(Names(f.repository.GetAllAsync()), (QStringList{"Work", "Work"}));
    }

    void nullDescription() {
        // The lax table is needed for the UPDATE below, which a NOT NULL column would refuse.
        Fixture f(true);
        Category category;
        category.SetDescription(QString());
        f.repository.AddAsync(category);
        // quote() gives '' for empty text and NULL for a null, two cases that could look alike
        // when read as a plain value.
        QCOMPARE(RawSql::Value(f.context, QStringLiteral("SELECT quote(Description) FROM "
                                                         "Categories")),
                 QStringLiteral("''"));

        // A NULL written by another program reads as the empty text too.
        RawSql::Execute(f.context, QStringLiteral("UPDATE Categories SET Description = NULL"));
        const QString read = f.repository.GetAllAsync().at(0)->Description();
        QVERIFY(!read.isNull());
        QVERIFY(read.isEmpty());
    }

    void updateAndDelete() {
        Fixture f;
        Category category, other;
        other.SetName(QStringLiteral("other"));
        f.repository.AddAsync(category);
        f.repository.AddAsync(other);

        category.SetName(QStringLiteral("renamed"));
        category.SetDescription(QStringLiteral("d"));
        category.SetSortOrder(5);
        f.repository.UpdateAsync(category);
        // The renamed row is last because its sort order 5 is above the default that "other"
        // keeps, so this also shows the new sort order taking effect.
        const CategoryPtr last = f.repository.GetAllAsync().back();
        QCOMPARE(last->Name(), QStringLiteral("renamed"));
        QCOMPARE(last->Description(), QStringLiteral("d"));
        QCOMPARE(last->SortOrder(), 5);

        f.repository.DeleteAsync(category.Id());
        // The surviving row shows that the delete is limited to the given Id.
        QCOMPARE(Names(f.repository.GetAllAsync()), QStringList{"other"});
    }

    void unreadableRowFailsRead_data() {
        // Each text is placed after SET in an UPDATE that damages one row.
        QTest::addColumn<QString>("assignment");
        QTest::newRow("Id not a GUID") << "Id = 'cat-1'";
        QTest::newRow("Name NULL") << "Name = NULL";
        // This is 2 to the power 32. Cut down to 32 bits it would become 0 and pass for a valid
        // sort order, so the read has to check the range.
        QTest::newRow("SortOrder beyond 32 bits") << "SortOrder = 4294967296";
    }
    void unreadableRowFailsRead() {
        QFETCH(QString, assignment);
        Fixture f(true);
        Category good, bad;
        // The intact row makes the point: one bad row fails the whole read, rather than being
        // skipped while the good one is returned.
        f.repository.AddAsync(good);
        f.repository.AddAsync(bad);
        RawSql::Execute(f.context, QStringLiteral("UPDATE Categories SET %1 WHERE Id = '%2'")
                                       .arg(assignment, Guid::ToText(bad.Id())));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.GetAllAsync());
    }

    // One row exists before each operation, so rowsAfter is 2 after an add, 0 after a delete and 1
    // when nothing was added or removed.
    void categoriesChangedOncePerWrite_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("raised");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("add") << "add" << 1 << 2;
        QTest::newRow("update") << "update" << 1 << 1;
        QTest::newRow("delete") << "delete" << 1 << 0;
        QTest::newRow("update of unknown id") << "update unknown" << 0 << 1;
        QTest::newRow("delete of unknown id") << "delete unknown" << 0 << 1;
        QTest::newRow("add with taken id") << "add duplicate" << 0 << 1;
        // Uses the normal table, not the lax one, so a null name is refused.
        QTest::newRow("add with null name") << "add null name" << 0 << 1;
        QTest::newRow("reads") << "read" << 0 << 1;
    }
    void categoriesChangedOncePerWrite() {
        QFETCH(QString, operation);
        QFETCH(int, raised);
        QFETCH(int, rowsAfter);
        Fixture f;
        Category existing, stranger;
        f.repository.AddAsync(existing);
        // Created after the first add, so that signal is not counted.
        QSignalSpy spy(&f.repository, &CategoryRepository::CategoriesChanged);

        try {
            if (operation == QLatin1String("add"))
                f.repository.AddAsync(stranger);
            else if (operation == QLatin1String("update"))
                f.repository.UpdateAsync(existing);
            else if (operation == QLatin1String("delete"))
                f.repository.DeleteAsync(existing.Id());
            else if (operation == QLatin1String("update unknown"))
                f.repository.UpdateAsync(stranger);
            else if (operation == QLatin1String("delete unknown"))
                f.repository.DeleteAsync(stranger.Id());
            else if (operation == QLatin1String("add duplicate"))
                f.repository.AddAsync(existing);
            else if (operation == QLatin1String("add null name")) {
                // A null QString, which differs from the empty text.
                stranger.SetName(QString());
                f.repository.AddAsync(stranger);
            } else {
                f.repository.GetAllAsync();
                f.repository.GetCountAsync();
            }
        } catch (const SqliteError&) {
            // An exception in a row that expects a signal fails here. For refused writes the test
            // fixes the signal count and the rows, not whether the call throws.
            QCOMPARE(raised, 0); // only refused writes may throw
        } catch (const RecordNotFoundError&) {
            QCOMPARE(raised, 0);
        }
        // Placed after the try block so that it runs whether or not the operation threw.
        QCOMPARE(spy.count(), raised);
        QCOMPARE(f.repository.GetCountAsync(), rowsAfter);
    }

    void handlerSeesTheNewRow() {
        Fixture f;
        Category category;
        // Starts at a value no count can have, so a handler that never ran is told apart from one
        // that saw an empty table.
        int seen = -1;
        // Sender and receiver share a thread, so the handler runs inside AddAsync and seen is set
        // by the time that call returns.
        connect(&f.repository, &CategoryRepository::CategoriesChanged, this,
                [&] { seen = f.repository.GetCountAsync(); });
        f.repository.AddAsync(category);
        QCOMPARE(seen, 1);
    }

    void throwingHandlerFailsTheWriteAfterTheRow() {
        Fixture f;
        Category category;
        connect(&f.repository, &CategoryRepository::CategoriesChanged, this,
                [] { throw std::runtime_error("handler failed"); });
        // The exception passes from the handler through the signal and out of AddAsync. A caller
        // must not take such a failure to mean that nothing was stored: the row stays, as the
        // count below shows.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.repository.AddAsync(category));
        QCOMPARE(f.repository.GetCountAsync(), 1);
    }

    void raisedOnTheCallingThread() {
        Fixture f;
        Category category;
        QThread* raisedOn = nullptr;
        QThread* caller = nullptr;
        // Direct connection is essential. The repository belongs to the test's thread, so an
        // automatic connection would queue the call there, and with no event loop running raisedOn
        // would stay null.
        connect(
            &f.repository, &CategoryRepository::CategoriesChanged, &f.repository,
            [&] { raisedOn = QThread::currentThread(); }, Qt::DirectConnection);
        std::thread worker([&] {
            caller = QThread::currentThread();
            f.repository.AddAsync(category);
        });
        // Joining first makes it sound to read both pointers without a lock.
        worker.join();
        // Guards the next check, which would prove little if the worker shared the test's thread.
        // Only addresses are compared; the thread has ended, so neither pointer should be
        // followed.
        QVERIFY(caller != QThread::currentThread());
        QCOMPARE(raisedOn, caller);
    }
};

// No GUI classes are used, so a core application object is enough and no display is needed.
QTEST_GUILESS_MAIN(CategoryRepositoryTest)
#include "tst_categoryrepository.moc"
