/*
 * Checks the operation log page's view model against a real database that init() builds anew. Rows
 * go in through raw SQL, so their times and texts are exactly what a test names, and they reach
 * the page through LoadAsync. From there a test drives page size, selection, deletion, clearing,
 * raw or translated texts and export, and compares the row model, the stored rows and settings and
 * the bytes of the written file. A sort model laid over the rows plays the grid and must leave the
 * page's own order alone. Failures are provoked in SQLite triggers, a dropped table or the file
 * system, and must surface in LoadError.
 */
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"
#include "viewmodels/logs/FakeDialogHost.h"
#include "viewmodels/logs/OperationLogItem.h"
#include "viewmodels/logs/OperationLogSortModel.h"
#include "viewmodels/logs/OperationLogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

// A log of its own over a fresh database.
struct LogStore {
    // Members are built from top to bottom and destroyed in reverse, so the temporary home exists
    // before the database context and outlasts it. The repositories are built from Context and
    // therefore have to stay below it.
    TempDataHome Home;
    DatabaseContext Context;
    OperationLogRepository Logs{Context};
    SettingsRepository Settings{Context};

    // Tests insert rows and load straight after construction without waiting for anything, so they
    // count on the tables being there once this returns.
    LogStore() { Context.InitializeAsync(); }

    // Entries "Category 1" (the newest) to "Category n", a minute apart, with ids whose first
    // group is their number.
    void AddCategories(int count) {
        // A single arg() call fills the lowest-numbered marker, %1, and leaves printf's %08d and
        // the strftime letters as they are. The recursive query counts i from 1 to count: i = 1
        // gets the time 1699999940, i = 2 gets 1699999880, so a higher number is an older entry.
        // The seed row is unconditional, so a count of 0 would still insert one entry.
        RawSql::Execute(Context, QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details)
            SELECT printf('%08d-0000-4000-8000-000000000000', i),
                   strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 - i * 60, 'unixepoch'),
                   'op.add_category', 'Category ' || i, '' FROM n;)")
                                     .arg(count));
    }

    // Inserts one entry with a random id. The time goes in as written, which lets a test store it
    // with a zone, without one, or with fewer decimals.
    void Add(const QString& time, const QString& operation, const QString& target,
             const QString& details) {
        // The values follow the table's column order because the statement names no columns.
        // Passing the five texts in one arg() call fills the markers in one pass, so a "%1" inside
        // a target or detail is not taken for a marker.
        RawSql::Execute(Context,
                        QStringLiteral("INSERT INTO OperationLogs VALUES ('%1', '%2', %3, %4, %5)")
                            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), time,
                                 Quote(operation), Quote(target), Quote(details)));
    }

    // Makes an SQL string literal by doubling the quotes inside: O'Brien becomes 'O''Brien'. An
    // empty or null text becomes '', which is an empty string in the table and not NULL.
    static QString Quote(QString text) {
        return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
};

// Reads one column from top to bottom through the model's public interface, so it serves the
// page's rows, the sorted view and the page size options alike. A cell without a value comes back
// as an empty string.
QStringList Column(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, column), role).toString();
    return texts;
}

// Opened without text mode, so line ends and the leading bytes are compared as they lie on disk. A
// missing file and an empty one both give an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The test runner creates one object of this class for the whole run, so whatever a test changes
// in a member lasts until init() or cleanup() replaces it.
class OperationLogViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<LogStore> _store;
    // Built on the repositories inside _store, and declared after it so that it is also destroyed
    // first when cleanup() has not run.
    std::unique_ptr<OperationLogViewModel> _vm;
    // A plain member that outlives the view models. A test sets Answer for the file the picker
    // returns and reads back how often and with what it was asked.
    FakeDialogHost _host;

    // These accessors dereference _vm, so they are valid between init() and cleanup(). An item
    // obtained through Row() belongs to the current page; fetch it again after a load or a new
    // page size, which build new rows.
    OperationLogViewModel& Vm() { return *_vm; }
    OperationLogListModel& Rows() { return *_vm->Logs(); }
    OperationLogItem& Row(int row) { return *_vm->Logs()->Items().at(row); }

    // Ticks rows through the model's setData, the way a view does, rather than on the items. Rows
    // ticked before stay ticked, so repeated calls add up.
    void Select(std::initializer_list<int> rows) {
        for (int row : rows)
            Rows().setData(Rows().index(row, 0), true, OperationLogListModel::IsSelectedRole);
    }

private slots:
    void initTestCase() {
        // Local time is eight hours ahead of UTC, with no summer time.
        qputenv("TZ", "Asia/Shanghai");
        // The C library may hold on to a zone it has read before; tzset makes it read TZ again, so
        // that a stored 12:00Z comes out as 20:00 in the tests below.
        tzset();
    }
    // Runs before each test and each data row. English is applied before the view model is made,
    // since many tests compare English texts such as "Add Category".
    void init() {
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<LogStore>();
        _vm = std::make_unique<OperationLogViewModel>(_store->Logs, _store->Settings);
        _vm->SetDialogHost(_host);
        // Assigning in place keeps the object that the view model was just given and puts its
        // counters and Answer back to their initial state, so no test sees the picks of the one
        // before.
        _host = FakeDialogHost();
    }
    // Takes things down in the opposite order of init(): the view model goes before the
    // repositories it was built on, and the application goes last.
    void cleanup() {
        _vm.reset();
        _store.reset();
        _app.reset();
    }

    void anEmptyLog() {
        Vm().LoadAsync();
        QCOMPARE(Vm().LogCount(), 0);
        QCOMPARE(Rows().rowCount(), 0);
        QVERIFY(!Vm().IsAllSelected());
        // Zero rows alone could also mean a failed load. The empty text tells the two apart,
        // because a load that fails leaves its reason in LoadError.
        QVERIFY(Vm().LoadError().isEmpty());
        QVERIFY(!Vm().ExportLogsCommand()->CanExecute());
        QVERIFY(!Vm().ClearAllLogsCommand()->CanExecute());
        QVERIFY(!Vm().DeleteSelectedCommand()->CanExecute());
        QVERIFY(!Vm().CancelSelectionCommand()->CanExecute());
        // Ticking the header of an empty page leaves it unticked.
        Vm().SetIsAllSelected(true);
        QVERIFY(!Vm().IsAllSelected());
    }

    // The raw view is chosen by the exact text "True" and by nothing looser: "true" in lower case,
    // "False" and a missing setting all give translated texts. "True" is also the form that
    // SetShowRawLog writes.
    void theStoredChoiceDecidesRawOrTranslated_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("raw");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("missing") << QString() << false;
    }
    void theStoredChoiceDecidesRawOrTranslated() {
        QFETCH(QString, stored);
        QFETCH(bool, raw);
        // A null string stands for a setting that was never written, so the write is skipped. The
        // comparison at the end still holds, because QString treats null and empty as equal.
        if (!stored.isNull())
            _store->Settings.SetValueAsync(QStringLiteral("Logs.ShowRawLog"), stored);
        _store->AddCategories(1);
        Vm().LoadAsync();
        QCOMPARE(Vm().ShowRawLog(), raw);
        QCOMPARE(Row(0).DisplayOperation(),
                 raw ? QStringLiteral("op.add_category") : QStringLiteral("Add Category"));
        // Loading writes nothing back.
        QCOMPARE(_store->Settings.GetValueAsync(QStringLiteral("Logs.ShowRawLog")), stored);
    }

    // The size is parsed as a number and not looked up among the offered options, so "500" and "
    // +30 " work. Zero and negative numbers give an empty page, text that is no number falls back
    // to 10, and "all" is matched with its case, so "All" falls back to 10 too.
    void pageSizes_data() {
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("rows");
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("20") << "20" << 20;
        QTest::newRow("50") << "50" << 50;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("all") << "all" << 150;
        QTest::newRow("more than there are") << "500" << 150;
        QTest::newRow("spaces and a sign") << " +30 " << 30;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("no number") << "many" << 10;
        QTest::newRow("All in capitals") << "All" << 10;
    }
    void pageSizes() {
        QFETCH(QString, pageSize);
        QFETCH(int, rows);
        _store->AddCategories(150);
        Vm().LoadAsync();
        QCOMPARE(Rows().rowCount(), 10);
        Vm().SetPageSize(pageSize);
        QCOMPARE(Rows().rowCount(), rows);
        // The page size limits the shown rows and not the loaded ones: with a size of "0" the page
        // is empty while the count still says 150.
        QCOMPARE(Vm().LogCount(), 150);
        // The newest first.
        if (rows > 0)
            QCOMPARE(Row(0).Log().Target, QStringLiteral("Category 1"));
    }

    void pageSizeOptions() {
        const PageSizeOptionListModel& options = *Vm().PageSizeOptions();
        // The tester stays connected to the model until the end of the test and checks its answers
        // again whenever it signals a change, so the refresh below is covered as well.
        QAbstractItemModelTester tester(Vm().PageSizeOptions());
        // The value is what SetPageSize takes and is the same in every language. The display text
        // is separate, so only "All" is translated while its value stays "all".
        QCOMPARE(Column(options, 0, PageSizeOptionListModel::ValueRole),
                 (QStringList{"10", "20", "50", "100", "all"}));
        QCOMPARE(Column(options, 0, PageSizeOptionListModel::DisplayTextRole),
                 (QStringList{"10", "20", "50", "100", "All"}));
        // Watches both the language change and the refresh, so the single signal counted at the
        // end is the total of the two calls.
        QSignalSpy changes(Vm().PageSizeOptions(), &QAbstractItemModel::dataChanged);
        AppAppearance::ApplyLanguage(QStringLiteral("ru-RU"));
        Vm().RefreshPageSizeOptions();
        QCOMPARE(Column(options, 0, PageSizeOptionListModel::DisplayTextRole).last(),
                 QStringLiteral("Все"));
        // Only the row whose text changed.
        QCOMPARE(changes.count(), 1);
    }

    void atMostTheNewest1000AndClearAllDeletesEveryEntry() {
        _store->AddCategories(1005);
        Vm().LoadAsync();
        // The count is that of the loaded entries, capped at 1000, and not the number of stored
        // ones, which is 1005 here.
        QCOMPARE(Vm().LogCount(), 1000);
        Vm().SetPageSize(OperationLogViewModel::PageSizeAll);
        QCOMPARE(Rows().rowCount(), 1000);
        // The cap drops the oldest entries: Category 1001 to Category 1005 are stored but not
        // loaded.
        QCOMPARE(Row(999).Log().Target, QStringLiteral("Category 1000"));

        // Clearing works on the table and not on the loaded entries, so the five that never
        // reached the page have to go as well. The repository's count of 0 proves it.
        Vm().ClearAllLogsCommand()->Execute();
        QCOMPARE(_store->Logs.GetCountAsync(), 0);
        QCOMPARE(Vm().LogCount(), 0);
        QCOMPARE(Rows().rowCount(), 0);
        QVERIFY(!Vm().ClearAllLogsCommand()->CanExecute());
    }

    void selection() {
        _store->AddCategories(30);
        Vm().LoadAsync();
        QSignalSpy enabling(Vm().DeleteSelectedCommand(), &RelayCommand::CanExecuteChanged);
        // Nine of the ten shown rows are ticked one at a time. The header must stay unticked until
        // the tenth, ticked below, completes the page.
        for (int row = 0; row < 9; ++row)
            Select({row});
        QCOMPARE(Vm().SelectedCount(), 9);
        QVERIFY(!Vm().IsAllSelected());
        QVERIFY(Vm().DeleteSelectedCommand()->CanExecute());
        QVERIFY(Vm().CancelSelectionCommand()->CanExecute());
        // The test asks that the command announces its change at least once, since a button bound
        // to it would otherwise stay disabled; how often it does so is left open.
        QVERIFY(enabling.count() > 0);
        Select({9});
        QVERIFY(Vm().IsAllSelected());

        // Unticking one row unticks the header.
        Row(4).SetIsSelected(false);
        QVERIFY(!Vm().IsAllSelected());
        QCOMPARE(Vm().SelectedCount(), 9);

        // The header ticks the shown rows only.
        QSignalSpy counts(&Vm(), &OperationLogViewModel::SelectedCountChanged);
        // Nine rows are still ticked from before, so this adds row 4 alone and the count goes from
        // 9 to 10 with one signal. It stops at 10 although 30 entries are loaded.
        Vm().SetIsAllSelected(true);
        QCOMPARE(Vm().SelectedCount(), 10);
        QCOMPARE(counts.count(), 1);
        Vm().SetIsAllSelected(false);
        QCOMPARE(Vm().SelectedCount(), 0);

        // A new page size builds new rows without a selection.
        Vm().SetIsAllSelected(true);
        Vm().SetPageSize(QStringLiteral("20"));
        QCOMPARE(Vm().SelectedCount(), 0);
        QVERIFY(!Vm().IsAllSelected());

        Select({1, 2});
        Vm().CancelSelectionCommand()->Execute();
        QCOMPARE(Vm().SelectedCount(), 0);
        QVERIFY(!Vm().DeleteSelectedCommand()->CanExecute());
    }

    // A new row starts unselected, so setting false is no change and must stay silent. The change
    // to true raises one signal of each kind, which keeps the header and the counts from being
    // worked out for nothing.
    void aRowAnnouncesOnlyRealSelectionChanges() {
        _store->AddCategories(1);
        Vm().LoadAsync();
        QSignalSpy selections(&Row(0), &OperationLogItem::SelectionChanged);
        QSignalSpy properties(&Row(0), &ObservableObject::PropertyChanged);
        Row(0).SetIsSelected(false);
        QCOMPARE(selections.count(), 0);
        QCOMPARE(properties.count(), 0);
        Row(0).SetIsSelected(true);
        QCOMPARE(selections.count(), 1);
        QCOMPARE(properties.count(), 1);
    }

    void deletingThreeOfTenLeavesSeven() {
        _store->AddCategories(30);
        Vm().LoadAsync();
        QAbstractItemModelTester tester(&Rows());
        // Row numbers start at 0, so rows 1, 4 and 7 are Category 2, 5 and 8. They are not
        // adjacent, so the tester sees the model remove rows from the middle in several places.
        Select({1, 4, 7});
        Vm().DeleteSelectedCommand()->Execute();

        QCOMPARE(Rows().rowCount(), 7);
        QCOMPARE(Vm().LogCount(), 27);
        QCOMPARE(Vm().SelectedCount(), 0);
        QCOMPARE(_store->Logs.GetCountAsync(), 27);
        QCOMPARE(Column(Rows(), OperationLogListModel::TargetColumn),
                 (QStringList{"Category 1", "Category 3", "Category 4", "Category 6", "Category 7",
                              "Category 9", "Category 10"}));
        // The page is not refilled until it is rebuilt.
        Vm().SetPageSize(QStringLiteral("20"));
        QCOMPARE(Rows().rowCount(), 20);
        // The rebuilt page takes the newest 20 of the 27 loaded entries that are left. Category 2
        // is gone, so Category 3 follows Category 1.
        QCOMPARE(Row(1).Log().Target, QStringLiteral("Category 3"));
    }

    // A delete that fails part of the way shows the store as it is and the failure.
    void aFailedDeleteReloadsAndReports() {
        _store->AddCategories(30);
        Vm().LoadAsync();
        Vm().SetPageSize(QStringLiteral("20"));
        // The trigger lets other entries go and refuses Category 5, which is row 4 and the second
        // of the three selected below.
        RawSql::Execute(_store->Context, QStringLiteral(R"(
            CREATE TRIGGER refuse BEFORE DELETE ON OperationLogs
            WHEN old.Target = 'Category 5'
            BEGIN SELECT RAISE(ABORT, 'the log is read-only'); END;)"));
        Select({1, 4, 7});
        // The expected warning has to be registered before the call that causes it. The test also
        // fails if the warning does not come, so this checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Deleting log entries failed: .*"
                                                              "the log is read-only"));
        Vm().DeleteSelectedCommand()->Execute();

        QVERIFY(Vm().LoadError().contains(QStringLiteral("the log is read-only")));
        // Category 2 was deleted before Category 5 was refused, and Category 8 was not reached, so
        // one entry of 30 is gone. What was deleted before the failure stays deleted.
        QCOMPARE(_store->Logs.GetCountAsync(), 29);
        QCOMPARE(Vm().LogCount(), 29);
        QCOMPARE(Rows().rowCount(), 20);
        QCOMPARE(Vm().SelectedCount(), 0);
        // With Category 2 gone the page runs 1, 3, 4, 5, which puts Category 5 at row 3. The
        // reload kept the page size of 20 but not the selection.
        QCOMPARE(Row(3).Log().Target, QStringLiteral("Category 5"));
    }

    void aFailedClearReloadsAndReports() {
        _store->AddCategories(3);
        Vm().LoadAsync();
        // Without a WHEN clause the trigger refuses whichever row comes first, and ABORT undoes
        // the statement, so the three entries are still there after the reload.
        RawSql::Execute(_store->Context, QStringLiteral(R"(
            CREATE TRIGGER refuse BEFORE DELETE ON OperationLogs
            BEGIN SELECT RAISE(ABORT, 'the log is read-only'); END;)"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Clearing the log failed: .*read-only"));
        Vm().ClearAllLogsCommand()->Execute();
        QVERIFY(Vm().LoadError().contains(QStringLiteral("the log is read-only")));
        QCOMPARE(Vm().LogCount(), 3);
        QCOMPARE(Rows().rowCount(), 3);
    }

    void aFailedLoadShowsItsTextAndEmptiesThePage() {
        // The first load fills the page, so that the failing one has rows to take away; without it
        // the zero counts below would prove nothing.
        _store->AddCategories(3);
        Vm().LoadAsync();
        // With its table gone the query itself fails, which is a different path from the refused
        // deletes above.
        RawSql::Execute(_store->Context, QStringLiteral("DROP TABLE OperationLogs"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Loading the operation log failed: .+"));
        Vm().LoadAsync();
        QVERIFY(!Vm().LoadError().isEmpty());
        QCOMPARE(Vm().LogCount(), 0);
        QCOMPARE(Rows().rowCount(), 0);
        QVERIFY(!Vm().ExportLogsCommand()->CanExecute());
    }

    void rawAndTranslatedSwitchInPlace() {
        // The entries from AddCategories lie in November 2023, so this one from January 2024 is
        // the newest and takes row 0.
        _store->Add(QStringLiteral("2024-01-01T00:00:00.0000000Z"),
                    QStringLiteral("op.update_settings"), QStringLiteral("Settings"),
                    QStringLiteral("Theme=Dark"));
        _store->AddCategories(3);
        Vm().LoadAsync();
        QAbstractItemModelTester tester(&Rows());
        // Kept to compare addresses later: the same object must still be at row 0 after the
        // switch, which shows that the rows were updated and not rebuilt.
        OperationLogItem* first = &Row(0);
        Select({0});
        QSignalSpy changes(&Rows(), &QAbstractItemModel::dataChanged);

        Vm().SetShowRawLog(true);
        // The setting is written by the switch itself, without a separate save, so the next load
        // starts in the chosen mode.
        QCOMPARE(_store->Settings.GetValueAsync(QStringLiteral("Logs.ShowRawLog")),
                 QStringLiteral("True"));
        QCOMPARE(&Row(0), first);
        QVERIFY(Row(0).IsSelected());
        // One signal serves the whole page of four rows rather than one for each row.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(Row(0).DisplayTarget(), QStringLiteral("Settings"));
        QCOMPARE(Row(0).DisplayDetails(), QStringLiteral("Theme=Dark"));

        Vm().SetShowRawLog(false);
        QCOMPARE(_store->Settings.GetValueAsync(QStringLiteral("Logs.ShowRawLog")),
                 QStringLiteral("False"));
        // Both parts of the entry are translated: the target "Settings" reads "App Settings", and
        // the detail "Theme=Dark" reads "Theme: Dark".
        QCOMPARE(Row(0).DisplayTarget(), QStringLiteral("App Settings"));
        QCOMPARE(Row(0).DisplayDetails(), QStringLiteral("Theme: Dark"));
        QCOMPARE(Vm().SelectedCount(), 1);
    }

    void aLanguageChangeRebuildsTheRowsAndKeepsThePageSize() {
        _store->AddCategories(30);
        Vm().LoadAsync();
        Vm().SetPageSize(QStringLiteral("20"));
        // The test plays the part of the page after a language change: apply the language, refresh
        // the option texts, then rebuild the rows. No load is needed, because the new texts are
        // made from the entries already held.
        AppAppearance::ApplyLanguage(QStringLiteral("zh-CN"));
        Vm().RefreshPageSizeOptions();
        Vm().UpdateDisplayedLogs();
        QCOMPARE(Vm().PageSize(), QStringLiteral("20"));
        QCOMPARE(Rows().rowCount(), 20);
        QCOMPARE(Row(0).DisplayOperation(), QStringLiteral("新增分类"));
    }

    // The grid's own order follows the stored values, in either mode, and leaves the page's
    // order as it is.
    void theSortedViewOrdersByStoredValues() {
        // Entered from newest to oldest, so the page shows them in this order and sorting by time
        // upwards reverses it.
        _store->Add(QStringLiteral("2024-01-03T00:00:00Z"), QStringLiteral("op.update_settings"),
                    QStringLiteral("Settings"), QStringLiteral(""));
        _store->Add(QStringLiteral("2024-01-02T00:00:00Z"),
                    QStringLiteral("op.add_service_provider"), QStringLiteral("Contoso"),
                    QStringLiteral(""));
        _store->Add(QStringLiteral("2024-01-01T00:00:00Z"), QStringLiteral("op.merge_category"),
                    QStringLiteral("A -> B"), QStringLiteral(""));
        Vm().LoadAsync();
        OperationLogSortModel sorted;
        sorted.setSourceModel(&Rows());
        QAbstractItemModelTester tester(&sorted);
        QSignalSpy sortChanges(&sorted, &OperationLogSortModel::SortChanged);

        sorted.SortBy(OperationLogListModel::OperationColumn);
        // The first operation has no translation and shows its stored text. Ordered by what is
        // shown, "Merge Category" would come first; by the stored values op.add_service_provider
        // precedes op.merge_category and op.update_settings.
        QCOMPARE(Column(sorted, OperationLogListModel::OperationColumn),
                 (QStringList{"op.add_service_provider", "Merge Category", "Update Settings"}));
        QVERIFY(!sorted.IsDescending());
        // Sorting by the column that is already sorted turns the direction round, while a new
        // column, as with the time below, starts upwards again.
        sorted.SortBy(OperationLogListModel::OperationColumn);
        QVERIFY(sorted.IsDescending());
        QCOMPARE(Column(sorted, OperationLogListModel::OperationColumn).first(),
                 QStringLiteral("Update Settings"));
        sorted.SortBy(OperationLogListModel::TimeColumn);
        QCOMPARE(
            Column(sorted, OperationLogListModel::TimeColumn),
            (QStringList{"2024-01-01 08:00:00", "2024-01-02 08:00:00", "2024-01-03 08:00:00"}));
        // The selection column does not sort.
        sorted.SortBy(OperationLogListModel::SelectColumn);
        QCOMPARE(sorted.SortColumn(), int(OperationLogListModel::TimeColumn));
        // Two sorts by operation and one by time make three signals. The refused selection column
        // adds none.
        QCOMPARE(sortChanges.count(), 3);
        QCOMPARE(Column(Rows(), OperationLogListModel::TargetColumn),
                 (QStringList{"App Settings", "Contoso", "A → B"}));

        // A change of the raw view keeps the grid's order, a selection through it reaches the row.
        Vm().SetShowRawLog(true);
        QCOMPARE(Column(sorted, OperationLogListModel::OperationColumn).first(),
                 QStringLiteral("op.merge_category"));
        // Row 0 of the sorted view is the oldest entry, which is row 2 of the page, so the tick
        // has to be mapped back through the sort before it reaches the item.
        sorted.setData(sorted.index(0, 0), true, OperationLogListModel::IsSelectedRole);
        QVERIFY(Row(2).IsSelected());
        QCOMPARE(Vm().SelectedCount(), 1);
    }

    // Two rules apply in turn. A field whose first character is =, +, -, @, a tab or a carriage
    // return gets an apostrophe in front, so that a spreadsheet shows it as text instead of
    // computing it. A field that holds a comma, a quote, a line feed or a carriage return is then
    // wrapped in quotes with the inner quotes doubled, so the apostrophe ends up inside the
    // quotes. Since the first character alone counts, "a=b+c" and " =x" stay as they are.
    void escapeCsvField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Contoso"
                               << "Contoso";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("absent") << QString() << "";
        QTest::newRow("quote and comma") << "a\"b,"
                                         << "\"a\"\"b,\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return alone") << "a\rb"
                                               << "\"a\rb\"";
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-1"
                               << "'-1";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return first") << "\rx"
                                               << "\"'\rx\"";
        QTest::newRow("formula signs inside") << "a=b+c"
                                              << "a=b+c";
        QTest::newRow("leading space") << " =x"
                                       << " =x";
    }
    void escapeCsvField() {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(OperationLogViewModel::EscapeCsvField(field), written);
    }

    // The bytes of an export: the shown rows in the page's order whatever the grid's sort, local
    // times, the texts as shown.
    void exportWritesTheShownRows() {
        _store->Add(QStringLiteral("2024-05-01T12:00:00.0000000Z"),
                    QStringLiteral("op.add_account"), QStringLiteral("=cmd / a\"b,"),
                    QStringLiteral("line1\r"));
        // Without a zone: shown as held, written as if UTC.
        _store->Add(QStringLiteral("2024-04-30T23:30:00"), QStringLiteral("op.export_backup"),
                    QStringLiteral("b.tolvanebackup"), QStringLiteral("Accounts=2; Categories=1"));
        _store->Add(QStringLiteral("2024-04-01T00:00:00Z"), QStringLiteral("op.test_log"),
                    QStringLiteral("-x"), QStringLiteral(""));
        _store->Add(QStringLiteral("2024-03-01T00:00:00Z"), QStringLiteral("op.test_log"),
                    QStringLiteral("not shown"), QStringLiteral(""));
        Vm().LoadAsync();
        // Three of the four entries are shown, so "not shown" must be missing from the file
        // although it is loaded.
        Vm().SetPageSize(QStringLiteral("3"));
        OperationLogSortModel sorted;
        sorted.setSourceModel(&Rows());
        sorted.SortBy(OperationLogListModel::TargetColumn);
        // The same entry is written to the file as 07:30 on the next day: 23:30 taken as UTC plus
        // eight hours.
        QCOMPARE(Row(1).TimeText(), QStringLiteral("2024-04-30 23:30:00"));

        const QString path = _store->Home.Path() + QStringLiteral("/logs.csv");
        _host.Answer = path;
        Vm().ExportLogsCommand()->Execute();
        QCOMPARE(_host.Picks, 1);
        QCOMPARE(_host.Title, QStringLiteral("Export Operation Logs"));
        // The name carries the date and time of the run, so the test can check its shape but not
        // its digits.
        QVERIFY(QRegularExpression(QStringLiteral("^operation_logs_\\d{8}_\\d{6}\\.csv$"))
                    .match(_host.SuggestedName)
                    .hasMatch());
        QCOMPARE(_host.Type.Name, QStringLiteral("CSV File"));
        QCOMPARE(_host.Type.Patterns, QStringList{QStringLiteral("*.csv")});
        // LoadError doubles as the page's status line, so a text in it does not by itself mean
        // that something failed.
        QCOMPARE(Vm().LoadError(), QStringLiteral("Export successful!"));
        // The file starts with the UTF-8 byte order mark, and rows end in a bare line feed. The
        // first target is shown with its issuer and account labelled, so it no longer begins with
        // "=" and gets no apostrophe, but its quote and comma still have it quoted. "-x" gets the
        // apostrophe, and its empty details leave a comma at the end of the line.
        QCOMPARE(ReadFile(path),
                 QByteArray("\xEF\xBB\xBF"
                            "Time,Operation,Target,Details\n"
                            "2024-05-01 20:00:00,Add Account,\"Issuer：=cmd，Account：a\"\"b,\","
                            "\"line1\r\"\n"
                            "2024-05-01 07:30:00,Export Backup,b.tolvanebackup,"
                            "\"2 accounts, 1 categories\"\n"
                            "2024-04-01 08:00:00,Test Log,'-x,\n"));

        // Raw texts once switched; an existing file is replaced.
        Vm().SetShowRawLog(true);
        // Ten rows are enough to show the four entries, so ticking the header and deleting empties
        // the log before the next entry is added.
        Vm().SetPageSize(QStringLiteral("10"));
        Vm().SetIsAllSelected(true);
        Vm().DeleteSelectedCommand()->Execute();
        _store->Add(QStringLiteral("2024-06-01T00:00:00Z"), QStringLiteral("op.add_category"),
                    QStringLiteral("@home"), QStringLiteral(""));
        Vm().LoadAsync();
        Vm().ExportLogsCommand()->Execute();
        // The new content is shorter than the old, so any part of the earlier file left behind
        // would show up here.
        QCOMPARE(ReadFile(path), QByteArray("\xEF\xBB\xBF"
                                            "Time,Operation,Target,Details\n"
                                            "2024-06-01 08:00:00,op.add_category,'@home,\n"));
    }

    // The log names accounts and what was done to them: the file is its owner's alone, also when
    // it replaces one that others could read.
    void exportIsForTheOwnerAlone_data() {
        QTest::addColumn<bool>("replacesReadable");
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a readable file") << true;
    }
    void exportIsForTheOwnerAlone() {
        QFETCH(bool, replacesReadable);
        _store->AddCategories(1);
        Vm().LoadAsync();
        _host.Answer = _store->Home.Path() + QStringLiteral("/logs.csv");
        // The old file is readable by group and others. It is closed when this block ends, before
        // the export replaces it.
        if (replacesReadable) {
            QFile old(_host.Answer);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::ReadOther));
        }
        Vm().ExportLogsCommand()->Execute();
        QCOMPARE(Vm().LoadError(), QStringLiteral("Export successful!"));
        // The User flags tell what the account running the test may do and are reported next to
        // the Owner ones, so they are masked out. What remains must be read and write for the
        // owner, with nothing for group or others and no execute bit.
        QCOMPARE(QFile::permissions(_host.Answer) &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void exportOutcomes() {
        _store->AddCategories(2);
        Vm().LoadAsync();

        // Cancelled: nothing written, the status line as it was.
        Vm().ExportLogsCommand()->Execute();
        // The picker was asked once, so the empty status below comes from the cancelled choice and
        // not from a command that did nothing.
        QCOMPARE(_host.Picks, 1);
        QVERIFY(Vm().LoadError().isEmpty());

        // The folder does not exist and the export does not create it, so opening the file fails.
        _host.Answer = _store->Home.Path() + QStringLiteral("/missing/logs.csv");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Exporting the log failed: .+"));
        Vm().ExportLogsCommand()->Execute();
        QVERIFY(Vm().LoadError().startsWith(QStringLiteral("Export failed: ")));
        QVERIFY(!QFile::exists(_host.Answer));

        // A failed write leaves an existing file whole; the picker's folder is not the user's
        // data, so a link planted there is refused.
        const QString target = _store->Home.Path() + QStringLiteral("/kept.csv");
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        // Closing writes the buffered text to disk, so the comparison at the end reads what was
        // there before the export.
        kept.close();
        _host.Answer = _store->Home.Path() + QStringLiteral("/link.csv");
        QVERIFY(QFile::link(target, _host.Answer));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Exporting the log failed: .+"));
        Vm().ExportLogsCommand()->Execute();
        QVERIFY(Vm().LoadError().startsWith(QStringLiteral("Export failed: ")));
        QCOMPARE(ReadFile(target), QByteArray("kept"));

        // Without a host there is no picker to ask.
        OperationLogViewModel hostless(_store->Logs, _store->Settings);
        // The log is loaded first so that the command has rows to export; then the missing host is
        // what stops it, and not an empty page.
        hostless.LoadAsync();
        hostless.ExportLogsCommand()->Execute();
        // Cancelled, missing folder and link make three picks; the view model without a host added
        // none to this one's count.
        QCOMPARE(_host.Picks, 3);
    }

    // Takes the page through its changes in one go, from 40 entries to 37 after the delete, 10
    // shown and then none, with a tester on the rows and one on the sorted view. Both are attached
    // while the page is still empty, so they see the first rows arrive. A broken signal is
    // reported as a test failure.
    void theModelStaysConsistent() {
        OperationLogSortModel sorted;
        sorted.setSourceModel(&Rows());
        sorted.SortBy(OperationLogListModel::TimeColumn);
        QAbstractItemModelTester rows(&Rows(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester view(&sorted,
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
        _store->AddCategories(40);
        Vm().LoadAsync();
        Vm().SetPageSize(QStringLiteral("all"));
        // With the size "all" row 39 is the last of 40, so the delete covers the end of the list
        // as well as its middle.
        Select({3, 5, 39});
        Vm().DeleteSelectedCommand()->Execute();
        Vm().SetShowRawLog(true);
        Vm().SetPageSize(QStringLiteral("10"));
        Vm().ClearAllLogsCommand()->Execute();
        QCOMPARE(sorted.rowCount(), 0);
    }
};

// Runs under QCoreApplication, so no display is needed. The moc include below is required because
// a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(OperationLogViewModelTest)
#include "tst_operationlogviewmodel.moc"
