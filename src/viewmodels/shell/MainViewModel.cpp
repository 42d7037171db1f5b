#include "viewmodels/shell/MainViewModel.h"

#include "data/SettingsRepository.h"
#include "services/BackupService.h"
#include "viewmodels/ContinueOn.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/ThemeGlyphs.h"
#include "viewmodels/shell/UiApplication.h"

#include <utility>

namespace {

// The sidebar glyphs: 24 by 24, filled even-odd.
// A clock face inside a counter-clockwise arrow.
constexpr const char16_t* DashboardGlyph =
    u"M4.4 12A8.6 8.6 0 1 1 6.92 18.08L8.19 16.81A6.8 6.8 0 1 0 6.2 12zM2.2 12L8.4 12L5.3 "
    u"15.6zM12.2 7.6H13.8V13H12.2zM13.8 11.4H16.6V13H13.8z";
// Four tiles.
constexpr const char16_t* AllAccountsGlyph =
    u"M4.6 3H9.4a1.6 1.6 0 0 1 1.6 1.6V9.4a1.6 1.6 0 0 1 -1.6 1.6H4.6a1.6 1.6 0 0 1 -1.6 "
    u"-1.6V4.6a1.6 1.6 0 0 1 1.6 -1.6zM14.6 3H19.4a1.6 1.6 0 0 1 1.6 1.6V9.4a1.6 1.6 0 0 1 -1.6 "
    u"1.6H14.6a1.6 1.6 0 0 1 -1.6 -1.6V4.6a1.6 1.6 0 0 1 1.6 -1.6zM4.6 13H9.4a1.6 1.6 0 0 1 1.6 "
    u"1.6V19.4a1.6 1.6 0 0 1 -1.6 1.6H4.6a1.6 1.6 0 0 1 -1.6 -1.6V14.6a1.6 1.6 0 0 1 1.6 "
    u"-1.6zM14.6 13H19.4a1.6 1.6 0 0 1 1.6 1.6V19.4a1.6 1.6 0 0 1 -1.6 1.6H14.6a1.6 1.6 0 0 1 "
    u"-1.6 -1.6V14.6a1.6 1.6 0 0 1 1.6 -1.6z";
// A bulleted list.
constexpr const char16_t* CategoryGlyph =
    u"M2.9 6 a1.6 1.6 0 1 0 3.2 0 a1.6 1.6 0 1 0 -3.2 0zM2.9 12 a1.6 1.6 0 1 0 3.2 0 a1.6 1.6 0 "
    u"1 0 -3.2 0zM2.9 18 a1.6 1.6 0 1 0 3.2 0 a1.6 1.6 0 1 0 -3.2 0zM9.5 5H20a1 1 0 0 1 1 1V6a1 1 "
    u"0 0 1 -1 1H9.5a1 1 0 0 1 -1 -1V6a1 1 0 0 1 1 -1zM9.5 11H20a1 1 0 0 1 1 1V12a1 1 0 0 1 -1 "
    u"1H9.5a1 1 0 0 1 -1 -1V12a1 1 0 0 1 1 -1zM9.5 17H20a1 1 0 0 1 1 1V18a1 1 0 0 1 -1 1H9.5a1 1 "
    u"0 0 1 -1 -1V18a1 1 0 0 1 1 -1z";
// Two buildings with windows.
constexpr const char16_t* ServiceProviderGlyph =
    u"M3.5 3H12a1 1 0 0 1 1 1V20a1 1 0 0 1 -1 1H3.5a1 1 0 0 1 -1 -1V4a1 1 0 0 1 1 -1zM5 "
    u"6H7V8H5zM8.5 6H10.5V8H8.5zM5 10H7V12H5zM8.5 10H10.5V12H8.5zM5 14H7V16H5zM8.5 "
    u"14H10.5V16H8.5zM6.5 17.5H9V21H6.5zM15.5 9H20.5a1 1 0 0 1 1 1V20a1 1 0 0 1 -1 1H15.5a1 1 0 "
    u"0 1 -1 -1V10a1 1 0 0 1 1 -1zM16.5 12H19.5V14H16.5zM16.5 16H19.5V18H16.5z";
// A document with lines and a folded corner.
constexpr const char16_t* LogsGlyph =
    u"M5 2L14.5 2L20 7.5L20 22L5 22zM7 4L13.5 4L13.5 9L18 9L18 20L7 20zM9.8 12H15.2a0.8 0.8 0 0 "
    u"1 0.8 0.8V12.8a0.8 0.8 0 0 1 -0.8 0.8H9.8a0.8 0.8 0 0 1 -0.8 -0.8V12.8a0.8 0.8 0 0 1 0.8 "
    u"-0.8zM9.8 15.6H13.2a0.8 0.8 0 0 1 0.8 0.8V16.4a0.8 0.8 0 0 1 -0.8 0.8H9.8a0.8 0.8 0 0 1 "
    u"-0.8 -0.8V16.4a0.8 0.8 0 0 1 0.8 -0.8z";
// A downward arrow above a bar.
constexpr const char16_t* BackupGlyph =
    u"M11 3H13V11.5H11zM6.5 11.5L17.5 11.5L12 17zM5 19H19a1 1 0 0 1 1 1V20a1 1 0 0 1 -1 1H5a1 1 "
    u"0 0 1 -1 -1V20a1 1 0 0 1 1 -1z";
// A clock face.
constexpr const char16_t* TimeSettingsGlyph =
    u"M2.5 12 a9.5 9.5 0 1 0 19 0 a9.5 9.5 0 1 0 -19 0zM4.3 12 a7.7 7.7 0 1 0 15.4 0 a7.7 7.7 0 "
    u"1 0 -15.4 0zM11.1 6.5H12.9V12.9H11.1zM12.9 11.1H16.8V12.9H12.9z";
// A circled letter i.
constexpr const char16_t* AboutGlyph =
    u"M2.5 12 a9.5 9.5 0 1 0 19 0 a9.5 9.5 0 1 0 -19 0zM4.3 12 a7.7 7.7 0 1 0 15.4 0 a7.7 7.7 0 "
    u"1 0 -15.4 0zM10.7 7.9 a1.3 1.3 0 1 0 2.6 0 a1.3 1.3 0 1 0 -2.6 0zM11.7 10.4H12.3a0.6 0.6 0 "
    u"0 1 0.6 0.6V16.4a0.6 0.6 0 0 1 -0.6 0.6H11.7a0.6 0.6 0 0 1 -0.6 -0.6V11a0.6 0.6 0 0 1 0.6 "
    u"-0.6z";

} // namespace

// The theme button shows the same glyphs as the wizard's theme cards.
const QString MainViewModel::SunIconData = QString::fromUtf16(ThemeGlyphs::Sun);
const QString MainViewModel::MoonIconData = QString::fromUtf16(ThemeGlyphs::Moon);

MainViewModel::MainViewModel(
    IAccountService& accountService, AccountRepository& accountRepository,
    CategoryRepository& categoryRepository, ICategoryService& categoryService,
    OperationLogRepository& operationLogRepository, OperationLogWriter& operationLogWriter,
    SettingsRepository& settingsRepository, ServiceProviderRepository& serviceProviderRepository,
    IOtpService& otpService, ISecurityService& securityService, INtpTimeProvider& ntpTimeProvider,
    IMessageService& messageService, QObject* parent)
    : ViewModelBase(parent), _settingsRepository(settingsRepository),
      _messageService(messageService), _themeIcon(MoonIconData), _themeIconColor(LightIconColor),
      _currentLanguage(QStringLiteral("zh-CN")) {
    _dashboardVM = new DashboardViewModel(accountService, accountRepository, categoryRepository,
                                          operationLogRepository, settingsRepository, this);
    _dashboardVM->SetNavigation(*this);
    _accountListVM = new AccountListViewModel(accountService, otpService, categoryRepository, this);
    _categoryListVM =
        new CategoryListViewModel(categoryService, *this, settingsRepository, messageService, this);
    _serviceProviderListVM =
        new ServiceProviderListViewModel(serviceProviderRepository, operationLogWriter,
                                         accountRepository, securityService, messageService, this);
    _operationLogVM = new OperationLogViewModel(operationLogRepository, settingsRepository, this);
    _backupService =
        std::make_unique<BackupService>(accountRepository, categoryRepository, settingsRepository,
                                        operationLogRepository, securityService);
    _backupVM = new BackupViewModel(*_backupService, operationLogWriter, accountRepository,
                                    categoryRepository, settingsRepository, this);
    // After a restore, in this order, each finished before the next.
    _backupVM->SetReloadOtherPages([this] {
        _dashboardVM->LoadAsync();
        return ContinueOn(this, _accountListVM->LoadAsync(), [this](QFuture<void> loaded) {
            loaded.waitForFinished();
            _categoryListVM->LoadAsync();
            _operationLogVM->LoadAsync();
        });
    });
    _timeSettingsVM =
        new TimeSettingsViewModel(settingsRepository, ntpTimeProvider, messageService, this);
    _aboutVM = new AboutViewModel(this);
    _settingsVM = new SettingsViewModel(this);

    // The sidebar in order; a language or theme change reaches the pages in this order too.
    AddPage({QStringLiteral("Lang.Nav.Dashboard"), QStringLiteral("仪表盘"),
             QString::fromUtf16(DashboardGlyph), _dashboardVM,
             [this] { _dashboardVM->LoadAsync(); },
             [this] {
                 StartUnobserved("Loading the backup reminder",
                                 [this] { _dashboardVM->LoadSecurityRemindersAsync(); });
                 StartUnobserved("Loading the recent activity",
                                 [this] { _dashboardVM->LoadRecentActivitiesAsync(); });
             },
             nullptr});
    AddPage({QStringLiteral("Lang.Nav.AllAccounts"), QStringLiteral("所有账号"),
             QString::fromUtf16(AllAccountsGlyph), _accountListVM,
             [this] {
                 ReportWhenFailed(_accountListVM->LoadAsync(), this, &_messageService,
                                  "Loading the accounts");
             },
             [this] { _accountListVM->OnLanguageChanged(); },
             [this] { _accountListVM->RefreshIconColors(); }});
    AddPage({QStringLiteral("Lang.Nav.Category"), QStringLiteral("分类管理"),
             QString::fromUtf16(CategoryGlyph), _categoryListVM,
             [this] { _categoryListVM->LoadAsync(); },
             [this] { _categoryListVM->OnLanguageChanged(); }, nullptr});
    AddPage({QStringLiteral("Lang.Nav.ServiceProvider"), QStringLiteral("服务商模板"),
             QString::fromUtf16(ServiceProviderGlyph), _serviceProviderListVM,
             [this] { _serviceProviderListVM->LoadAsync(); },
             [this] { _serviceProviderListVM->OnLanguageChanged(); },
             [this] { _serviceProviderListVM->RefreshIconColors(); }});
    AddPage({QStringLiteral("Lang.Nav.Logs"), QStringLiteral("操作日志"),
             QString::fromUtf16(LogsGlyph), _operationLogVM,
             [this] { _operationLogVM->LoadAsync(); },
             [this] {
                 _operationLogVM->RefreshPageSizeOptions();
                 _operationLogVM->UpdateDisplayedLogs();
             },
             nullptr});
    AddPage({QStringLiteral("Lang.Nav.Backup"), QStringLiteral("数据备份"),
             QString::fromUtf16(BackupGlyph), _backupVM, [this] { _backupVM->LoadDataAsync(); },
             [this] { _backupVM->OnLanguageChanged(); }, nullptr});
    AddPage({QStringLiteral("Lang.Nav.TimeSettings"), QStringLiteral("时间设置"),
             QString::fromUtf16(TimeSettingsGlyph), _timeSettingsVM,
             [this] { _timeSettingsVM->LoadSettingsAsync(); },
             [this] { _timeSettingsVM->OnLanguageChanged(); }, nullptr});
    AddPage({QStringLiteral("Lang.Nav.About"), QStringLiteral("关于"),
             QString::fromUtf16(AboutGlyph), _aboutVM, nullptr, nullptr, nullptr});

    // The dashboard is shown at once; before the store is opened (a first run) its load fails
    // and it loads again when the store is.
    _selectedNavigationItem = _pages.front().Item;
    StartBeforeStoreOpens("Loading the dashboard", [this] { _dashboardVM->LoadAsync(); });
}

MainViewModel::~MainViewModel() {
    // Before the backup service goes: the page waits for the work it still runs with it.
    delete std::exchange(_backupVM, nullptr);
}

NavigationItem* MainViewModel::AddPage(PageDefinition page) {
    auto* item = new NavigationItem(page.BuiltInLabel, page.Icon, page.ViewModel, this);
    _pages.push_back({std::move(page), item});
    _navigationItems.append(item);
    return item;
}

QList<QObject*> MainViewModel::NavigationItemObjects() const {
    return {_navigationItems.cbegin(), _navigationItems.cend()};
}

void MainViewModel::SetSelectedNavigationItem(NavigationItem* value) {
    if (!SetField(_selectedNavigationItem, value, QStringLiteral("SelectedNavigationItem")))
        return;
    RaisePropertyChanged(QStringLiteral("CurrentPage"));
    if (value == nullptr)
        return;
    for (const Page& page : _pages) {
        if (page.Item == value && page.Definition.Load) {
            RunUserAction(&_messageService, "Loading a page", page.Definition.Load);
            break;
        }
    }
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
    if (previous != nullptr)
        previous->deleteLater();
    return _setupWizard->Completion();
}

void MainViewModel::EndSetupWizard() {
    SetupWizardViewModel* wizard = _setupWizard;
    _setupWizard = nullptr;
    RaisePropertyChanged(QStringLiteral("SetupWizard"));
    RaisePropertyChanged(QStringLiteral("IsSetupWizardVisible"));
    RaisePropertyChanged(QStringLiteral("CurrentPage"));
    // The wizard's view may still be handling the click that finished it.
    if (wizard != nullptr)
        wizard->deleteLater();
}

void MainViewModel::LoadAsync() {
    InitializeSettingsAsync();
    _dashboardVM->LoadAsync();
    StartUnobserved("Loading the time settings", [this] { _timeSettingsVM->LoadSettingsAsync(); });
}

void MainViewModel::InitializeSettingsAsync() {
    const QString theme = _settingsRepository.GetValueAsync(QStringLiteral("Theme"));
    if (UiApplication::Instance() != nullptr) {
        const bool dark = theme == u"Dark";
        AppAppearance::ApplyTheme(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
        SetThemeIcon(dark);
    }
    const QString language = _settingsRepository.GetValueAsync(QStringLiteral("Language"));
    SetLanguage(language.isNull() ? QStringLiteral("zh-CN") : language);
}

void MainViewModel::ToggleTheme() {
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    const bool dark = app->RequestedThemeVariant() != UiApplication::ThemeVariant::Dark;
    app->SetRequestedThemeVariant(dark ? UiApplication::ThemeVariant::Dark
                                       : UiApplication::ThemeVariant::Light);
    SetThemeIcon(dark);
    for (const Page& page : _pages) {
        if (page.Definition.OnThemeChanged)
            StartUnobserved("Redrawing a page for the theme", page.Definition.OnThemeChanged);
    }
    StartUnobserved("Storing the theme", [&] {
        _settingsRepository.SetValueAsync(QStringLiteral("Theme"),
                                          dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    });
}

void MainViewModel::ChangeLanguage(const QString& language) {
    SetLanguage(language);
    StartUnobserved("Storing the language", [&] {
        _settingsRepository.SetValueAsync(QStringLiteral("Language"), language);
    });
}

void MainViewModel::SetLanguage(const QString& language) {
    _currentLanguage = language;
    AppAppearance::ApplyLanguage(language);
    // Every label first, then the pages, so a page that reads a label sees the new one.
    for (const Page& page : _pages)
        page.Item->SetName(UiText::Get(page.Definition.LabelKey));
    for (const Page& page : _pages) {
        if (page.Definition.OnLanguageChanged)
            StartUnobserved("Relabelling a page", page.Definition.OnLanguageChanged);
    }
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

void MainViewModel::SetThemeIcon(bool dark) {
    SetField(_themeIcon, dark ? SunIconData : MoonIconData, QStringLiteral("ThemeIcon"));
    SetField(_themeIconColor, dark ? DarkIconColor : LightIconColor,
             QStringLiteral("ThemeIconColor"));
}

void MainViewModel::SelectPage(const QObject* viewModel) {
    for (const Page& page : _pages) {
        if (page.Definition.ViewModel == viewModel) {
            SetSelectedNavigationItem(page.Item);
            return;
        }
    }
}
