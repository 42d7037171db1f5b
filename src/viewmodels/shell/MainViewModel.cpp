/*
 * Creates the pages once, keeps those of the sidebar in _pages and their entries in
 * _navigationItems under the same index, and uses that index to get from one to the other.
 * NavigateTo and its siblings go through SelectPage to the selection setter, which announces the
 * page and starts its load. ToggleTheme and SetLanguage first update the application, then walk
 * _pages so that each page can follow. While _setupWizard is set, CurrentPage gives the wizard and
 * the selection waits behind it.
 */
#include "viewmodels/shell/MainViewModel.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "viewmodels/ContinueOn.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ThemeGlyphs.h"
#include "viewmodels/shell/UiApplication.h"

#include <algorithm>

// The theme button shows the same glyphs as the wizard's theme cards.
const QString MainViewModel::SunIconData = QString::fromUtf16(ThemeGlyphs::Sun);
const QString MainViewModel::MoonIconData = QString::fromUtf16(ThemeGlyphs::Moon);

MainViewModel::MainViewModel(IAccountService& accountService, AccountRepository& accountRepository,
                             CategoryRepository& categoryRepository,
                             ICategoryService& categoryService,
                             OperationLogRepository& operationLogRepository,
                             SettingsRepository& settingsRepository,
                             ServiceProviderService& serviceProviderService,
                             IOtpService& otpService, ISecurityService& securityService,
                             BackupService& backupService, INtpTimeProvider& ntpTimeProvider,
                             IMessageService& messageService, QObject* parent)
    : ViewModelBase(parent), _settingsRepository(settingsRepository),
      _messageService(messageService), _themeIcon(MoonIconData), _themeIconColor(LightIconColor),
      _currentLanguage(QStringLiteral("zh-CN")) {
    _dashboardVM = new DashboardViewModel(accountService, accountRepository, categoryRepository,
                                          operationLogRepository, settingsRepository, this);
    // _pages is still empty here, so a navigation request made before the AddPage calls below
    // would find no page.
    _dashboardVM->SetNavigation(*this);
    _accountListVM = new AccountListViewModel(accountService, otpService, categoryRepository, this);
    _categoryListVM =
        new CategoryListViewModel(categoryService, *this, settingsRepository, messageService, this);
    _serviceProviderListVM = new ServiceProviderListViewModel(
        serviceProviderService, accountRepository, securityService, messageService, this);
    _operationLogVM = new OperationLogViewModel(operationLogRepository, settingsRepository, this);
    _backupVM = new BackupViewModel(backupService, accountRepository, categoryRepository, this);
    // After a restore, in this order, each finished before the next.
    _backupVM->SetReloadOtherPages([this] {
        _dashboardVM->LoadAsync();
        return ContinueOn(this, _accountListVM->LoadAsync(), [this](QFuture<void> loaded) {
            // waitForFinished rethrows an error stored in the future, so after a failed account
            // load neither the categories nor the log are loaded.
            loaded.waitForFinished();
            _categoryListVM->LoadAsync();
            _operationLogVM->LoadAsync();
        });
    });
    _timeSettingsVM =
        new TimeSettingsViewModel(settingsRepository, ntpTimeProvider, messageService, this);
    _aboutVM = new AboutViewModel(this);
    // This one is not passed to AddPage, so it has no sidebar entry, and the walks for language,
    // theme and dialog host do not reach it.
    _settingsVM = new SettingsViewModel(this);

    // The sidebar in order; navigation, a language or theme change and the dialog host reach
    // the pages in this order too.
    AddPage(*_dashboardVM);
    AddPage(*_accountListVM);
    AddPage(*_categoryListVM);
    AddPage(*_serviceProviderListVM);
    AddPage(*_operationLogVM);
    AddPage(*_backupVM);
    AddPage(*_timeSettingsVM);
    AddPage(*_aboutVM);

    // The dashboard is shown at once; before the store is opened (a first run) its load fails
    // and it loads again when the store is.
    _selectedNavigationItem = _navigationItems.front();
    StartBeforeStoreOpens("Loading the dashboard", [this] { _dashboardVM->LoadAsync(); });
}

// Both lists grow together here and nowhere else; PageView, the selection setter, SetLanguage and
// SelectPage all rely on equal positions.
NavigationItem* MainViewModel::AddPage(IPage& page, QObject& viewModel) {
    const PageEntry entry = page.Page();
    auto* item = new NavigationItem(entry.BuiltInLabel, entry.Glyph, &viewModel, this);
    _pages.push_back(&page);
    _navigationItems.append(item);
    if (_dialogHost != nullptr)
        page.SetDialogHost(*_dialogHost);
    return item;
}

// Only the address is kept, for pages added later, so the host must stay alive as long as AddPage
// may be called.
void MainViewModel::SetDialogHost(IDialogHost& host) {
    _dialogHost = &host;
    for (IPage* page : _pages)
        page->SetDialogHost(host);
}

// Finds the entry by its view model and takes the URL from the page at the same index: for
// _aboutVM, added eighth, i reaches 7 and _pages[7] answers.
QUrl MainViewModel::PageView(QObject* page) const {
    for (qsizetype i = 0; i < _navigationItems.size(); ++i) {
        if (_navigationItems[i]->ViewModel() == page)
            return _pages[i]->Page().ViewUrl;
    }
    return {};
}

QList<QObject*> MainViewModel::NavigationItemObjects() const {
    return {_navigationItems.cbegin(), _navigationItems.cend()};
}

void MainViewModel::SetSelectedNavigationItem(NavigationItem* value) {
    // Selecting the item that is already selected ends here, so it does not load its page again.
    if (!SetField(_selectedNavigationItem, value, QStringLiteral("SelectedNavigationItem")))
        return;
    // CurrentPage is computed from the selection and has no field of its own, so its change has to
    // be announced by hand, also when the selection is cleared.
    RaisePropertyChanged(QStringLiteral("CurrentPage"));
    if (value == nullptr)
        return;
    const auto index = _navigationItems.indexOf(value);
    if (index < 0)
        return;
    IPage* page = _pages[index];
    QFuture<void> loading;
    // A load can fail while it is being started or later, through its future. RunUserAction covers
    // the start, and the future is watched only when that succeeded.
    if (RunUserAction(&_messageService, "Loading a page", [&] { loading = page->Load(); }))
        ReportWhenFailed(loading, this, &_messageService, "Loading a page");
}

QObject* MainViewModel::CurrentPage() const {
    if (_setupWizard != nullptr)
        return _setupWizard;
    if (_selectedNavigationItem != nullptr)
        return _selectedNavigationItem->ViewModel();
    return nullptr;
}

void MainViewModel::ToggleSidebar() {
    SetField(_isSidebarExpanded, !_isSidebarExpanded, QStringLiteral("IsSidebarExpanded"));
}

QFuture<SetupChoice> MainViewModel::StartSetupWizardAsync(const QString& defaultLanguage,
                                                          const QString& defaultTheme) {
    SetupWizardViewModel* previous = _setupWizard;
    _setupWizard = new SetupWizardViewModel(defaultLanguage, defaultTheme, this);
    RaisePropertyChanged(QStringLiteral("SetupWizard"));
    RaisePropertyChanged(QStringLiteral("IsSetupWizardVisible"));
    RaisePropertyChanged(QStringLiteral("CurrentPage"));
    // The old wizard goes only after the signals, when bindings have had the chance to move to the
    // new one.
    if (previous != nullptr)
        previous->deleteLater();
    return _setupWizard->Completion();
}

void MainViewModel::EndSetupWizard() {
    SetupWizardViewModel* wizard = _setupWizard;
    // Cleared before the signals, so that whoever reads CurrentPage in response already gets the
    // selected page. Without a running wizard the signals are still sent and nothing is deleted.
    _setupWizard = nullptr;
    RaisePropertyChanged(QStringLiteral("SetupWizard"));
    RaisePropertyChanged(QStringLiteral("IsSetupWizardVisible"));
    RaisePropertyChanged(QStringLiteral("CurrentPage"));
    // The wizard's view may still be handling the click that finished it.
    if (wizard != nullptr)
        wizard->deleteLater();
}

// Theme and language come first, so the dashboard loads with them in place; an exception there
// skips the two later steps. The time settings run through StartUnobserved, apart from the errors
// meant for the caller.
void MainViewModel::LoadAsync() {
    InitializeSettingsAsync();
    _dashboardVM->LoadAsync();
    StartUnobserved("Loading the time settings", [this] { _timeSettingsVM->LoadSettingsAsync(); });
}

void MainViewModel::InitializeSettingsAsync() {
    const QString theme = _settingsRepository.Get(SettingKeys::Theme);
    if (UiApplication::Instance() != nullptr) {
        // Any stored value other than exactly "Dark" counts as light, the same rule as in
        // ApplyTheme, so icon and theme agree.
        const bool dark = theme == u"Dark";
        AppAppearance::ApplyTheme(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
        SetThemeIcon(dark);
    }
    // SetLanguage and not ChangeLanguage, which would write the value just read back to the
    // settings.
    SetLanguage(_settingsRepository.Get(SettingKeys::Language));
}

void MainViewModel::ToggleTheme() {
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    // The new theme is the opposite of what the application has requested, not of the stored
    // setting. From Light, dark becomes true: Dark is requested, the sun icon is shown and "Dark"
    // is stored.
    const bool dark = app->RequestedThemeVariant() != UiApplication::ThemeVariant::Dark;
    app->SetRequestedThemeVariant(dark ? UiApplication::ThemeVariant::Dark
                                       : UiApplication::ThemeVariant::Light);
    SetThemeIcon(dark);
    for (IPage* page : _pages)
        StartUnobserved("Redrawing a page for the theme", [page] { page->OnThemeChanged(); });
    StartUnobserved("Storing the theme", [&] {
        _settingsRepository.Set(SettingKeys::Theme,
                                dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    });
}

void MainViewModel::ChangeLanguage(const QString& language) {
    SetLanguage(language);
    // The write follows the switch, so the new language stays on screen even when storing it
    // fails.
    StartUnobserved("Storing the language",
                    [&] { _settingsRepository.Set(SettingKeys::Language, language); });
}

void MainViewModel::SetLanguage(const QString& language) {
    _currentLanguage = language;
    // Has to precede the label lookups below. A blank or unlisted code leaves the dictionary as it
    // was, yet the labels and pages are still gone through.
    AppAppearance::ApplyLanguage(language);
    // Every label first, then the pages, so a page that reads a label sees the new one.
    for (size_t i = 0; i < _pages.size(); ++i)
        _navigationItems[i]->SetName(UiText::Get(_pages[i]->Page().LabelKey));
    for (IPage* page : _pages)
        StartUnobserved("Relabelling a page", [page] { page->OnLanguageChanged(); });
}

void MainViewModel::AddAccountAsync(const AccountPtr& account) {
    _accountListVM->AddAccountAsync(account);
}

void MainViewModel::UpdateAccountAsync(const AccountPtr& account) {
    _accountListVM->UpdateAccountAsync(account);
}

void MainViewModel::DeleteAccountAsync(AccountItemViewModel* item) {
    _accountListVM->DeleteAccountAsync(item);
}

void MainViewModel::NavigateTo(const QString& labelKey) {
    for (IPage* page : _pages) {
        // Compares the key and not the visible name, so "Lang.Nav.About" finds its page in any
        // language. An unknown key leaves the selection alone.
        if (page->Page().LabelKey == labelKey) {
            SelectPage(page);
            return;
        }
    }
}

void MainViewModel::NavigateToAccountList() {
    SelectPage(_accountListVM);
}

void MainViewModel::NavigateToBackup() {
    SelectPage(_backupVM);
}

void MainViewModel::NavigateToTimeSettings() {
    SelectPage(_timeSettingsVM);
}

void MainViewModel::RequestQrImport() {
    emit QrImportRequested();
}

void MainViewModel::ReloadAccountList() {
    _accountListVM->LoadAsync();
}

// The icon shows the theme the button switches to: the sun while dark, the moon while light.
void MainViewModel::SetThemeIcon(bool dark) {
    SetField(_themeIcon, dark ? SunIconData : MoonIconData, QStringLiteral("ThemeIcon"));
    SetField(_themeIconColor, dark ? DarkIconColor : LightIconColor,
             QStringLiteral("ThemeIconColor"));
}

void MainViewModel::SelectPage(const IPage* page) {
    // Compares IPage addresses; the position found is also that of the sidebar item. A page that
    // was never added changes nothing.
    const auto found = std::find(_pages.cbegin(), _pages.cend(), page);
    if (found != _pages.cend())
        SetSelectedNavigationItem(_navigationItems[found - _pages.cbegin()]);
}
