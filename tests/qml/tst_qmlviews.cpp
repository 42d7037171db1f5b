/*
 * Creates the module's views from short QML snippets and drives the dialogs and the main window
 * with keys and view model calls. init seeds a shell with accounts, a category and a log entry,
 * builds the view models and publishes them as context properties; the snippets find them there by
 * name. The _data functions only list such snippets, so a new row needs its view model published
 * in init first. Warnings are made fatal before anything is built, which is why many tests just
 * wait at the end: a late warning has to arrive while the test still runs.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "services/AppLockCoordinator.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/UiText.h"
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/accounts/AccountPageFakes.h"
#include "viewmodels/accounts/AddAccountViewModel.h"
#include "viewmodels/accounts/ExportAccountDialogModel.h"
#include "viewmodels/accounts/MoveToCategoryViewModel.h"
#include "viewmodels/accounts/QrImportViewModel.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"
#include "viewmodels/backup/BackupMessageViewModel.h"
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"
#include "viewmodels/categories/CategoryDetailDialogViewModel.h"
#include "viewmodels/categories/CategorySettingsDialogViewModel.h"
#include "viewmodels/categories/MergeCategoriesDialogViewModel.h"
#include "viewmodels/providers/ServiceProviderSettingsDialogViewModel.h"
#include "viewmodels/security/LockScreenViewModel.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"
#include "viewmodels/shell/ConfirmDialogViewModel.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"
#include "viewmodels/shell/ShellFixture.h"
#include "viewmodels/shell/ThemeSelectionViewModel.h"
#include "viewmodels/shell/ToastController.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Loads every view of the module once, with the view models it is made for, and fails on any
// warning (a missing QML module, a broken binding, a type error), except the offscreen
// platform's notes on what it cannot do.
class QmlViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ShellFixture> _shell;
    std::unique_ptr<MainViewModel> _vm;
    std::unique_ptr<ToastController> _toast;
    std::unique_ptr<AppLockCoordinator> _lock;
    std::unique_ptr<FakeDialogHost> _dialogs;
    // A member by value, so unlike the rest it is shared by all tests in the class and keeps
    // whatever was copied to it.
    FakeClipboard _clipboard;
    std::unique_ptr<AccountPageActions> _accountActions;
    std::unique_ptr<QQmlEngine> _engine;

    // Creates `qml` (which may use the context properties below) and shows it when it is a
    // window, else inside one.
    std::unique_ptr<QObject> Create(const QByteArray& qml) { return CreateView(*_engine, qml); }

    // Gives the event loop 50 ms for deferred work, so that anything the views do after loading
    // still counts towards the running test.
    void Wait() { QTest::qWait(50); }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        _shell = std::make_unique<ShellFixture>();
        _shell->InitializeDatabase();
        // Built-in providers are needed further down, where the first entry of the provider list
        // is taken without a check for an empty one.
        _shell->Providers.InitializeBuiltInProvidersAsync();
        // Seeds the account service, which is separate from the account repository that gets "bob"
        // below.
        _shell->AccountService.Accounts.push_back(FakeAccountService::Make("alice", "GitHub"));
        _shell->Logs.AddAsync(OperationLog{});
        Category work;
        work.SetName("Work");
        _shell->Categories.AddAsync(work);
        // Has to be in the group "Work", the name of the category just added: that makes it a
        // member of the category's card, whose first account is published as categoryRow.
        const AccountPtr member = FakeAccountService::Make("bob", "");
        member->SetGroup("Work");
        _shell->Accounts.AddAsync(*member);
        _vm = _shell->BuildMainViewModel();
        CategoryListViewModel* categories = _vm->CategoryListVM();
        // Despite the name, the list is expected to be filled when the call returns, since front()
        // follows at once. It also needs the category added above; an empty list has no front.
        categories->LoadAsync();
        CategoryItemViewModel* card = categories->AllCategories().front();
        // Expanded, so that the card is loaded together with its account rows and not just its
        // heading.
        card->SetIsExpanded(true);
        ServiceProviderListViewModel* providers = _vm->ServiceProviderListVM();
        providers->LoadAsync();
        _toast = std::make_unique<ToastController>();
        _lock = std::make_unique<AppLockCoordinator>(_shell->Security);
        _dialogs = std::make_unique<FakeDialogHost>();
        // Keeps references to the account list, the dialog host and the clipboard, so it is
        // created after them and released before the host and the main view model.
        _accountActions =
            std::make_unique<AccountPageActions>(*_vm->AccountListVM(), *_dialogs, _clipboard,
                                                 &_shell->Messages, nullptr, AccountPageLinks{});
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        // All names are set on the root context before any view exists, so every snippet created
        // later in the test can use them.
        QQmlContext* context = _engine->rootContext();
        context->setContextProperty("mainVm", _vm.get());
        context->setContextProperty("toastController", _toast.get());
        // A context property does not own its object. The view models made only for the snippets
        // therefore get the engine as parent and are deleted with it, while those held in members
        // must outlive the engine.
        context->setContextProperty("wizardVm",
                                    new SetupWizardViewModel("en-US", "Light", _engine.get()));
        context->setContextProperty("languageVm",
                                    new LanguageSelectionViewModel("ko-KR", {}, _engine.get()));
        context->setContextProperty("themeVm",
                                    new ThemeSelectionViewModel("Dark", {}, _engine.get()));
        context->setContextProperty(
            "confirmVm", new ConfirmDialogViewModel("Delete", "Delete it?", _engine.get()));
        // The main window only needs some object as its host here, so a bare QObject will do; its
        // snippets pass it under this name.
        context->setContextProperty("windowHost", new QObject(_engine.get()));
        context->setContextProperty("passwordVm",
                                    new PasswordDialogViewModel(nullptr, _engine.get()));
        context->setContextProperty("newPasswordVm", new SetPasswordDialogViewModel(_engine.get()));
        // Refers to the lock coordinator held by the test, so the engine that owns this view model
        // has to be destroyed before it.
        context->setContextProperty("lockScreenVm", new LockScreenViewModel(*_lock, _engine.get()));
        context->setContextProperty("categoryCard", card);
        context->setContextProperty("categoryRow", card->Accounts().front());
        // Built on the same card object as categoryCard, not on a copy, so changes made through
        // one view model can show in the other.
        context->setContextProperty("categoryDetailVm",
                                    new CategoryDetailDialogViewModel(*card, _engine.get()));
        context->setContextProperty("categorySettingsVm", new CategorySettingsDialogViewModel(
                                                              "Work", "", {"Home"}, _engine.get()));
        context->setContextProperty("mergeCategoriesVm",
                                    new MergeCategoriesDialogViewModel({card}, _engine.get()));
        context->setContextProperty("providerCard", providers->AllProviders().front());
        // Takes its icon path and icon choices from the loaded provider list, so the dialog opens
        // with paths the application really offers. "Google" is passed as the other name in use,
        // next to the provider's own "GitHub".
        context->setContextProperty("providerSettingsVm",
                                    new ServiceProviderSettingsDialogViewModel(
                                        "GitHub", "Code",
                                        providers->AllProviders().front()->IconPath(), QString(),
                                        providers->AvailableIcons(), {"Google"}, *_dialogs,
                                        _shell->Messages, _engine.get()));
        context->setContextProperty("pageActions", _accountActions.get());
        // Shared by the edit, details and export dialogs' view models; it is not added to any
        // repository or to the account service.
        const AccountPtr dave = FakeAccountService::Make("dave", "GitHub");
        const auto workCategory = std::make_shared<Category>();
        workCategory->SetName("Work");
        // The category and provider lists go in before Load, so the account's own values are set
        // on a form that already has its options.
        auto* editVm = new AddAccountViewModel(_engine.get());
        editVm->InitCategories({workCategory});
        editVm->InitServiceProviders(_shell->Providers.GetAllAsync());
        editVm->Load(*dave);
        context->setContextProperty("editAccountVm", editVm);
        context->setContextProperty("accountDetailVm",
                                    new AccountDetailDialogViewModel(dave, _engine.get()));
        auto* moveVm = new MoveToCategoryViewModel(_engine.get());
        moveVm->InitCategories({workCategory});
        context->setContextProperty("moveToCategoryVm", moveVm);
        context->setContextProperty(
            "exportAccountVm",
            new ExportAccountDialogModel({dave, FakeAccountService::Make("erin", "")}, *_dialogs,
                                         _engine.get()));
        // Built from empty lists and null pointers: the dialog must load and close without
        // anything behind it. The QR import below is set up the same way, so its grid is loaded
        // with no rows.
        context->setContextProperty(
            "addAccountVm", new UnifiedAddAccountViewModel({}, {}, {}, nullptr, _engine.get()));
        context->setContextProperty("qrImportVm",
                                    new QrImportViewModel({}, nullptr, {}, nullptr, _engine.get()));
        // This and the next two are used by the Escape test, whose rows include the backup
        // dialogs.
        context->setContextProperty("exportBackupVm",
                                    new ExportBackupDialogViewModel(_engine.get()));
        context->setContextProperty("importBackupVm",
                                    new ImportBackupDialogViewModel(_engine.get()));
        context->setContextProperty(
            "backupMessageVm", new BackupMessageViewModel("Backup", "Done", "OK", _engine.get()));
        context->setContextProperty(
            "cardVm", new AccountItemViewModel(FakeAccountService::Make("carol", "GitHub"),
                                               _vm->AccountListVM()));
    }
    void cleanup() {
        // The engine goes first and takes the view models parented to it along, some of which
        // refer to the lock, the dialog host and the main view model. The rest follows in reverse
        // order of creation, with the shell after the main view model built from it and the
        // application last.
        _engine.reset();
        _accountActions.reset();
        _dialogs.reset();
        _lock.reset();
        _toast.reset();
        _vm.reset();
        _shell.reset();
        _app.reset();
    }

    void everyViewLoads_data() {
        QTest::addColumn<QByteArray>("qml");
        // Wraps a view that is not a window itself in one of 1100 by 700, so it is really laid out
        // and shown. Views that are windows are given as bare QML in the rows below. The text is
        // only stored here; its names are looked up when the test creates it.
        auto item = [&](const char* body) {
            return QByteArray("Window { width: 1100; height: 700; ") + body + " }";
        };
        QTest::newRow("AppButton") << item("AppButton { text: \"x\"; look: \"danger\" }");
        QTest::newRow("AppScrollBar") << item("AppScrollBar {}");
        QTest::newRow("AppWindow") << QByteArray("AppWindow {}");
        QTest::newRow("Card") << item("Card { Text { text: \"x\" } }");
        QTest::newRow("FixedSizeDialog")
            << QByteArray("FixedSizeDialog { width: 300; height: 200; Text { text: \"x\" } }");
        // The ring needs a control to belong to, so it is placed inside a button and pointed at it
        // by id.
        QTest::newRow("FocusRing") << item("AppButton { id: b; FocusRing { control: b } }");
        QTest::newRow("LanguageComboBox") << item("LanguageComboBox { selection: languageVm }");
        QTest::newRow("PageFrame") << item("PageFrame { titleKey: \"Lang.Nav.Logs\" }");
        QTest::newRow("PasswordField") << item("PasswordField { text: \"x\" }");
        QTest::newRow("SearchBox") << item("SearchBox { placeholderText: \"x\"; text: \"y\" }");
        QTest::newRow("PathIcon") << item("PathIcon { path: \"M0 0H24V24z\"; color: \"red\" }");
        // An empty Item is enough to load: the row is about the loader, not about a page.
        QTest::newRow("PageLoader") << item("PageLoader { sourceComponent: Item {} }");
        QTest::newRow("Toast") << item("Toast { controller: toastController }");
        QTest::newRow("AccountCard") << item("AccountCard { width: 800; card: cardVm; list: "
                                             "mainVm.AccountListVM; actions: pageActions }");
        QTest::newRow("GlyphMenuItem")
            << item("GlyphMenuItem { text: \"x\"; glyph: \"M0 0H24V24z\" }");
        QTest::newRow("CategoryCard")
            << item("CategoryCard { item: categoryCard; listVm: mainVm.CategoryListVM }");
        QTest::newRow("CategoryAccountRow") << item(
            "CategoryAccountRow { width: 600; item: categoryRow; listVm: mainVm.CategoryListVM }");
        QTest::newRow("ServiceProviderCard") << item(
            "ServiceProviderCard { item: providerCard; listVm: mainVm.ServiceProviderListVM }");
        // Starts with index 0 but no option object, a combination the box has to accept without a
        // type error.
        QTest::newRow("IconComboBox")
            << item("IconComboBox { options: mainVm.ServiceProviderListVM.AvailableIcons;"
                    " selectedIndex: 0; selectedOption: null }");
        QTest::newRow("AppInfoPage")
            << item("AppInfoPage { anchors.fill: parent; vm: mainVm.SettingsVM }");
        QTest::newRow("SetupWizardView")
            << item("SetupWizardView { anchors.fill: parent; wizard: wizardVm }");
        // Shown from the start, so that the step's content is in fact created.
        QTest::newRow("WizardStep") << item("WizardStep { shown: true; sourceComponent: Item {} }");
        QTest::newRow("WizardLanguageView") << item("WizardLanguageView { step: languageVm }");
        QTest::newRow("WizardThemeView") << item("WizardThemeView { step: themeVm }");
        QTest::newRow("ConfirmDialog") << QByteArray("ConfirmDialog { vm: confirmVm }");
        QTest::newRow("LanguageSelectionDialog")
            << QByteArray("LanguageSelectionDialog { vm: languageVm }");
        QTest::newRow("ThemeSelectionDialog") << QByteArray("ThemeSelectionDialog { vm: themeVm }");
        QTest::newRow("PasswordDialog") << QByteArray("PasswordDialog { vm: passwordVm }");
        QTest::newRow("SetPasswordDialog") << QByteArray("SetPasswordDialog { vm: newPasswordVm }");
        QTest::newRow("LockScreenView")
            << item("LockScreenView { anchors.fill: parent; vm: lockScreenVm }");
        QTest::newRow("CategoryDetailDialog")
            << QByteArray("CategoryDetailDialog { vm: categoryDetailVm }");
        QTest::newRow("CategorySettingsDialog")
            << QByteArray("CategorySettingsDialog { vm: categorySettingsVm }");
        QTest::newRow("MergeCategoriesDialog")
            << QByteArray("MergeCategoriesDialog { vm: mergeCategoriesVm }");
        QTest::newRow("EditAccountDialog") << QByteArray("EditAccountDialog { vm: editAccountVm }");
        QTest::newRow("AccountDetailsDialog")
            << QByteArray("AccountDetailsDialog { vm: accountDetailVm }");
        QTest::newRow("MoveToCategoryDialog")
            << QByteArray("MoveToCategoryDialog { vm: moveToCategoryVm }");
        QTest::newRow("AccountExportDialog")
            << QByteArray("AccountExportDialog { vm: exportAccountVm }");
        QTest::newRow("ServiceProviderSettingsDialog")
            << QByteArray("ServiceProviderSettingsDialog { vm: providerSettingsVm }");
        QTest::newRow("AddAccountDialog") << QByteArray("AddAccountDialog { vm: addAccountVm }");
        QTest::newRow("QrImportDialog") << QByteArray("QrImportDialog { vm: qrImportVm }");
        QTest::newRow("QrImportGrid")
            << item("QrImportGrid { width: 600; height: 300; rows: qrImportVm.Items }");
        QTest::newRow("MessageWindow")
            << QByteArray("MessageWindow { message: \"m\"; buttonText: \"OK\" }");
        // The one row that needs four objects at once; the page tests below use the same snippet.
        QTest::newRow("MainWindow") << QByteArray(
            "MainWindow { vm: mainVm; toast: toastController; host: windowHost; accountActions: "
            "pageActions }");
    }
    // Creating the view is not enough to pass: the wait lets bindings and layout run, and a
    // warning from either fails the row.
    void everyViewLoads() {
        QFETCH(QByteArray, qml);
        const auto view = Create(qml);
        QVERIFY(view);
        Wait();
    }

    // Escape closes every dialog as its frame's close button does: with no result.
    void everyDialogClosesOnEscape_data() {
        QTest::addColumn<QByteArray>("qml");
        // The row is named by the first word of its snippet, so "ConfirmDialog { vm: confirmVm }"
        // becomes "ConfirmDialog". The name must therefore be followed by a space, and two rows
        // for one dialog would share a name.
        for (const char* dialog :
             {"ConfirmDialog { vm: confirmVm }", "LanguageSelectionDialog { vm: languageVm }",
              "ThemeSelectionDialog { vm: themeVm }", "PasswordDialog { vm: passwordVm }",
              "SetPasswordDialog { vm: newPasswordVm }",
              "CategoryDetailDialog { vm: categoryDetailVm }",
              "CategorySettingsDialog { vm: categorySettingsVm }",
              "MergeCategoriesDialog { vm: mergeCategoriesVm }",
              "EditAccountDialog { vm: editAccountVm }",
              "AccountDetailsDialog { vm: accountDetailVm }",
              "MoveToCategoryDialog { vm: moveToCategoryVm }",
              "AccountExportDialog { vm: exportAccountVm }",
              "ServiceProviderSettingsDialog { vm: providerSettingsVm }",
              "AddAccountDialog { vm: addAccountVm }", "QrImportDialog { vm: qrImportVm }",
              "MessageWindow { message: \"m\"; buttonText: \"OK\" }",
              "ExportBackupDialog { vm: exportBackupVm }",
              "ImportBackupDialog { vm: importBackupVm }",
              "BackupMessageWindow { vm: backupMessageVm }"})
            QTest::newRow(QByteArray(dialog).split(' ').front()) << QByteArray(dialog);
    }
    void everyDialogClosesOnEscape() {
        QFETCH(QByteArray, qml);
        const auto view = Create(qml);
        // Null if the snippet's root is not a window, so a view that has stopped being a dialog
        // fails at the next line.
        auto* dialog = qobject_cast<QQuickWindow*>(view.get());
        QVERIFY(dialog);
        // A key press only reaches the dialog's shortcuts and focused item once its window is
        // active, so the test waits for that before pressing Escape.
        dialog->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        // An invalid QVariant is what an undefined result looks like from C++. A dialog that
        // answered with false or an empty string would have a valid one and fail here.
        QVERIFY(!dialog->property("result").isValid());
    }

    // An open drop-down takes Escape first: it closes, the dialog stays.
    void escapeClosesAnOpenDropDownFirst() {
        const auto view = Create("EditAccountDialog { vm: editAccountVm }");
        auto* dialog = qobject_cast<QQuickWindow*>(view.get());
        QVERIFY(dialog);
        dialog->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* box = dialog->findChild<QQuickItem*>("TypeComboBox");
        QVERIFY(box);
        // Opened by a click and not by calling open(), so the focus moves as it does for a user;
        // where Escape goes depends on it.
        ClickItem(*dialog, *box);
        auto* popup = box->property("popup").value<QObject*>();
        // "opened" turns true only after the opening transition has ended, while "visible" is
        // already true during it. Waiting for the former keeps Escape from arriving halfway;
        // waiting for "visible" to go false below makes sure the closing has ended as well.
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(dialog->isVisible());
        // With the drop-down gone, the same key now reaches the dialog.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
    }

    // Every page's view, read from its file and bound to its view model as the main window shows
    // it: a view file renamed or broken fails here.
    void everyPageViewLoadsWithItsModel_data() { ShellFixture::AddPageRows(); }
    void everyPageViewLoadsWithItsModel() {
        QFETCH(int, index);
        const auto view = Create(
            "MainWindow { vm: mainVm; toast: toastController; host: windowHost; accountActions: "
            "pageActions }");
        QVERIFY(view);
        auto* loader = view->findChild<QQuickItem*>(QStringLiteral("PageLoader"));
        QVERIFY(loader);
        // Pages and NavigationItems are read with the same index, so the two lists must stay in
        // the same order.
        IPage* page = _vm->Pages()[index];
        _vm->SetSelectedNavigationItem(_vm->NavigationItems()[index]);
        // Loader.Ready; on screen, the window makes a page's view between frames.
        QTRY_COMPARE(loader->property("status").toInt(), 1);
        // Checks the address as well as the status: a loader that was still ready with the page
        // shown before would pass the line above but not this one.
        QCOMPARE(loader->property("source").toUrl(), page->Page().ViewUrl);
        const auto* shown = loader->property("item").value<QQuickItem*>();
        QVERIFY(shown);
        // Compares the objects themselves, so a view bound to another model of the same type would
        // fail.
        QCOMPARE(shown->property("vm").value<QObject*>(),
                 _vm->NavigationItems()[index]->ViewModel());
        Wait();
    }

    // The main window through everything the shell can show: every page in two languages
    // and both themes, the sidebar collapsed, the wizard coming and going, a toast.
    void mainWindowFollowsItsViewModel() {
        const auto view = Create(
            "MainWindow { vm: mainVm; toast: toastController; host: windowHost; accountActions: "
            "pageActions }");
        QVERIFY(view);
        auto* window = qobject_cast<QQuickWindow*>(view.get());
        QVERIFY(window);
        auto* languageLabel = window->findChild<QQuickItem*>("LanguageLabel");
        QVERIFY(languageLabel);
        // Each pass visits every page, then flips the theme and the sidebar. The English pass thus
        // runs in the starting theme and the Japanese one in the other, so a page is seen in both
        // languages and both themes, though not in all four combinations. After two flips, theme
        // and sidebar are back where they began.
        for (const char* language : {"en-US", "ja-JP"}) {
            _vm->ChangeLanguage(language);
            // Texts bound to their keys follow the switch.
            QCOMPARE(languageLabel->property("text").toString(),
                     UiText::Get(QStringLiteral("Lang.Settings.Language")));
            for (NavigationItem* item : _vm->NavigationItems()) {
                _vm->SetSelectedNavigationItem(item);
                // The wait is per page: moving on at once could replace a page before its view was
                // made, and its warnings would be missed.
                Wait();
            }
            _vm->ToggleTheme();
            _vm->ToggleSidebar();
            Wait();
        }
        _vm->AccountListVM()->LoadAsync();
        // Unlike the category list in init, this load may still be running when the call returns,
        // so the list is not touched until it has ended.
        QTRY_VERIFY(!_vm->AccountListVM()->IsLoading());
        _vm->AddAccountAsync(FakeAccountService::Make("bob", "GitLab"));
        // first() needs an account in the list; "alice" from init and the one just added are there
        // for it.
        _vm->DeleteAccountAsync(_vm->AccountListVM()->Accounts().first());
        _toast->Show({QStringLiteral("Copied"), MessageType::Success});
        Wait();

        _vm->StartSetupWizardAsync("en-US", "Light");
        Wait();
        // Looked up only after the wizard has started and the window has had time to react.
        auto* overlay = window->findChild<QQuickItem*>("WizardOverlay");
        QVERIFY(overlay && overlay->isVisible());
        // The sidebar gives way to the wizard: hidden here, it must be visible again once the
        // wizard has ended.
        QVERIFY(!window->findChild<QQuickItem*>("Sidebar")->isVisible());
        _vm->SetupWizard()->Next();
        Wait();
        // Finish completes the wizard's own steps; EndSetupWizard is then called on the main view
        // model, which is the one the window follows.
        _vm->SetupWizard()->Finish();
        _vm->EndSetupWizard();
        Wait();
        // The pointer from before is used again, so the overlay has to be hidden and not destroyed
        // when the wizard ends.
        QVERIFY(!overlay->isVisible());
        QVERIFY(window->findChild<QQuickItem*>("Sidebar")->isVisible());
    }
};

// The generated main runs init and cleanup around every data row, not once per function, so each
// view in the tables gets a newly seeded shell and its own engine.
QTEST_MAIN(QmlViewsTest)
#include "tst_qmlviews.moc"
