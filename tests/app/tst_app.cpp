#include "app/App.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"
#include "viewmodels/UiText.h"
#include "viewmodels/shell/UiApplication.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ThemeVariant = UiApplication::ThemeVariant;

namespace {

// Settings stored before the program starts, as an earlier run would have left them.
void StoreSettings(const QList<std::pair<QString, QString>>& values) {
    const DatabaseContext database;
    database.InitializeAsync();
    SettingsRepository settings(database);
    for (const auto& [key, value] : values)
        settings.SetValueAsync(key, value);
}

QString ShownDashboardLabel() {
    return UiText::Get(QStringLiteral("Lang.Nav.Dashboard"));
}

} // namespace

class AppTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    std::unique_ptr<UiApplication> _ui;

    // Runs the start-up sequence as the window does once it is on screen.
    static void Start(App& app, const QSignalSpy& failed) {
        app.InitializeAsync();
        QVERIFY2(failed.isEmpty(),
                 qPrintable(failed.isEmpty() ? QString() : failed.first().first().toString()));
    }

private slots:
    void init() {
        _home = std::make_unique<TempDataHome>();
        _ui = std::make_unique<UiApplication>();
    }
    void cleanup() {
        _ui.reset();
        _home.reset();
    }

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
        const QString file = layout == u"other"      ? QStringLiteral("notes.txt")
                             : layout == u"database" ? QStringLiteral("Tolvane.db")
                                                     : QString();
        if (!file.isEmpty()) {
            QFile created(folder.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        const FirstRunProbe probe = App::DetectFirstRun();
        QCOMPARE(probe.IsFirstRun, firstRun);
        QCOMPARE(probe.InferredLanguage, QStringLiteral("en-US"));
        QCOMPARE(probe.InferredTheme, QStringLiteral("Light"));
    }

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
        QVERIFY(finished.isEmpty());

        if (!language.isNull())
            wizard->LanguageStep()->SetSelectedLanguage(language);
        wizard->Next();
        if (!theme.isNull())
            wizard->ThemeStep()->SetSelectedTheme(theme);
        wizard->Finish();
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
        QCOMPARE(finished.count(), 1);
        QVERIFY(!vm.IsSetupWizardVisible());
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("ダッシュボード"));
        QCOMPARE(vm.NavigationItems()[0]->Name(), QStringLiteral("ダッシュボード"));
        QCOMPARE(_ui->RequestedThemeVariant(), ThemeVariant::Dark);
        QCOMPARE(vm.ThemeIcon(), MainViewModel::SunIconData);
        QCOMPARE(vm.CurrentLanguage(), QStringLiteral("ja-JP"));
    }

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
            const DatabaseContext database;
            SettingsRepository settings(database);
            const AccountRepository accounts(database);
            ::SecurityService security(settings, accounts);
            security.UnlockAsync(QStringLiteral(""));
            security.SetMasterPasswordAsync(QStringLiteral("correct horse"));
        }
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);
        MainViewModel& vm = app.MainVM();

        Start(app, failed);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!app.SecurityService().IsUnlocked());
        QVERIFY(!vm.IsSetupWizardVisible());
        // The view model was not loaded: built-in labels and the moon stay.
        QCOMPARE(vm.NavigationItems()[0]->Name(), QStringLiteral("仪表盘"));
        QCOMPARE(vm.ThemeIcon(), MainViewModel::MoonIconData);
        // The pages that read accounts stay empty, quietly.
        vm.NavigateToAccountList();
        QVERIFY(vm.AccountListVM()->Accounts().isEmpty());
        vm.SetSelectedNavigationItem(vm.NavigationItems()[2]);
        QVERIFY(vm.CategoryListVM()->Categories().isEmpty());
    }

    // An older database without the Categories table: the backup page's first load fails
    // before start-up migrates it, and its counts are read again afterwards.
    void backupCountsAreReadAgainOnceTheTablesExist() {
        {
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
        QCOMPARE(app.MainVM().BackupVM()->AccountCount(), 0);
        QSignalSpy failed(&app, &App::StartupFailed);

        Start(app, failed);
        QCOMPARE(app.MainVM().BackupVM()->AccountCount(), 2);
        QCOMPARE(app.MainVM().BackupVM()->CategoryCount(), 0);
    }

    void failedStepIsReportedAndEndsTheSequence() {
        // A folder where the database file should be: it cannot be opened.
        QVERIFY(QDir().mkpath(QDir(_home->DataFolder()).filePath("Tolvane.db")));
        App app;
        QSignalSpy finished(&app, &App::StartupFinished);
        QSignalSpy failed(&app, &App::StartupFailed);

        app.InitializeAsync();
        QCOMPARE(failed.count(), 1);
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
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, App());
    }
};

QTEST_GUILESS_MAIN(AppTest)
#include "tst_app.moc"
