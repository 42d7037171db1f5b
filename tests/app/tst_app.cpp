/*
 * Runs the program's start-up without a window and checks what it leaves in the view models, the
 * theme, the stored settings and the lock state. A test prepares the temporary data folder first
 * (nothing, a seeded store, or something unusable), then builds an App, puts spies on its outcome
 * signals and runs InitializeAsync. The order matters: building an App already touches the data
 * folder, and the sequence can emit its signals before the call returns. The App is local to the
 * test, so it is gone before cleanup takes away the UiApplication and the folder it used.
 */
#include "app/App.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"
#include "viewmodels/UiText.h"
#include "viewmodels/shell/UiApplication.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ThemeVariant = UiApplication::ThemeVariant;

namespace {

// Settings stored before the program starts, as an earlier run would have left them.
void StoreSettings(const QList<std::pair<QString, QString>>& values) {
    // The default context opens the database in the temporary data home, the same one the App
    // opens later. It is local, so it is closed before the App is built.
    const DatabaseContext database;
    // The store may be brand new at this point, so the tables are set up before a setting is
    // written.
    database.InitializeAsync();
    SettingsRepository settings(database);
    for (const auto& [key, value] : values)
        settings.SetValueAsync(key, value);
}

// The label as the text table gives it now. The sidebar keeps its own copy in NavigationItems, and
// the two can differ: with a locked store the table is Japanese while the sidebar still has its
// built-in Chinese label.
QString ShownDashboardLabel() {
    return UiText::Get(QStringLiteral("Lang.Nav.Dashboard"));
}

} // namespace

class AppTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    // Holds the theme variant the program asks for, which the tests read back. It is made anew for
    // each test so that a dark theme does not carry over into the next.
    std::unique_ptr<UiApplication> _ui;

    // Runs the start-up sequence as the window does once it is on screen.
    static void Start(App& app, const QSignalSpy& failed) {
        app.InitializeAsync();
        // The message may be built even when the check passes, so the spy is asked for its first
        // entry only if it has one. A failure here returns from Start alone; the calling test is
        // marked failed but runs on.
        QVERIFY2(failed.isEmpty(),
                 qPrintable(failed.isEmpty() ? QString() : failed.first().first().toString()));
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so rows share no
    // stored settings.
    void init() {
        _home = std::make_unique<TempDataHome>();
        _ui = std::make_unique<UiApplication>();
    }
    // Reverse order of init: the UiApplication goes while the data folder is still there.
    void cleanup() {
        _ui.reset();
        _home.reset();
    }

    // Only a file with the database's name makes the difference; a folder alone, or one with other
    // files, is still a first run.
    void firstRunProbe_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("no data folder") << "none" << true;
        QTest::newRow("empty data folder") << "empty" << true;
        QTest::newRow("other files, no database") << "other" << true;
        QTest::newRow("database") << "database" << false;
    }
    void firstRunProbe() {
        QFETCH(QString, layout);
        QFETCH(bool, firstRun);
        const QDir folder(_home->DataFolder());
        if (layout != u"none")
            QVERIFY(QDir().mkpath(folder.path()));
        // Stays null for "none" and "empty", which need no file.
        const QString file = layout == u"other"      ? QStringLiteral("notes.txt")
                             : layout == u"database" ? QStringLiteral("Tolvane.db")
                                                     : QString();
        if (!file.isEmpty()) {
            // The file is left with zero bytes, so the "database" row shows that the probe goes by
            // the file's presence and not by its content. It is closed at the end of this block,
            // before the probe looks.
            QFile created(folder.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        // Static, so the probe runs without an App having touched the folder.
        const FirstRunProbe probe = App::DetectFirstRun();
        QCOMPARE(probe.IsFirstRun, firstRun);
        // The inferred language and theme are the same in every row, also when a database exists.
        QCOMPARE(probe.InferredLanguage, QStringLiteral("en-US"));
        QCOMPARE(probe.InferredTheme, QStringLiteral("Light"));
    }

    // A null language or theme means that the user leaves that step as it is; the test checks
    // isNull to tell this from a choice.
    void freshInstallationRunsTheWizardAndStoresTheChoices_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("dashboardLabel");
        QTest::newRow("defaults") << QString() << QString() << "Dashboard";
        QTest::newRow("Japanese, dark") << "ja-JP"
                                        << "Dark"
                                        << "ダッシュボード";
    }
    void freshInstallationRunsTheWizardAndStoresTheChoices() {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        QFETCH(QString, dashboardLabel);
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);
        MainViewModel& vm = app.MainVM();

        Start(app, failed);
        QVERIFY(vm.IsSetupWizardVisible());
        SetupWizardViewModel* wizard = vm.SetupWizard();
        QCOMPARE(wizard->LanguageStep()->SelectedLanguage(), QStringLiteral("en-US"));
        QCOMPARE(wizard->ThemeStep()->SelectedTheme(), QStringLiteral("Light"));
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("Dashboard"));
        // The sequence has returned but is not finished: it waits for the wizard, and
        // StartupFinished comes only after Finish.
        QVERIFY(finished.isEmpty());

        if (!language.isNull())
            wizard->LanguageStep()->SetSelectedLanguage(language);
        // The language is chosen on the first step and the theme on the second, so the choices are
        // set on either side of this call.
        wizard->Next();
        if (!theme.isNull())
            wizard->ThemeStep()->SetSelectedTheme(theme);
        wizard->Finish();
        // The signal may need the event loop after Finish, so the check waits for it.
        QTRY_COMPARE(finished.count(), 1);

        QVERIFY(failed.isEmpty());
        QVERIFY(!vm.IsSetupWizardVisible());
        QCOMPARE(vm.CurrentPage(), vm.DashboardVM());
        const QString chosenLanguage = language.isNull() ? QStringLiteral("en-US") : language;
        const QString chosenTheme = theme.isNull() ? QStringLiteral("Light") : theme;
        QCOMPARE(app.Settings().GetValueAsync(QStringLiteral("Language")), chosenLanguage);
        QCOMPARE(app.Settings().GetValueAsync(QStringLiteral("Theme")), chosenTheme);
        QCOMPARE(_ui->RequestedThemeVariant(),
                 chosenTheme == u"Dark" ? ThemeVariant::Dark : ThemeVariant::Light);
        QCOMPARE(vm.NavigationItems()[0]->Name(), dashboardLabel);
        // No master password was set in the wizard, so the store is open once start-up has
        // finished.
        QVERIFY(app.SecurityService().IsUnlocked());
        // The built-in providers are seeded.
        QCOMPARE(RawSql::Value(DatabaseContext(), "SELECT COUNT(*) FROM ServiceProviders"),
                 QStringLiteral("27"));
    }

    void storedLanguageAndThemeStartWithoutTheWizard() {
        StoreSettings({{"Language", "ja-JP"}, {"Theme", "Dark"}});
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);
        MainViewModel& vm = app.MainVM();

        Start(app, failed);
        // With both settings stored nothing waits for the user, so the signal has arrived by the
        // time Start returns and no waiting check is needed.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!vm.IsSetupWizardVisible());
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("ダッシュボード"));
        QCOMPARE(vm.NavigationItems()[0]->Name(), QStringLiteral("ダッシュボード"));
        QCOMPARE(_ui->RequestedThemeVariant(), ThemeVariant::Dark);
        QCOMPARE(vm.ThemeIcon(), MainViewModel::SunIconData);
        QCOMPARE(vm.CurrentLanguage(), QStringLiteral("ja-JP"));
    }

    // The window is built after this and before the sequence: it must show what the sequence
    // will show, and warn only of a store that cannot be read.
    void storedAppearanceBeforeShowing_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("masterPasswordHash");
        // What the text table gives, against sidebarLabel, which is what the navigation items
        // hold. Only the master password row expects them to differ.
        QTest::addColumn<QString>("dashboardLabel");
        QTest::addColumn<QString>("sidebarLabel");
        QTest::addColumn<bool>("dark");
        QTest::newRow("stored, unlocked at start") << "settings"
                                                   << ""
                                                   << "ダッシュボード"
                                                   << "ダッシュボード" << true;
        // The sequence leaves a locked store's sidebar in its built-in labels.
        QTest::newRow("stored, master password")
            << "settings"
            << "$2a$10$abcdefghijklmnopqrstuuK6G0aP6j1yDIw8kUxvK1P2mS8Qc1bGi"
            << "ダッシュボード"
            << "仪表盘" << true;
        // A stored language does not count without a theme: ja-JP is in the store, yet the
        // built-in labels and the light theme stay.
        QTest::newRow("blank theme: the wizard decides") << "blank theme"
                                                         << ""
                                                         << "仪表盘"
                                                         << "仪表盘" << false;
        QTest::newRow("no store") << "none"
                                  << ""
                                  << "仪表盘"
                                  << "仪表盘" << false;
        QTest::newRow("not a database") << "garbage"
                                        << ""
                                        << "仪表盘"
                                        << "仪表盘" << false;
    }
    void storedAppearanceBeforeShowing() {
        QFETCH(QString, store);
        QFETCH(QString, masterPasswordHash);
        QFETCH(QString, dashboardLabel);
        QFETCH(QString, sidebarLabel);
        QFETCH(bool, dark);
        const QString databaseFile = QDir(_home->DataFolder()).filePath("Tolvane.db");
        if (store == u"settings")
            StoreSettings({{"Language", "ja-JP"},
                           {"Theme", "Dark"},
                           {"MasterPasswordHash", masterPasswordHash}});
        if (store == u"blank theme")
            StoreSettings({{"Language", "ja-JP"}, {"Theme", " "}});
        if (store == u"garbage") {
            QVERIFY(QDir().mkpath(_home->DataFolder()));
            QFile garbage(databaseFile);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, 'x'));
            // The warning is expected here: Qt Test fails the test if no message matches the
            // pattern.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^The stored language and theme wait for"));
        } else {
            // The counterpart for readable or absent stores: the same warning would fail the test.
            QTest::failOnWarning(QRegularExpression("stored language"));
        }
        App app;
        MainViewModel& vm = app.MainVM();

        app.ApplyStoredAppearanceBeforeShowing();
        QCOMPARE(ShownDashboardLabel(), dashboardLabel);
        QCOMPARE(vm.NavigationItems()[0]->Name(), sidebarLabel);
        QCOMPARE(_ui->RequestedThemeVariant() == ThemeVariant::Dark, dark);
        // The texts the dashboard has loaded are in the language shown.
        if (store == u"settings" && masterPasswordHash.isEmpty())
            QCOMPARE(vm.DashboardVM()->BackupWarningText(),
                     UiText::Get(QStringLiteral("Lang.Dashboard.BackupWarningLong")));
        // Only these rows go on to the full sequence; the others would stop at the wizard or fail
        // to open the store.
        if (store == u"settings") {
            // The sequence then gives the same.
            QSignalSpy failed(&app, &App::StartupFailed);
            Start(app, failed);
            QCOMPARE(ShownDashboardLabel(), dashboardLabel);
            QCOMPARE(vm.NavigationItems()[0]->Name(), sidebarLabel);
            QCOMPARE(_ui->RequestedThemeVariant(), ThemeVariant::Dark);
        }
    }

    // A theme of spaces counts as not chosen. The stored German is not taken over either: the
    // wizard starts again in English.
    void blankThemeRunsTheWizardAgainWithTheDefaults() {
        StoreSettings({{"Language", "de-DE"}, {"Theme", "   "}});
        App app;
        QSignalSpy failed(&app, &App::StartupFailed);

        Start(app, failed);
        QVERIFY(app.MainVM().IsSetupWizardVisible());
        QCOMPARE(app.MainVM().SetupWizard()->LanguageStep()->SelectedLanguage(),
                 QStringLiteral("en-US"));
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("Dashboard"));
    }

    void storedMasterPasswordKeepsTheStoreLocked() {
        StoreSettings({{"Language", "en-US"}, {"Theme", "Light"}});
        {
            // StoreSettings has already set up the tables, so this context needs no
            // InitializeAsync. The block ends its use of the file before the App starts.
            const DatabaseContext database;
            SettingsRepository settings(database);
            const AccountRepository accounts(database);
            ::SecurityService security(settings, accounts);
            // This service is unlocked before it gets its password. The App below has a service of
            // its own, which knows the password only from the store and so starts locked.
            security.UnlockAsync(QStringLiteral(""));
            security.SetMasterPasswordAsync(QStringLiteral("correct horse"));
        }
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);
        MainViewModel& vm = app.MainVM();

        Start(app, failed);
        // StartupFinished tells that the sequence ended without a failure, not that the store is
        // open.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!app.SecurityService().IsUnlocked());
        QVERIFY(!vm.IsSetupWizardVisible());
        // The view model was not loaded: built-in labels and the moon stay.
        QCOMPARE(vm.NavigationItems()[0]->Name(), QStringLiteral("仪表盘"));
        QCOMPARE(vm.ThemeIcon(), MainViewModel::MoonIconData);
        // The pages that read accounts stay empty, quietly.
        vm.NavigateToAccountList();
        QVERIFY(vm.AccountListVM()->Accounts().isEmpty());
        // The check below relies on the third navigation item being the category page; a new page
        // placed before it would shift the index.
        vm.SetSelectedNavigationItem(vm.NavigationItems()[2]);
        QVERIFY(vm.CategoryListVM()->Categories().isEmpty());
    }

    // An older database without the Categories table: the backup page's first load fails
    // before start-up migrates it, and its counts are read again afterwards.
    void backupCountsAreReadAgainOnceTheTablesExist() {
        {
            // InitializeAsync is left out on purpose of this setup, so that the database holds the
            // Accounts table alone.
            const DatabaseContext database;
            RawSql::Execute(
                database, QStringLiteral("CREATE TABLE Accounts (Id TEXT PRIMARY KEY, Name TEXT "
                                         "NOT NULL, Issuer TEXT, Secret TEXT NOT NULL, Type TEXT "
                                         "NOT NULL DEFAULT 'TOTP', Digits INTEGER NOT NULL "
                                         "DEFAULT 6, Period INTEGER NOT NULL DEFAULT 30, Counter "
                                         "INTEGER NOT NULL DEFAULT 0, SortOrder INTEGER NOT NULL "
                                         "DEFAULT 0, CreatedAt TEXT NOT NULL, UpdatedAt TEXT NOT "
                                         "NULL, GroupName TEXT, Icon TEXT, IsFavorite INTEGER NOT "
                                         "NULL DEFAULT 0);"
                                         "INSERT INTO Accounts (Id, Name, Secret, CreatedAt, "
                                         "UpdatedAt) VALUES ('00000000-0000-0000-0000-"
                                         "000000000001', 'a', 'x', '2024-01-01T00:00:00.0000000Z',"
                                         " '2024-01-01T00:00:00.0000000Z'), ('00000000-0000-0000-"
                                         "0000-000000000002', 'b', 'x', "
                                         "'2024-01-01T00:00:00.0000000Z', "
                                         "'2024-01-01T00:00:00.0000000Z');"));
        }
        App app;
        // The store has two accounts, but the load made while the App was built failed and left
        // the count at 0. The 2 after Start therefore proves a second read.
        QCOMPARE(app.MainVM().BackupVM()->AccountCount(), 0);
        QSignalSpy failed(&app, &App::StartupFailed);

        Start(app, failed);
        QCOMPARE(app.MainVM().BackupVM()->AccountCount(), 2);
        // Also 0 before start-up, but now it is the count of an existing, empty table.
        QCOMPARE(app.MainVM().BackupVM()->CategoryCount(), 0);
    }

    void failedStepIsReportedAndEndsTheSequence() {
        // A folder where the database file should be: it cannot be opened.
        QVERIFY(QDir().mkpath(QDir(_home->DataFolder()).filePath("Tolvane.db")));
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);

        // Called directly and not through Start, which would fail the test on the very signal
        // expected here.
        app.InitializeAsync();
        QCOMPARE(failed.count(), 1);
        // The signal's first argument is the cause as text, which must not be empty.
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(finished.isEmpty());
        QVERIFY(!app.MainVM().IsSetupWizardVisible());
        QVERIFY(!app.SecurityService().IsUnlocked());
    }

    void unwritableDataFolderFailsComposition() {
        // A file where the data folder should be.
        QFile blocker(_home->DataFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Unlike the unusable database file above, which is reported by StartupFailed, an unusable
        // data folder makes the constructor throw, before there is an App whose signals could be
        // connected.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, App());
    }
};

// Runs the tests on a QCoreApplication, so they need no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AppTest)
#include "tst_app.moc"
