/*
 * Exercises the main view model over a temporary data folder and an in-memory account service,
 * checking navigation, page loads, relabelling, themes, the setup wizard and account changes. Most
 * tests build a view model from the shell fixture, act on it, then read its pages, its signals and
 * the stored settings. To find out which pages loaded again, data is written straight to the
 * repositories behind the view model's back, and a table of predicates tells which pages now show
 * it. Where the order of notifications matters, signals from several objects are gathered into one
 * list and compared whole. The application object is created before the shell and destroyed after
 * it.
 */
#include "viewmodels/UiText.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/FakePage.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using ThemeVariant = UiApplication::ThemeVariant;

namespace {

// What each page shows after a load that saw the changes of ChangeEveryPagesData; the About page
// shows nothing that changes.
QHash<const QObject*, std::function<bool()>> ChangedDataShown(const MainViewModel& vm) {
    // Keyed by the page's address, so a page absent from the table has no entry. The predicates
    // hold a reference to the view model and must not outlive it. The counts must be exactly 1: a
    // store that already held a row would show 2 after a reload and be taken for a page that had
    // not loaded.
    return {
        {vm.DashboardVM(), [&vm] { return vm.DashboardVM()->AccountCount() == 1; }},
        {vm.AccountListVM(), [&vm] { return vm.AccountListVM()->Accounts().size() == 1; }},
        {vm.CategoryListVM(), [&vm] { return vm.CategoryListVM()->Categories().size() == 1; }},
        {vm.ServiceProviderListVM(),
         [&vm] { return vm.ServiceProviderListVM()->Providers().size() == 1; }},
        {vm.OperationLogVM(), [&vm] { return vm.OperationLogVM()->LogCount() == 1; }},
        {vm.BackupVM(), [&vm] { return vm.BackupVM()->AccountCount() == 1; }},
        {vm.TimeSettingsVM(), [&vm] { return vm.TimeSettingsVM()->UseNtpTime(); }},
    };
}

// For a page without an entry, value() returns an empty std::function. Testing it first gives
// false; calling it would throw std::bad_function_call.
bool ShowsChangedData(const MainViewModel& vm, const QObject* page) {
    const auto shown = ChangedDataShown(vm).value(page);
    return shown && shown();
}

// Records property changes of every page, sidebar labels and dictionary switches in order.
class ChangeRecorder {
public:
    // The connections have no context object, so they last as long as their senders and not as
    // long as the recorder. No watched signal may be emitted once the recorder is gone.
    explicit ChangeRecorder(MainViewModel& vm) {
        Watch(vm.DashboardVM(), "dashboard");
        Watch(vm.AccountListVM(), "accounts");
        Watch(vm.CategoryListVM(), "categories");
        Watch(vm.ServiceProviderListVM(), "providers");
        Watch(vm.OperationLogVM(), "log");
        Watch(vm.BackupVM(), "backup");
        Watch(vm.TimeSettingsVM(), "time");
        // The index is captured by value, so each label reports its own place: the first item is
        // recorded as "nav0".
        for (int i = 0; i < vm.NavigationItems().size(); ++i)
            QObject::connect(vm.NavigationItems()[i], &NavigationItem::NameChanged,
                             [this, i] { Changes.append(QStringLiteral("nav%1").arg(i)); });
        // This signal comes from the application's resources and not from the view model, so a
        // UiApplication must exist when the recorder is built. The language is read inside the
        // handler to catch what the view model reports at the very moment of the switch.
        QObject::connect(&UiApplication::Instance()->Resources(),
                         &ApplicationResources::LanguageDictionaryChanged, [this, &vm] {
                             Changes.append(QStringLiteral("dictionary"));
                             LanguageAtSwitch = vm.CurrentLanguage();
                         });
    }

    // One list for all the senders, in the order of emission, with entries such as "dictionary",
    // "nav3" or "backup.Title".
    QStringList Changes;
    QString LanguageAtSwitch;

private:
    void Watch(ViewModelBase* page, const char* name) {
        // The lambda keeps the pointer and not the text, so the name must outlive the connection,
        // as a string literal does. "log" with the property "IsAllSelected" is recorded as
        // "log.IsAllSelected".
        QObject::connect(page, &ViewModelBase::PropertyChanged,
                         [this, name](const QString& property) {
                             Changes.append(QLatin1String(name) + u'.' + property);
                         });
    }
};

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and those ending in _data,
// which supply the rows for the test of the same name. Helpers therefore belong outside the slots
// section.
class MainViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ShellFixture> _shell;

    // Data that every page shows differently once it has loaded again.
    void ChangeEveryPagesData() {
        // The account is stored twice because the pages read different sources: the dashboard
        // counts the repository's rows, while the account list asks the fake service.
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));
        _shell->AccountService.Accounts.push_back(FakeAccountService::Make("alice", "GitHub"));
        auto category = std::make_shared<Category>();
        category->SetName(QStringLiteral("Work"));
        _shell->Categories.AddAsync(*category);
        ServiceProvider provider;
        provider.SetName(QStringLiteral("GitHub"));
        _shell->Providers.AddAsync(provider);
        // A default-constructed entry is enough, as the log page is judged by its count alone.
        _shell->Logs.AddAsync(OperationLog{});
        _shell->Settings.SetValueAsync(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
    }

private slots:
    // Runs before each test and, in a data-driven test, before each row, so nothing stored by one
    // row is seen by the next.
    void init() {
        _app = std::make_unique<UiApplication>();
        _shell = std::make_unique<ShellFixture>();
        _shell->InitializeDatabase();
    }
    // The shell goes first, so that the application still exists while the services are destroyed.
    void cleanup() {
        _shell.reset();
        _app.reset();
    }

    void constructionSelectsAndLoadsTheDashboard() {
        // Stored before the view model is built: the count of 1 below can then only come from a
        // load started by the constructor.
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));
        const auto vm = _shell->BuildMainViewModel();

        QCOMPARE(vm->NavigationItems().size(), qsizetype(vm->Pages().size()));
        QCOMPARE(vm->SelectedNavigationItem(), vm->NavigationItems()[0]);
        QCOMPARE(vm->CurrentPage(), vm->DashboardVM());
        QCOMPARE(vm->DashboardVM()->AccountCount(), 1);
        // Built-in labels, the moon in grey, expanded, Chinese.
        QCOMPARE(vm->NavigationItems()[0]->Name(), QStringLiteral("仪表盘"));
        QCOMPARE(vm->NavigationItems().back()->Name(), QStringLiteral("关于"));
        QCOMPARE(vm->ThemeIcon(), MainViewModel::MoonIconData);
        QCOMPARE(vm->ThemeIconColor(), QStringLiteral("#666666"));
        QVERIFY(vm->IsSidebarExpanded());
        QCOMPARE(vm->CurrentLanguage(), QStringLiteral("zh-CN"));
        // Every glyph is its own, and every item shows a different page: its own.
        QSet<QString> icons;
        // Sets drop duplicates, so two items sharing a view model would leave the set smaller than
        // the list of items.
        QSet<QObject*> pages;
        for (qsizetype i = 0; i < vm->NavigationItems().size(); ++i) {
            const NavigationItem* item = vm->NavigationItems()[i];
            icons.insert(item->Icon());
            pages.insert(item->ViewModel());
            QCOMPARE(vm->PageView(item->ViewModel()), vm->Pages()[i]->Page().ViewUrl);
            QCOMPARE(item->Name(), vm->Pages()[i]->Page().BuiltInLabel);
        }
        QCOMPARE(icons.size(), vm->NavigationItems().size());
        QCOMPARE(pages.size(), vm->NavigationItems().size());
        // The settings view model exists but has no sidebar item of its own.
        QVERIFY(!pages.contains(vm->SettingsVM()));
    }

    void selectingAnItemStartsExactlyItsPagesLoad_data() { ShellFixture::AddPageRows(); }
    // Runs once for each page. The data changes after the starting page has loaded, so a page can
    // show the new data only if the selection under test loaded it.
    void selectingAnItemStartsExactlyItsPagesLoad() {
        QFETCH(int, index);
        const auto vm = _shell->BuildMainViewModel();
        // Start from another page, so that selecting `index` is a change.
        vm->SetSelectedNavigationItem(index == 0 ? vm->NavigationItems().back()
                                                 : vm->NavigationItems().front());
        ChangeEveryPagesData();

        // Created after the starting selection, so that only the change under test is counted.
        QSignalSpy pageChanges(vm.get(), &MainViewModel::CurrentPageChanged);
        NavigationItem* item = vm->NavigationItems()[index];
        vm->SetSelectedNavigationItem(item);

        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(vm->CurrentPage(), item->ViewModel());
        // The account page reads off the UI thread.
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        // True is expected only of the selected page, and only if it has an entry in the table.
        // With index 2 the category page must show its new row and the others must not; with the
        // About page selected, false is expected throughout.
        for (const NavigationItem* other : vm->NavigationItems())
            QVERIFY2(ShowsChangedData(*vm, other->ViewModel()) ==
                         (ChangedDataShown(*vm).contains(other->ViewModel()) && other == item),
                     qPrintable(other->Name()));
    }

    void reselectingTheCurrentItemLoadsNothing() {
        const auto vm = _shell->BuildMainViewModel();
        vm->SetSelectedNavigationItem(vm->NavigationItems()[1]);
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        // Taken only once the background load has ended; a read still under way could raise the
        // counter later and look like a second load.
        const int reads = _shell->AccountService.Reads;
        ChangeEveryPagesData();

        QSignalSpy pageChanges(vm.get(), &MainViewModel::CurrentPageChanged);
        vm->SetSelectedNavigationItem(vm->NavigationItems()[1]);
        QCOMPARE(pageChanges.count(), 0);
        QCOMPARE(_shell->AccountService.Reads, reads);
        QVERIFY(!ShowsChangedData(*vm, vm->AccountListVM()));
    }

    void emptySelectionShowsNoPage() {
        const auto vm = _shell->BuildMainViewModel();
        vm->SetSelectedNavigationItem(nullptr);
        QCOMPARE(vm->CurrentPage(), nullptr);
    }

    // On a fresh installation the first loads run before start-up has created the tables.
    void pageLoadsWithoutTablesDoNotThrow() {
        // InitializeDatabase is deliberately not called on this fixture, so its tables do not
        // exist.
        ShellFixture fresh;
        _shell.reset();
        // Makes the fake service throw an InvalidOperationError with the text "Locked", which is
        // the toast awaited at the end.
        fresh.AccountService.IsLocked = true;
        const auto vm = fresh.BuildMainViewModel();
        QStringList toasts;
        connect(&fresh.Messages, &IMessageService::MessageRequested,
                [&](const MessageEventArgs& e) { toasts.append(e.Message); });
        // The first item is already selected, so its turn changes nothing. The loop ends on the
        // last item, which is why the About page is expected below.
        for (NavigationItem* item : vm->NavigationItems())
            vm->SetSelectedNavigationItem(item);
        // The language switch and the theme toggle must get through without tables too.
        vm->SetLanguage(QStringLiteral("en-US"));
        vm->ToggleTheme();
        QCOMPARE(vm->CurrentPage(), vm->AboutVM());
        // Only the log page shows its failure; the account page's read says why it failed.
        QVERIFY(!vm->OperationLogVM()->LoadError().isEmpty());
        QTRY_VERIFY(!vm->AccountListVM()->IsLoading());
        QTRY_VERIFY(toasts.contains(QStringLiteral("Locked")));
    }

    // A page added to the list is shown, loaded and relabelled like the built-in ones.
    void anAddedPageIsLoadedAndRelabelled() {
        const auto vm = _shell->BuildMainViewModel();
        // The key exists in the dictionaries while the built-in label is an invented text, so the
        // item's name tells its source: "built-in" before the language switch, "About" after it.
        // The page is registered by address and stays owned by the test.
        FakePage page({QStringLiteral("Lang.Nav.About"), QStringLiteral("built-in"),
                       QStringLiteral("M0 0z"), QUrl()});
        NavigationItem* item = vm->AddPage(page);
        QCOMPARE(vm->NavigationItems().back(), item);
        QCOMPARE(vm->Pages().back(), &page);
        QCOMPARE(item->Name(), QStringLiteral("built-in"));

        vm->SetSelectedNavigationItem(item);
        QCOMPARE(vm->CurrentPage(), &page);
        // Adding the page loaded nothing; the single load comes from selecting it.
        QCOMPARE(page.Loads, 1);

        vm->SetLanguage(QStringLiteral("en-US"));
        QCOMPARE(item->Name(), UiText::Get(QStringLiteral("Lang.Nav.About")));
        QCOMPARE(item->Name(), QStringLiteral("About"));
        QCOMPARE(page.LanguageChanges, 1);
        vm->ToggleTheme();
        QCOMPARE(page.ThemeChanges, 1);
        // Neither the language switch nor the theme toggle loads the page again.
        QCOMPARE(page.Loads, 1);
    }

    // A load the user starts by navigating is logged and shown; a failing reaction to a language
    // switch is logged and does not stop the pages after it.
    void failuresAreLoggedAndShown() {
        const auto vm = _shell->BuildMainViewModel();
        FakePage failing({QStringLiteral("Lang.Nav.About"), QString(), QString(), QUrl()});
        // The fake page runs this inside Load, so the exception is thrown straight from the call
        // and not delivered through the returned future.
        failing.OnLoad = [] { throw std::runtime_error("Locked"); };
        failing.OnLanguage = [] { throw std::runtime_error("no such table"); };
        // Added behind the failing page, so its single language change proves that the switch
        // carried on past the exception.
        FakePage after({QStringLiteral("Lang.Nav.About"), QString(), QString(), QUrl()});
        NavigationItem* item = vm->AddPage(failing);
        vm->AddPage(after);
        QList<MessageEventArgs> toasts;
        QObject::connect(&_shell->Messages, &IMessageService::MessageRequested,
                         [&](const MessageEventArgs& e) { toasts << e; });

        // Must come before the call that logs. It also acts as a check, since the test fails if
        // the message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Loading a page failed: Locked");
        vm->SetSelectedNavigationItem(item);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).Message, QStringLiteral("Locked"));
        QCOMPARE(toasts.at(0).Type, MessageType::Error);

        QTest::ignoreMessage(QtWarningMsg, "Relabelling a page failed: no such table");
        vm->SetLanguage(QStringLiteral("en-US"));
        QCOMPARE(after.LanguageChanges, 1);
        // Still the one toast from the load: the failed relabelling is logged but not shown to the
        // user.
        QCOMPARE(toasts.count(), 1);
    }

    void setLanguageRelocalisesInOrder() {
        const auto vm = _shell->BuildMainViewModel();
        // Attached after construction, so the notifications of the first load are not recorded.
        ChangeRecorder recorder(*vm);
        vm->SetLanguage(QStringLiteral("en-US"));

        // The view model already reports the new language when the dictionary changes, so a
        // handler of that signal can rely on it.
        QCOMPARE(recorder.LanguageAtSwitch, QStringLiteral("en-US"));
        // The dictionary, every sidebar label in order, then the pages in order.
        QStringList expected = {"dictionary"};
        for (qsizetype i = 0; i < vm->NavigationItems().size(); ++i)
            expected << QStringLiteral("nav%1").arg(i);
        // The provider and time pages are watched as well but have no entry here, so a property
        // change from either would fail the comparison.
        expected << QStringList{
            "dashboard.BackupWarningText",
            "accounts.IsSelectionMode",
            "categories.IsMultiSelectMode",
            "log.IsAllSelected",
            "backup.Title",
            "backup.LastBackupTime",
        };
        QCOMPARE(recorder.Changes, expected);
        QCOMPARE(vm->NavigationItems()[1]->Name(), QStringLiteral("All Accounts"));
        QCOMPARE(vm->DashboardVM()->BackupWarningText(),
                 UiText::Get(QStringLiteral("Lang.Dashboard.BackupWarningLong")));
        PageSizeOptionListModel* options = vm->OperationLogVM()->PageSizeOptions();
        QCOMPARE(options->data(options->index(4), PageSizeOptionListModel::DisplayTextRole),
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
        // Compared with the dictionary and not with fixed text, so the test does not depend on the
        // German wording.
        QCOMPARE(vm->NavigationItems()[0]->Name(),
                 UiText::Get(QStringLiteral("Lang.Nav.Dashboard")));
    }

    // A null string means that nothing is stored, whereas "" is stored as an empty value. The two
    // differ in outcome: a missing language gives zh-CN, an empty one leaves the applied
    // dictionary alone.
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
        // Tests for null and not for empty, so that the "empty language" row really stores its
        // empty string.
        if (!theme.isNull())
            _shell->Settings.SetValueAsync(QStringLiteral("Theme"), theme);
        if (!language.isNull())
            _shell->Settings.SetValueAsync(QStringLiteral("Language"), language);
        // Puts English in place first. The row with nothing stored must then switch back to
        // Chinese, and the row with the empty language must keep "Dashboard".
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        const auto vm = _shell->BuildMainViewModel();

        vm->InitializeSettingsAsync();
        QCOMPARE(_app->RequestedThemeVariant(), dark ? ThemeVariant::Dark : ThemeVariant::Light);
        // The icon shows the opposite of the theme in force: a sun while dark, a moon while light.
        QCOMPARE(vm->ThemeIcon(), dark ? MainViewModel::SunIconData : MainViewModel::MoonIconData);
        QCOMPARE(vm->ThemeIconColor(),
                 dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#666666"));
        QCOMPARE(vm->CurrentLanguage(), currentLanguage);
        QCOMPARE(vm->NavigationItems()[0]->Name(), dashboardLabel);
    }

    void toggleThemeTwiceReturnsAndStoresBoth() {
        const auto vm = _shell->BuildMainViewModel();
        // The variant starts as Default, which the first toggle treats as not dark. The second
        // toggle leads to Light and not back to Default.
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
        // Destroyed before the view model is built, so there is no application at any point of its
        // life. The reset in cleanup then finds an empty pointer and does nothing.
        _app.reset();
        const auto vm = _shell->BuildMainViewModel();
        vm->ToggleTheme();
        QCOMPARE(vm->ThemeIcon(), MainViewModel::MoonIconData);
        // A null value means that the key was never written, so the toggle stopped before storing
        // anything.
        QVERIFY(_shell->Settings.GetValueAsync(QStringLiteral("Theme")).isNull());
    }

    void wizardReplacesThePagesUntilItEnds() {
        const auto vm = _shell->BuildMainViewModel();
        // A page other than the dashboard, so that coming back to it at the end shows the
        // selection was kept and not reset.
        vm->SetSelectedNavigationItem(vm->NavigationItems()[2]);
        QStringList changes;
        connect(vm.get(), &ViewModelBase::PropertyChanged,
                [&](const QString& name) { changes.append(name); });

        QFuture<SetupChoice> completion =
            vm->StartSetupWizardAsync(QStringLiteral("en-US"), QStringLiteral("Light"));
        QCOMPARE(changes, (QStringList{"SetupWizard", "IsSetupWizardVisible", "CurrentPage"}));
        QVERIFY(vm->IsSetupWizardVisible());
        QCOMPARE(vm->CurrentPage(), vm->SetupWizard());
        // Starting the wizard has already applied the language passed to it; without that the
        // label would still be Chinese.
        QCOMPARE(UiText::Get(QStringLiteral("Lang.Nav.Dashboard")), QStringLiteral("Dashboard"));
        QVERIFY(!completion.isFinished());

        // Both choices differ from the values the wizard was started with, so the result must come
        // from the steps.
        vm->SetupWizard()->LanguageStep()->SetSelectedLanguage(QStringLiteral("fr-FR"));
        vm->SetupWizard()->Next();
        vm->SetupWizard()->ThemeStep()->SetSelectedTheme(QStringLiteral("Dark"));
        vm->SetupWizard()->Finish();
        // The future is finished by the time Finish returns, so result() below does not block.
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
        // The selection outlived the wizard, so the page chosen before it is shown again.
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
        // Counted over the whole test, so the navigation steps before it must not have asked for a
        // QR import either.
        QCOMPARE(qrRequests.count(), 1);
    }

    void accountChangesReachTheListAndItsErrorsTheCaller() {
        const auto vm = _shell->BuildMainViewModel();
        vm->AddAccountAsync(FakeAccountService::Make("bob", "GitLab"));
        QCOMPARE(_shell->AccountService.Accounts.size(), size_t(1));
        QCOMPARE(vm->AccountListVM()->Accounts().size(), 1);
        // A new card shows the current code of a time-based account from the next refresh.
        QCOMPARE(vm->AccountListVM()->Accounts()[0]->Otp().size(), 0);
        // The code is empty until this call fills it; the length goes from 0 to 6 digits.
        vm->AccountListVM()->UpdateOtps();
        QCOMPARE(vm->AccountListVM()->Accounts()[0]->Otp().size(), 6);

        // The fake service holds a copy of the account and not the object in the list. Deleting
        // works because the copy keeps the same id and the service matches by id.
        vm->DeleteAccountAsync(vm->AccountListVM()->Accounts()[0]);
        QVERIFY(_shell->AccountService.Accounts.empty());
        QVERIFY(vm->AccountListVM()->Accounts().isEmpty());

        // The service now throws before it stores anything, and the exception must pass through
        // the view model to the caller.
        _shell->AccountService.IsLocked = true;
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError,
                                 vm->AddAccountAsync(FakeAccountService::Make("eve", "")));
    }

    void loadAsyncAppliesSettingsThenLoadsTheDashboardAndTime() {
        _shell->Settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("en-US"));
        _shell->Settings.SetValueAsync(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
        const auto vm = _shell->BuildMainViewModel();
        // Added after construction, which has already loaded the dashboard without it. The count
        // of 1 therefore shows that LoadAsync loads the dashboard again.
        _shell->Accounts.AddAsync(*FakeAccountService::Make("alice", "GitHub"));

        vm->LoadAsync();
        QCOMPARE(vm->CurrentLanguage(), QStringLiteral("en-US"));
        QCOMPARE(vm->DashboardVM()->AccountCount(), 1);
        // The time page was never selected, so its value can only come from LoadAsync.
        QVERIFY(vm->TimeSettingsVM()->UseNtpTime());
    }
};

// Runs the tests with a QCoreApplication, so no display or GUI platform plugin is needed.
QTEST_GUILESS_MAIN(MainViewModelTest)
#include "tst_mainviewmodel.moc"
