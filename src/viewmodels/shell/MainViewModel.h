#pragma once

#include "models/Account.h"
#include "viewmodels/INavigation.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/accounts/AccountListViewModel.h"
#include "viewmodels/accounts/DashboardViewModel.h"
#include "viewmodels/backup/BackupViewModel.h"
#include "viewmodels/categories/CategoryListViewModel.h"
#include "viewmodels/logs/OperationLogViewModel.h"
#include "viewmodels/providers/ServiceProviderListViewModel.h"
#include "viewmodels/shell/AboutViewModel.h"
#include "viewmodels/shell/NavigationItem.h"
#include "viewmodels/shell/SettingsViewModel.h"
#include "viewmodels/shell/SetupWizardViewModel.h"
#include "viewmodels/time/TimeSettingsViewModel.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUrl>

#include <concepts>
#include <vector>

class AccountRepository;
class BackupService;
class CategoryRepository;
class IAccountService;
class ICategoryService;
class IDialogHost;
class IMessageService;
class INtpTimeProvider;
class IOtpService;
class ISecurityService;
class OperationLogRepository;
class ServiceProviderService;
class SettingsRepository;

// The main window's root view model: owns every page, offers one sidebar item per page whose
// selection decides the page shown, hosts the setup wizard in place of the pages, switches
// theme and language at run time, and hands account changes to the account list. Navigation,
// language and theme changes and the window's dialog host walk one ordered list of pages.
class MainViewModel : public ViewModelBase, public INavigation, public ICategoryPageHost {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> NavigationItems READ NavigationItemObjects CONSTANT)
    Q_PROPERTY(NavigationItem* SelectedNavigationItem READ SelectedNavigationItem WRITE
                   SetSelectedNavigationItem NOTIFY SelectedNavigationItemChanged)
    Q_PROPERTY(QObject* CurrentPage READ CurrentPage NOTIFY CurrentPageChanged)
    Q_PROPERTY(SetupWizardViewModel* SetupWizard READ SetupWizard NOTIFY SetupWizardChanged)
    Q_PROPERTY(
        bool IsSetupWizardVisible READ IsSetupWizardVisible NOTIFY IsSetupWizardVisibleChanged)
    Q_PROPERTY(bool IsSidebarExpanded READ IsSidebarExpanded NOTIFY IsSidebarExpandedChanged)
    Q_PROPERTY(QString ThemeIcon READ ThemeIcon NOTIFY ThemeIconChanged)
    // "#666666" (light) or "#FFFFFF" (dark), with ThemeIcon; the window draws the button in
    // Theme's colour of the same values.
    Q_PROPERTY(QString ThemeIconColor READ ThemeIconColor NOTIFY ThemeIconColorChanged)
    Q_PROPERTY(DashboardViewModel* DashboardVM READ DashboardVM CONSTANT)
    Q_PROPERTY(AccountListViewModel* AccountListVM READ AccountListVM CONSTANT)
    Q_PROPERTY(CategoryListViewModel* CategoryListVM READ CategoryListVM CONSTANT)
    Q_PROPERTY(
        ServiceProviderListViewModel* ServiceProviderListVM READ ServiceProviderListVM CONSTANT)
    Q_PROPERTY(OperationLogViewModel* OperationLogVM READ OperationLogVM CONSTANT)
    Q_PROPERTY(BackupViewModel* BackupVM READ BackupVM CONSTANT)
    Q_PROPERTY(TimeSettingsViewModel* TimeSettingsVM READ TimeSettingsVM CONSTANT)
    Q_PROPERTY(AboutViewModel* AboutVM READ AboutVM CONSTANT)
    Q_PROPERTY(SettingsViewModel* SettingsVM READ SettingsVM CONSTANT)

public:
    static const QString SunIconData;
    static const QString MoonIconData;
    static inline const QString LightIconColor = QStringLiteral("#666666");
    static inline const QString DarkIconColor = QStringLiteral("#FFFFFF");

    // Creates the pages and the navigation items and selects the dashboard, which starts its
    // loading. Failures of the loads a user starts are shown through `messageService`. The
    // services must outlive the view model.
    MainViewModel(IAccountService& accountService, AccountRepository& accountRepository,
                  CategoryRepository& categoryRepository, ICategoryService& categoryService,
                  OperationLogRepository& operationLogRepository,
                  SettingsRepository& settingsRepository,
                  ServiceProviderService& serviceProviderService, IOtpService& otpService,
                  ISecurityService& securityService, BackupService& backupService,
                  INtpTimeProvider& ntpTimeProvider, IMessageService& messageService,
                  QObject* parent = nullptr);

    // Appends the page, which is its own view model, to the list and its entry, with the built-in
    // label, to the sidebar; returns the entry. A page added after SetDialogHost gets the host at
    // once. The page must outlive this view model.
    template <std::derived_from<IPage> Page> NavigationItem* AddPage(Page& page) {
        static_assert(std::derived_from<Page, QObject>, "a page is its own view model");
        return AddPage(page, page);
    }
    // The pages in sidebar order, the same order as NavigationItems.
    const std::vector<IPage*>& Pages() const { return _pages; }
    // Hands every page, and every page added later, the window's dialog host.
    void SetDialogHost(IDialogHost& host);
    // The view of `page` when it is one of Pages(), else an empty URL (the wizard, none).
    Q_INVOKABLE QUrl PageView(QObject* page) const;

    const QList<NavigationItem*>& NavigationItems() const { return _navigationItems; }
    QList<QObject*> NavigationItemObjects() const;
    NavigationItem* SelectedNavigationItem() const { return _selectedNavigationItem; }
    // Selecting another item shows its page and starts that page's load; a failure of the load
    // is logged and shown to the user as an error toast.
    void SetSelectedNavigationItem(NavigationItem* value);
    // The wizard while it runs, else the selected item's page, else none.
    QObject* CurrentPage() const;
    SetupWizardViewModel* SetupWizard() const { return _setupWizard; }
    bool IsSetupWizardVisible() const { return _setupWizard != nullptr; }
    bool IsSidebarExpanded() const { return _isSidebarExpanded; }
    const QString& ThemeIcon() const { return _themeIcon; }
    const QString& ThemeIconColor() const { return _themeIconColor; }
    // The code last given to SetLanguage.
    const QString& CurrentLanguage() const { return _currentLanguage; }

    DashboardViewModel* DashboardVM() const { return _dashboardVM; }
    AccountListViewModel* AccountListVM() const { return _accountListVM; }
    CategoryListViewModel* CategoryListVM() const { return _categoryListVM; }
    ServiceProviderListViewModel* ServiceProviderListVM() const { return _serviceProviderListVM; }
    OperationLogViewModel* OperationLogVM() const { return _operationLogVM; }
    BackupViewModel* BackupVM() const { return _backupVM; }
    TimeSettingsViewModel* TimeSettingsVM() const { return _timeSettingsVM; }
    AboutViewModel* AboutVM() const { return _aboutVM; }
    SettingsViewModel* SettingsVM() const { return _settingsVM; }

    Q_INVOKABLE void ToggleSidebar();
    // Shows the wizard in place of the pages; finishes with what the user chose. The wizard
    // stays shown until EndSetupWizard.
    QFuture<SetupChoice> StartSetupWizardAsync(const QString& defaultLanguage,
                                               const QString& defaultTheme);
    void EndSetupWizard();
    // Stored theme and language, then the dashboard; errors reach the caller.
    void LoadAsync();
    void InitializeSettingsAsync();
    // Switches between light and dark and stores the choice, unobserved.
    Q_INVOKABLE void ToggleTheme();
    // Applies the language and stores it, unobserved.
    Q_INVOKABLE void ChangeLanguage(const QString& language);
    // Applies the language to the UI texts, the sidebar and every page, without storing it.
    void SetLanguage(const QString& language);

    // Hand the account to the account list; its errors reach the caller.
    void AddAccountAsync(const AccountPtr& account);
    void UpdateAccountAsync(const AccountPtr& account);
    void DeleteAccountAsync(AccountItemViewModel* item);

    void NavigateTo(const QString& labelKey) override;
    Q_INVOKABLE void NavigateToAccountList();
    Q_INVOKABLE void NavigateToBackup();
    Q_INVOKABLE void NavigateToTimeSettings();
    // Asks the window to open the QR import.
    Q_INVOKABLE void RequestQrImport() override;
    // The category page changed accounts.
    void ReloadAccountList() override;

signals:
    void SelectedNavigationItemChanged();
    void CurrentPageChanged();
    void SetupWizardChanged();
    void IsSetupWizardVisibleChanged();
    void IsSidebarExpandedChanged();
    void ThemeIconChanged();
    void ThemeIconColorChanged();
    void QrImportRequested();

private:
    NavigationItem* AddPage(IPage& page, QObject& viewModel);
    void SetThemeIcon(bool dark);
    void SelectPage(const IPage* page);

    SettingsRepository& _settingsRepository;
    IMessageService& _messageService;
    DashboardViewModel* _dashboardVM;
    AccountListViewModel* _accountListVM;
    CategoryListViewModel* _categoryListVM;
    ServiceProviderListViewModel* _serviceProviderListVM;
    OperationLogViewModel* _operationLogVM;
    BackupViewModel* _backupVM;
    TimeSettingsViewModel* _timeSettingsVM;
    AboutViewModel* _aboutVM;
    SettingsViewModel* _settingsVM;
    // Parallel lists: the item at an index shows the page at that index.
    std::vector<IPage*> _pages;
    QList<NavigationItem*> _navigationItems;
    IDialogHost* _dialogHost = nullptr;
    QString _themeIcon;
    QString _themeIconColor;
    bool _isSidebarExpanded = true;
    NavigationItem* _selectedNavigationItem = nullptr;
    SetupWizardViewModel* _setupWizard = nullptr;
    QString _currentLanguage;
};
