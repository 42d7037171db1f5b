/*
 * Runs the log page over a database in a temporary home and checks, mostly through the items on
 * screen, what clicks and pointer moves lead to. Each test first writes its rows with AddEntries
 * or raw SQL, then calls Show, which loads the view model and opens the window; rows written after
 * that would miss the load. The lookups by name and by cell go through the window Show made, so
 * they can't be used before it. init builds the objects afresh for each test and cleanup takes
 * them down, except for the dialog host, which is shared.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "support/FailOnWarnings.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"
#include "viewmodels/logs/FakeDialogHost.h"
#include "viewmodels/logs/OperationLogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QColor>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

#include <ctime>
#include <memory>

// The operation-log page in an offscreen window, driven with the mouse as a user would.
class OperationLogPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<TempDataHome> _home;
    std::unique_ptr<DatabaseContext> _database;
    std::unique_ptr<OperationLogRepository> _logs;
    std::unique_ptr<SettingsRepository> _settings;
    std::unique_ptr<OperationLogViewModel> _vm;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    // Held by value and not rebuilt by init, so an Answer set in one test is still there in the
    // next; the test that exports sets its own before clicking.
    FakeDialogHost _host;

    // Row i is i minutes older than 2023-11-14 22:13:20 UTC, so with the newest entry on top it
    // lands in table row i - 1. The operation cycles with i % 3: 1 gives add_category, 2 test_log,
    // 3 update_settings, 4 add_category again. The recursion starts from one fixed row, so a count
    // of 0 would still insert one entry.
    void AddEntries(int count) {
        RawSql::Execute(*_database, QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO OperationLogs (Id, Timestamp, Operation, Target, Details)
            SELECT lower(hex(randomblob(16))),
                   strftime('%Y-%m-%dT%H:%M:%S.0000000Z', 1700000000 - i * 60, 'unixepoch'),
                   CASE i % 3 WHEN 0 THEN 'op.update_settings' WHEN 1 THEN 'op.add_category'
                              ELSE 'op.test_log' END,
                   'Target ' || i, 'Details ' || i FROM n;)")
                                        .arg(count));
    }

    // Shows the page in a window of the given size, loaded.
    void Show(int width = 1100, int height = 700) {
        _vm->LoadAsync();
        _window = ShowPage(*_engine, QStringLiteral("OperationLogPage"), _vm.get(), width, height);
        QVERIFY(_window);
    }

    // Runs the event loop for 50 ms, so that deferred work such as layout and delegate creation
    // can finish before the next check.
    void Settle() { QTest::qWait(50); }

    // Use T = QObject for things that are not items in the scene, such as the CellTip popup;
    // searched for as a QQuickItem it would not be found. A wrong name gives null after the
    // warning, which says which name it was.
    template <typename T = QQuickItem> T* Find(const char* name) {
        T* item = _window->findChild<T*>(QString::fromLatin1(name));
        if (item == nullptr)
            qWarning("No item named %s", name);
        return item;
    }

    QQuickItem* Table() { return Find("LogTable"); }

    // itemAtCell takes the cell as a point, x being the column and y the row. A table view only
    // has items for cells it has loaded, so the result is null for one scrolled far out of view.
    QQuickItem* Cell(QQuickItem* table, int column, int row) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(table, "itemAtCell", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(QPoint, QPoint(column, row)));
        return item;
    }

    // The first visible item inside `item` that is a `type`.
    static QQuickItem* ChildOfType(QQuickItem* item, const char* type) {
        // Searches depth first and skips an invisible item with everything below it, so a hidden
        // label can't be mistaken for the shown one. The type is matched by class name, subclasses
        // included, which spares including Qt's private headers.
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits(type))
                return child;
            if (QQuickItem* inner = ChildOfType(child, type))
                return inner;
        }
        return nullptr;
    }

    QQuickItem* RowCheck(int row) {
        return Cell(Table(), 0, row)->findChild<QQuickItem*>(QStringLiteral("RowCheck"));
    }

    // Reads what is displayed, not what the model stores. A cell without a visible label gives an
    // empty string, but the cell itself must be loaded.
    QString CellText(int column, int row) {
        QQuickItem* label = ChildOfType(Cell(Table(), column, row), "QQuickLabel");
        return label != nullptr ? label->property("text").toString() : QString();
    }

    void Click(QQuickItem* item) {
        QVERIFY(item);
        ClickItem(*_window, *item);
        Settle();
    }

    // The sort state is kept by the table's model; it is read by property name, so no C++ type is
    // needed here.
    QObject* SortModel() { return Table()->property("model").value<QObject*>(); }

private slots:
    void initTestCase() {
        // The stored timestamps are in UTC while the page's times are compared as fixed text, so
        // the zone is pinned before anything converts a time; tzset makes the C library take up
        // the new value.
        qputenv("TZ", "UTC");
        tzset();
    }
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _home = std::make_unique<TempDataHome>();
        _database = std::make_unique<DatabaseContext>();
        _database->InitializeAsync();
        _logs = std::make_unique<OperationLogRepository>(*_database);
        _settings = std::make_unique<SettingsRepository>(*_database);
        _vm = std::make_unique<OperationLogViewModel>(*_logs, *_settings);
        _vm->SetDialogHost(_host);
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    // Exact reverse of creation: the window goes before the engine that made its page, the view
    // model before the repositories it was given, and those before the database they refer to.
    void cleanup() {
        _window.reset();
        _engine.reset();
        _vm.reset();
        _settings.reset();
        _logs.reset();
        _database.reset();
        _home.reset();
        _app.reset();
    }

    void anEmptyLogShowsTheHeadersOnly() {
        Show();
        QCOMPARE(Table()->property("rows").toInt(), 0);
        // The columns exist without any rows, which is what keeps the header in place.
        QCOMPARE(Table()->property("columns").toInt(), 5);
        QVERIFY(!Find("ExportButton")->isEnabled());
        QVERIFY(!Find("ClearAllButton")->isEnabled());
        QCOMPARE(Find("LogCountLine")->property("text").toString(),
                 QStringLiteral("Total  0  logs"));
        QVERIFY(!Find("LogStatus")->isVisible());
        QCOMPARE(Cell(Find("LogHeader"), 1, 0)->isVisible(), true);
    }

    void checkBoxesSelectRowsAndTheHeaderSelectsAll() {
        AddEntries(30);
        Show();
        // Only the first page of 10 is shown out of 30 entries, so selecting all below must give
        // 10, not 30.
        QCOMPARE(Table()->property("rows").toInt(), 10);
        QVERIFY(!Find("DeleteSelectedButton")->isEnabled());

        Click(RowCheck(1));
        QCOMPARE(_vm->SelectedCount(), 1);
        QVERIFY(Find("DeleteSelectedButton")->isEnabled());

        QQuickItem* selectAll =
            Cell(Find("LogHeader"), 0, 0)->findChild<QQuickItem*>("SelectAllCheck");
        Click(selectAll);
        QVERIFY(_vm->IsAllSelected());
        QCOMPARE(_vm->SelectedCount(), 10);
        QVERIFY(RowCheck(5)->property("checked").toBool());

        // Unticking one row unticks the header.
        Click(RowCheck(3));
        // The same header item is asked again, so this also shows that its state follows the rows
        // and not just its own clicks.
        QVERIFY(!selectAll->property("checked").toBool());

        Click(Find("CancelSelectionButton"));
        QCOMPARE(_vm->SelectedCount(), 0);
        QVERIFY(!RowCheck(1)->property("checked").toBool());
    }

    void headersSortByStoredValuesAndRawTextsSwitchInPlace() {
        AddEntries(6);
        Show();
        QCOMPARE(CellText(2, 0), QStringLiteral("Add Category"));
        // Entry 1 is one minute before 22:13:20 and is the newest, hence 22:12:20 in row 0.
        QCOMPARE(CellText(1, 0), QStringLiteral("2023-11-14 22:12:20"));

        // Translated, "Update Settings" would sort after "Test Log"; the stored codes decide.
        Click(Cell(Find("LogHeader"), 2, 0));
        QCOMPARE(SortModel()->property("SortColumn").toInt(), 2);
        // Six entries give two of each operation, so ascending order puts add_category in rows 0
        // and 1, test_log in 2 and 3, update_settings in 4 and 5; one row of each pair is checked.
        QCOMPARE(CellText(2, 0), QStringLiteral("Add Category"));
        QCOMPARE(CellText(2, 2), QStringLiteral("Test Log"));
        QCOMPARE(CellText(2, 4), QStringLiteral("Update Settings"));
        // A second click on the same header keeps the column and turns the direction round.
        Click(Cell(Find("LogHeader"), 2, 0));
        QVERIFY(SortModel()->property("IsDescending").toBool());
        QCOMPARE(CellText(2, 0), QStringLiteral("Update Settings"));
        // The selection column does not sort.
        Click(Cell(Find("LogHeader"), 0, 0));
        QCOMPARE(SortModel()->property("SortColumn").toInt(), 2);

        Click(Find("ShowRawLogBox"));
        QVERIFY(_vm->ShowRawLog());
        QCOMPARE(CellText(2, 0), QStringLiteral("op.update_settings"));
        // Entries 3 and 6 are both update_settings. Target 3 on top shows that equal operations
        // stay newest first even in descending order, and that switching to raw text did not move
        // the rows.
        QCOMPARE(CellText(3, 0), QStringLiteral("Target 3"));
    }

    // The row under the pointer is highlighted; a target shows whole, as plain text, in a tip.
    void hoveringATarget() {
        // The light theme's hover colour is the table's own.
        AppAppearance::ApplyTheme(QStringLiteral("Dark"));
        // Dated 2024, later than the entries added below, so this one takes row 0. Its markup is
        // there to show that tags are not interpreted.
        RawSql::Execute(*_database,
                        QStringLiteral("INSERT INTO OperationLogs VALUES ('1', "
                                       "'2024-01-01T00:00:00Z', 'op.add_category', "
                                       "'<b>Work</b> and a long name that does not fit', '')"));
        AddEntries(3);
        Show();
        QQuickItem* target = Cell(Table(), 3, 0);
        QTest::mouseMove(_window.get(), target->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(Table()->property("hoveredRow").toInt(), 0);
        const auto colour = [&](int column, int row) {
            return Cell(Table(), column, row)->property("color").value<QColor>();
        };
        // Columns 1 and 4 match although the pointer is over column 3: the highlight covers the
        // row, and row 1 keeps another colour.
        QCOMPARE(colour(1, 0), colour(4, 0));
        QVERIFY(colour(1, 0) != colour(1, 1));
        QTRY_VERIFY(Find<QObject>("CellTip")->property("visible").toBool());
        QCOMPARE(Find<QObject>("CellTip")->property("text").toString(),
                 QStringLiteral("<b>Work</b> and a long name that does not fit"));
        QQuickItem* tipText =
            Find<QObject>("CellTip")->property("contentItem").value<QQuickItem*>();
        QCOMPARE(tipText->property("textFormat").toInt(), int(Qt::PlainText));

        // Moves to another row and another column at once, so the highlight must follow and the
        // tip must go.
        QTest::mouseMove(_window.get(), Cell(Table(), 1, 1)->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(Table()->property("hoveredRow").toInt(), 1);
        QTRY_VERIFY(!Find<QObject>("CellTip")->property("visible").toBool());
    }

    void thePageSizeSelectorFollowsThePage() {
        AddEntries(30);
        Show();
        QObject* box = Find("PageSizeBox");
        QCOMPARE(box->property("currentText").toString(), QStringLiteral("10"));
        box->setProperty("currentIndex", 4);
        // Setting currentIndex from code does not emit activated, which a combo box sends only on
        // a user's choice, so the signal is raised by hand.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 4));
        Settle();
        QCOMPARE(_vm->PageSize(), QStringLiteral("all"));
        QCOMPARE(Table()->property("rows").toInt(), 30);

        // The options' texts change language; the choice stays.
        AppAppearance::ApplyLanguage(QStringLiteral("ru-RU"));
        _vm->RefreshPageSizeOptions();
        _vm->UpdateDisplayedLogs();
        Settle();
        QCOMPARE(box->property("currentText").toString(), QStringLiteral("Все"));

        // The other direction: the size is set on the view model and the box has to move to the
        // matching entry.
        _vm->SetPageSize(QStringLiteral("20"));
        Settle();
        QCOMPARE(box->property("currentIndex").toInt(), 1);
        QCOMPARE(Table()->property("rows").toInt(), 20);
    }

    // The export's outcome in the status line: a success in the success colour, a failure in
    // the danger colour.
    void theStatusLineShowsTheExportOutcome_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("colour");
        QTest::newRow("written") << "logs.csv"
                                 << "Export successful!" << QByteArray("semiColorSuccess");
        QTest::newRow("no such folder") << "missing/logs.csv"
                                        << "Export failed: " << QByteArray("semiColorDanger");
    }
    void theStatusLineShowsTheExportOutcome() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QByteArray, colour);
        AddEntries(3);
        Show();
        // The path the dialog host will answer with. The temporary home has no "missing" folder,
        // so the second row's file can't be created.
        _host.Answer = _home->Path() + u'/' + file;
        // Has to be announced before the click, or the expected warning would fail the test. An
        // announced message that never comes fails it too.
        if (colour == "semiColorDanger")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Exporting the log failed"));
        Click(Find("ExportButton"));
        QQuickItem* status = Find("LogStatus");
        QVERIFY(status->isVisible());
        // Only the start is compared, as the failure text goes on after the colon.
        QVERIFY(status->property("text").toString().startsWith(text));
        QCOMPARE(status->property("color").value<QColor>(), ThemeColour(*_engine, colour));
    }

    // The details column takes the rest of the table, and its texts' width when nothing is left.
    void theDetailsColumnFillsTheTable_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("fills");
        QTest::newRow("wide") << 1500 << true;
        QTest::newRow("narrow") << 560 << false;
    }
    void theDetailsColumnFillsTheTable() {
        QFETCH(int, windowWidth);
        QFETCH(bool, fills);
        AddEntries(10);
        Show(windowWidth, 700);
        QObject* page = Find<QObject>("Page");
        double total = 0;
        for (int column = 0; column < 5; ++column) {
            QVariant width;
            // A function written in QML without types takes and returns QVariant, so both sides of
            // the call have to use it.
            QMetaObject::invokeMethod(page, "columnWidth", Q_RETURN_ARG(QVariant, width),
                                      Q_ARG(QVariant, column));
            total += width.toDouble();
        }
        // With the grid lines between the columns.
        const double tableWidth =
            Table()->width() - 4 * Table()->property("columnSpacing").toDouble();
        // When wide, the columns add up to exactly 2 less than the space; when narrow, they
        // overflow it, and the details column still keeps at least 150.
        if (fills)
            QCOMPARE(total, tableWidth - 2);
        else
            QVERIFY(total > tableWidth);
        QVERIFY(Cell(Table(), 4, 0)->width() >= 150);
    }
};

// The moc include has to follow the class, because its Q_OBJECT sits in a .cpp file.
QTEST_MAIN(OperationLogPageTest)
#include "tst_operationlogpage.moc"
