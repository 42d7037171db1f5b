#pragma once

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/ServiceProviderRepository.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/BackupService.h"
#include "services/CategoryService.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "services/NtpTimeProvider.h"
#include "services/OperationLogWriter.h"
#include "services/OtpService.h"
#include "services/SecurityService.h"
#include "services/ServiceProviderService.h"
#include "services/StorageService.h"
#include "services/TimeService.h"
#include "viewmodels/shell/MainViewModel.h"

#include <QObject>
#include <QString>

#include <memory>

// What the first-run probe found, and the choices the setup wizard starts with.
struct FirstRunProbe {
    bool IsFirstRun;
    QString InferredLanguage;
    QString InferredTheme;
};

// The composition root: builds the program's services in dependency order, the main view model
// last (which selects the dashboard and starts its loading) and hands it the services, and runs
// the start-up sequence once the main window is on screen.
class App : public QObject {
    Q_OBJECT

public:
    // Creates the data folder; throws when it cannot.
    explicit App(QObject* parent = nullptr);

    // A first run: no data folder, an empty one, or no database in it.
    static FirstRunProbe DetectFirstRun();
    // True when the "Language" or the "Theme" setting is missing or blank.
    static bool NeedsSetupAsync(const SettingsRepository& settings);

    // The start-up sequence: creates or migrates the database, preloads the settings, starts
    // the clock, seeds the built-in providers, runs the setup wizard or applies the stored
    // language and theme, unlocks the store with the empty password and, when that unlocks it,
    // loads the main view model. Ends with StartupFinished, or with StartupFailed naming the
    // cause of a failed step (the later steps do not run). Never throws.
    void InitializeAsync();
    // Before the window is built: the theme and language that the start-up sequence will apply
    // to an existing store that needs no wizard, so that the window is built in them and lays
    // out its texts once, in the right script. Reads only. A store that cannot be read is logged
    // and left to the sequence, which reports it.
    void ApplyStoredAppearanceBeforeShowing();

    MainViewModel& MainVM() { return *_mainViewModel; }
    IMessageService& MessageService() { return *_messageService; }
    IClipboardClearService& ClipboardClearService() { return *_clipboardClearService; }
    ISecurityService& SecurityService() { return *_securityService; }
    SettingsRepository& Settings() { return _settingsRepository; }

signals:
    void StartupFinished();
    void StartupFailed(const QString& cause);

private:
    void FinishSetup(const SetupChoice& choice);
    void ApplyStoredAppearance();
    void UnlockAndLoad();
    // Runs a step of the sequence; a failure is reported, not thrown.
    bool RunStep(const std::function<void()>& step);

    DatabaseContext _databaseContext;
    AccountRepository _accountRepository{_databaseContext};
    CategoryRepository _categoryRepository{_databaseContext};
    OperationLogRepository _operationLogRepository{_databaseContext};
    OperationLogWriter _operationLogWriter{_operationLogRepository};
    SettingsRepository _settingsRepository{_databaseContext};
    ServiceProviderRepository _serviceProviderRepository{_databaseContext};
    ServiceProviderService _serviceProviderService{_serviceProviderRepository, _operationLogWriter};
    std::unique_ptr<ISecurityService> _securityService;
    std::unique_ptr<IStorageService> _storageService;
    std::unique_ptr<IAccountService> _accountService;
    std::unique_ptr<ICategoryService> _categoryService;
    std::unique_ptr<INtpTimeProvider> _ntpTimeProvider;
    std::unique_ptr<ITimeService> _timeService;
    std::unique_ptr<IOtpService> _otpService;
    std::unique_ptr<IClipboardClearService> _clipboardClearService;
    std::unique_ptr<IMessageService> _messageService;
    // The backup page's; declared before the view models, so it outlives their work with it.
    std::unique_ptr<BackupService> _backupService;
    std::unique_ptr<MainViewModel> _mainViewModel;
};
