#include "viewmodels/UiText.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using ThemeVariant = UiApplication::ThemeVariant;

namespace {

// What each page shows after a load that saw the changes of ChangeEveryPagesData.
bool ShowsChangedData(const MainViewModel& vm, int index) {
    switch (index) {
    case 0:
        return vm.DashboardVM()->AccountCount() == 1;
    case 1:
        return vm.AccountListVM()->Accounts().size() == 1;
    case 2:
        return vm.CategoryListVM()->Categories().size() == 1;
    case 3:
        return vm.ServiceProviderListVM()->Providers().size() == 1;
    case 4:
        return vm.OperationLogVM()->LogCount() == 1;
    case 5:
        return vm.BackupVM()->AccountCount() == 1;
    case 6:
        return vm.TimeSettingsVM()->UseNtpTime();
    default:
        return false;
    }
}

// Records property changes of every page, sidebar labels and dictionary switches in order.
class ChangeRecorder {
public:
    explicit ChangeRecorder(MainViewModel& vm) {
        Watch(vm.DashboardVM(), "dashboard");
        Watch(vm.AccountListVM(), "accounts");
        Watch(vm.CategoryListVM(), "categories");
        Watch(vm.ServiceProviderListVM(), "providers");
        Watch(vm.OperationLogVM(), "log");
        Watch(vm.BackupVM(), "backup");
        Watch(vm.TimeSettingsVM(), "time");
        for (int i = 0; i < vm.NavigationItems().size(); ++i)
            QObject::connect(vm.NavigationItems()[i], &NavigationItem::NameChanged,
                             [this, i] { Changes.append(QStringLiteral("nav%1").arg(i)); });
        QObject::connect(&UiApplication::Instance()->Resources(),
                         &ApplicationResources::LanguageDictionaryChanged, [this, &vm] {
                             Changes.append(QStringLiteral("dictionary"));
                             LanguageAtSwitch = vm.CurrentLanguage();
                         });
    }

    QStringList Changes;
    QString LanguageAtSwitch;

private:
    void Watch(ViewModelBase* page, const char* name) {
        QObject::connect(page, &ViewModelBase::PropertyChanged,
                         [this, name](const QString& property) {
                             Changes.append(QLatin1String(name) + u'.' + property);
                         });
    }
};

} // namespace

class MainViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ShellFixture> _shell;

    // Data that every page shows differently once it has loaded again.
    void ChangeEveryPagesData() {
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));
        _shell->AccountService.Accounts.push_back(FakeAccountService::Make("alice", "GitHub"));
        auto category = std::make_shared<Category>();
        category->SetName(QStringLiteral("Work"));
        _shell->Categories.AddAsync(*category);
        ServiceProvider provider;
        provider.SetName(QStringLiteral("GitHub"));
        _shell->Providers.AddAsync(provider);
        _shell->Logs.AddAsync(OperationLog{});
        _shell->Settings.SetValueAsync(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
    }

private slots:
    void init() {
        _app = std::make_unique<UiApplication>();
        _shell = std::make_unique<ShellFixture>();
        _shell->InitializeDatabase();
    }
    void cleanup() {
        _shell.reset();
        _app.reset();
    }

    void constructionSelectsAndLoadsTheDashboard() {
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));
        const auto vm = _shell->BuildMainViewModel();

        QCOMPARE(vm->NavigationItems().size(), 8);
        QCOMPARE(vm->SelectedNavigationItem(), vm->NavigationItems()[0]);
        QCOMPARE(vm->CurrentPage(), vm->DashboardVM());
        QCOMPARE(vm->DashboardVM()->AccountCount(), 1);
        // Built-in labels, the moon in grey, expanded, Chinese.
        QCOMPARE(vm->NavigationItems()[0]->Name(), QStringLiteral("仪表盘"));
        QCOMPARE(vm->NavigationItems()[7]->Name(), QStringLiteral("关于"));
        QCOMPARE(vm->ThemeIcon(), MainViewModel::MoonIconData);
        QCOMPARE(vm->ThemeIconColor(), QStringLiteral("#666666"));
        QVERIFY(vm->IsSidebarExpanded());
        QCOMPARE(vm->CurrentLanguage(), QStringLiteral("zh-CN"));
        // Every glyph is its own, and every item shows a different page.
        QSet<QString> icons;
        QSet<QObject*> pages;
        for (const NavigationItem* item : vm->NavigationItems()) {
            icons.insert(item->Icon());
            pages.insert(item->ViewModel());
        }
        QCOMPARE(icons.size(), 8);
        QCOMPARE(pages.size(), 8);
        QVERIFY(!pages.contains(vm->SettingsVM()));
    }

    void selectingAnItemStartsExactlyItsPagesLoad_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("loads");
        const char* names[] = {"dashboard", "accounts", "categories", "providers",
                               "log",       "backup",   "time",       "about"};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(names[i]) << i << (i != 5 && i != 7);
    }
    void selectingAnItemStartsExactlyItsPagesLoad() {
        QFETCH(int, index);
        QFETCH(bool, loads);
        const auto vm = _shell->BuildMainViewModel();
        // Start from another page, so that selecting `index` is a change.
        vm->SetSelectedNavigationItem(vm->NavigationItems()[index == 0 ? 7 : 0]);
        ChangeEveryPagesData();

        QSignalSpy pageChanges(vm.get(), &MainViewModel::CurrentPageChanged);
        NavigationItem* item = vm->NavigationItems()[index];
        vm->SetSelectedNavigationItem(item);

        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(vm->CurrentPage(), item->ViewModel());
        // The account page reads off the UI thread.
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        for (int page = 0; page < 8; ++page)
            QVERIFY2(ShowsChangedData(*vm, page) == (loads && page == index),
                     qPrintable(QStringLiteral("page %1").arg(page)));
    }

    void reselectingTheCurrentItemLoadsNothing() {
        const auto vm = _shell->BuildMainViewModel();
        vm->SetSelectedNavigationItem(vm->NavigationItems()[1]);
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        const int reads = _shell->AccountService.Reads;
        ChangeEveryPagesData();

        QSignalSpy pageChanges(vm.get(), &MainViewModel::CurrentPageChanged);
        vm->SetSelectedNavigationItem(vm->NavigationItems()[1]);
        QCOMPARE(pageChanges.count(), 0);
        QCOMPARE(_shell->AccountService.Reads, reads);
        QVERIFY(!ShowsChangedData(*vm, 1));
    }

    void emptySelectionShowsNoPage() {
        const auto vm = _shell->BuildMainViewModel();
        vm->SetSelectedNavigationItem(nullptr);
        QCOMPARE(vm->CurrentPage(), nullptr);
    }

    // On a fresh installation the first loads run before start-up has created the tables.
    void pageLoadsWithoutTablesDoNotThrow() {
        ShellFixture fresh;
        _shell.reset();
        fresh.AccountService.IsLocked = true;
        const auto vm = fresh.BuildMainViewModel();
        QStringList toasts;
        connect(&fresh.Messages, &IMessageService::MessageRequested,
                [&](const MessageEventArgs& e) { toasts.append(e.Message); });
        for (NavigationItem* item : vm->NavigationItems())
            vm->SetSelectedNavigationItem(item);
        vm->SetLanguage(QStringLiteral("en-US"));
        vm->ToggleTheme();
        QCOMPARE(vm->CurrentPage(), vm->AboutVM());
        // Only the log page shows its failure; the account page's read says why it failed.
        QVERIFY(!vm->OperationLogVM()->LoadError().isEmpty());
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        QTRY_VERIFY(toasts.contains(QStringLiteral("Locked")));
    }

    // A page added to the table is shown, loaded and relabelled like the built-in ones.
    void anAddedPageIsLoadedAndRelabelled() {
        const auto vm = _shell->BuildMainViewModel();
        ViewModelBase page;
        int loads = 0;
        int languageChanges = 0;
        int themeChanges = 0;
        NavigationItem* item = vm->AddPage(
            {QStringLiteral("Lang.Nav.About"), QStringLiteral("built-in"), QStringLiteral("M0 0z"),
             &page, [&] { ++loads; }, [&] { ++languageChanges; }, [&] { ++themeChanges; }});
        QCOMPARE(vm->NavigationItems().size(), 9);
        QCOMPARE(item->Name(), QStringLiteral("built-in"));

        vm->SetSelectedNavigationItem(item);
        QCOMPARE(vm->CurrentPage(), &page);
        QCOMPARE(loads, 1);

        vm->SetLanguage(QStringLiteral("en-US"));
        QCOMPARE(item->Name(), UiText::Get(QStringLiteral("Lang.Nav.About")));
        QCOMPARE(item->Name(), QStringLiteral("About"));
        QCOMPARE(languageChanges, 1);
        vm->ToggleTheme();
        QCOMPARE(themeChanges, 1);
        QCOMPARE(loads, 1);
    }

    // A load the user starts by navigating is logged and shown; a failing reaction to a language
    // switch is logged and does not stop the pages after it.
    void failuresAreLoggedAndShown() {
        const auto vm = _shell->BuildMainViewModel();
        ViewModelBase failing;
        ViewModelBase after;
        int afterLanguageChanges = 0;
        NavigationItem* item =
            vm->AddPage({QStringLiteral("Lang.Nav.About"), QString(), QString(), &failing,
                         [] { throw std::runtime_error("Locked"); },
                         [] { throw std::runtime_error("no such table"); }, nullptr});
        vm->AddPage({QStringLiteral("Lang.Nav.About"), QString(), QString(), &after, nullptr,
                     [&] { ++afterLanguageChanges; }, nullptr});
        QList<MessageEventArgs> toasts;
        QObject::connect(&_shell->Messages, &IMessageService::MessageRequested,
                         [&](const MessageEventArgs& e) { toasts << e; });

        QTest::ignoreMessage(QtWarningMsg, "Loading a page failed: Locked");
        vm->SetSelectedNavigationItem(item);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).Message, QStringLiteral("Locked"));
        QCOMPARE(toasts.at(0).Type, MessageType::Error);

        QTest::ignoreMessage(QtWarningMsg, "Relabelling a page failed: no such table");
        vm->SetLanguage(QStringLiteral("en-US"));
        QCOMPARE(afterLanguageChanges, 1);
        QCOMPARE(toasts.count(), 1);
    }

    void setLanguageRelocalisesInOrder() {
        const auto vm = _shell->BuildMainViewModel();
        ChangeRecorder recorder(*vm);
        vm->SetLanguage(QStringLiteral("en-US"));

        QCOMPARE(recorder.LanguageAtSwitch, QStringLiteral("en-US"));
        const QStringList expected = {
            "dictionary",
            "nav0",
            "nav1",
            "nav2",
            "nav3",
            "nav4",
            "nav5",
            "nav6",
            "nav7",
            "dashboard.BackupWarningText",
            "accounts.IsSelectionMode",
            "categories.IsMultiSelectMode",
            "providers.Providers",
            "log.PageSizeOptions",
            "log.Logs",
            "backup.Title",
            "backup.LastBackupTime",
        };
        QCOMPARE(recorder.Changes, expected);
        QCOMPARE(vm->NavigationItems()[1]->Name(), QStringLiteral("All Accounts"));
        QCOMPARE(vm->DashboardVM()->BackupWarningText(),
                 UiText::Get(QStringLiteral("Lang.Dashboard.BackupWarningLong")));
        QCOMPARE(vm->OperationLogVM()->PageSizeOptions().last().toMap().value("DisplayText"),
                 QVariant(QStringLiteral("All")));
        // The selected page stays.
        QCOMPARE(vm->CurrentPage(), vm->DashboardVM());
    }

    void changeLanguageStoresIt() {
        const auto vm = _shell->BuildMainViewModel();
        vm->ChangeLanguage(QStringLiteral("de-DE"));
        QCOMPARE(_shell->Settings.GetValueAsync(QStringLiteral("Language")),
                 QStringLiteral("de-DE"));
        QCOMPARE(vm->CurrentLanguage(), QStringLiteral("de-DE"));
        QCOMPARE(vm->NavigationItems()[0]->Name(),
                 UiText::Get(QStringLiteral("Lang.Nav.Dashboard")));
    }

    void initializeSettingsFollowsTheStoredValues_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("currentLanguage");
        QTest::addColumn<QString>("dashboardLabel");
        QTest::newRow("dark, Japanese") << "Dark"
                                        << "ja-JP" << true << "ja-JP"
                                        << "ダッシュボード";
        QTest::newRow("lower-case dark is light") << "dark"
                                                  << "en-US" << false << "en-US"
                                                  << "Dashboard";
        QTest::newRow("nothing stored") << QString() << QString() << false << "zh-CN"
                                        << "仪表盘";
        // The dictionary stays (English, applied beforehand) and the labels come from it.
        QTest::newRow("empty language") << "Light"
                                        << "" << false << ""
                                        << "Dashboard";
    }
    void initializeSettingsFollowsTheStoredValues() {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(bool, dark);
        QFETCH(QString, currentLanguage);
        QFETCH(QString, dashboardLabel);
        if (!theme.isNull())
            _shell->Settings.SetValueAsync(QStringLiteral("Theme"), theme);
        if (!language.isNull())
            _shell->Settings.SetValueAsync(QStringLiteral("Language"), language);
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        const auto vm = _shell->BuildMainViewModel();

        vm->InitializeSettingsAsync();
        QCOMPARE(_app->RequestedThemeVariant(), dark ? ThemeVariant::Dark : ThemeVariant::Light);
        QCOMPARE(vm->ThemeIcon(), dark ? MainViewModel::SunIconData : MainViewModel::MoonIconData);
        QCOMPARE(vm->ThemeIconColor(),
                 dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#666666"));
        QCOMPARE(vm->CurrentLanguage(), currentLanguage);
        QCOMPARE(vm->NavigationItems()[0]->Name(), dashboardLabel);
    }

    void toggleThemeTwiceReturnsAndStoresBoth() {
        const auto vm = _shell->BuildMainViewModel();
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Default);

        vm->ToggleTheme();
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Dark);
        QCOMPARE(vm->ThemeIcon(), MainViewModel::SunIconData);
        QCOMPARE(vm->ThemeIconColor(), QStringLiteral("#FFFFFF"));
        QCOMPARE(_shell->Settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));

        vm->ToggleTheme();
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Light);
        QCOMPARE(vm->ThemeIcon(), MainViewModel::MoonIconData);
        QCOMPARE(vm->ThemeIconColor(), QStringLiteral("#666666"));
        QCOMPARE(_shell->Settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Light"));
    }

    void toggleThemeWithoutApplicationDoesNothing() {
        _app.reset();
        const auto vm = _shell->BuildMainViewModel();
        vm->ToggleTheme();
        QCOMPARE(vm->ThemeIcon(), MainViewModel::MoonIconData);
        QVERIFY(_shell->Settings.GetValueAsync(QStringLiteral("Theme")).isNull());
    }

    void wizardReplacesThePagesUntilItEnds() {
        const auto vm = _shell->BuildMainViewModel();
        vm->SetSelectedNavigationItem(vm->NavigationItems()[2]);
        QStringList changes;
        connect(vm.get(), &ViewModelBase::PropertyChanged,
                [&](const QString& name) { changes.append(name); });

        QFuture<SetupChoice> completion =
            vm->StartSetupWizardAsync(QStringLiteral("en-US"), QStringLiteral("Light"));
        QCOMPARE(changes, (QStringList{"SetupWizard", "IsSetupWizardVisible", "CurrentPage"}));
        QVERIFY(vm->IsSetupWizardVisible());
        QCOMPARE(vm->CurrentPage(), vm->SetupWizard());
        QCOMPARE(UiText::Get(QStringLiteral("Lang.Nav.Dashboard")), QStringLiteral("Dashboard"));
        QVERIFY(!completion.isFinished());

        vm->SetupWizard()->LanguageStep()->SetSelectedLanguage(QStringLiteral("fr-FR"));
        vm->SetupWizard()->Next();
        vm->SetupWizard()->ThemeStep()->SetSelectedTheme(QStringLiteral("Dark"));
        vm->SetupWizard()->Finish();
        QVERIFY(completion.isFinished());
        QCOMPARE(completion.result().Language, QStringLiteral("fr-FR"));
        QCOMPARE(completion.result().Theme, QStringLiteral("Dark"));
        // Finishing does not remove the wizard; ending it does.
        QVERIFY(vm->IsSetupWizardVisible());

        changes.clear();
        vm->EndSetupWizard();
        QCOMPARE(changes, (QStringList{"SetupWizard", "IsSetupWizardVisible", "CurrentPage"}));
        QVERIFY(!vm->IsSetupWizardVisible());
        QCOMPARE(vm->SetupWizard(), nullptr);
        QCOMPARE(vm->CurrentPage(), vm->CategoryListVM());
    }

    void quickActionsNavigateAndRequestTheQrImport() {
        const auto vm = _shell->BuildMainViewModel();
        QSignalSpy qrRequests(vm.get(), &MainViewModel::QrImportRequested);

        vm->DashboardVM()->AddAccountCommand()->Execute();
        QCOMPARE(vm->CurrentPage(), vm->AccountListVM());
        vm->DashboardVM()->ImportBackupCommand()->Execute();
        QCOMPARE(vm->CurrentPage(), vm->BackupVM());
        vm->NavigateToTimeSettings();
        QCOMPARE(vm->CurrentPage(), vm->TimeSettingsVM());
        vm->DashboardVM()->ScanQrCodeCommand()->Execute();
        QCOMPARE(qrRequests.count(), 1);
    }

    void accountChangesReachTheListAndItsErrorsTheCaller() {
        const auto vm = _shell->BuildMainViewModel();
        vm->AddAccountAsync(FakeAccountService::Make("bob", "GitLab"));
        QCOMPARE(_shell->AccountService.Accounts.size(), size_t(1));
        QCOMPARE(vm->AccountListVM()->Accounts().size(), 1);
        // A new card shows the current code of a time-based account from the next refresh.
        QCOMPARE(vm->AccountListVM()->Accounts()[0]->Otp().size(), 0);
        vm->AccountListVM()->UpdateOtps();
        QCOMPARE(vm->AccountListVM()->Accounts()[0]->Otp().size(), 6);

        vm->DeleteAccountAsync(vm->AccountListVM()->Accounts()[0]);
        QVERIFY(_shell->AccountService.Accounts.empty());
        QVERIFY(vm->AccountListVM()->Accounts().isEmpty());

        _shell->AccountService.IsLocked = true;
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError,
                                 vm->AddAccountAsync(FakeAccountService::Make("eve", "")));
    }

    void loadAsyncAppliesSettingsThenLoadsTheDashboardAndTime() {
        _shell->Settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("en-US"));
        _shell->Settings.SetValueAsync(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
        const auto vm = _shell->BuildMainViewModel();
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));

        vm->LoadAsync();
        QCOMPARE(vm->CurrentLanguage(), QStringLiteral("en-US"));
        QCOMPARE(vm->DashboardVM()->AccountCount(), 1);
        QVERIFY(vm->TimeSettingsVM()->UseNtpTime());
    }
};

QTEST_GUILESS_MAIN(MainViewModelTest)
#include "tst_mainviewmodel.moc"
