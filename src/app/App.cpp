/*
 * Builds the program's services and main view model and runs the start-up sequence.
 * InitializeAsync prepares the store, then either applies the stored language and theme or waits
 * for the setup wizard; both ways end in UnlockAndLoad. These steps go through RunStep, which
 * turns an exception into StartupFailed and stops the sequence there.
 * ApplyStoredAppearanceBeforeShowing stands outside it: it only logs a failure, because the
 * sequence applies the same settings later.
 */
#include "app/App.h"

#include "data/SettingKeys.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/shell/AppAppearance.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// The stored text, null when there is none: start-up asks what was chosen, not what a page falls
// back to.
QString StoredText(const SettingsRepository& settings, const Setting<QString>& setting) {
    return settings.Find(setting).value_or(QString());
}

} // namespace

// The services take references to one another, and members are initialised in the order the class
// declares them, not the order written here. So _securityService must be declared before
// _storageService, that before _accountService, and _mainViewModel after every service it is
// given; destruction then runs the other way round.
App::App(QObject* parent)
    : QObject(parent), _securityService(std::make_unique<::SecurityService>(_settingsRepository,
                                                                            _accountRepository)),
      _storageService(std::make_unique<StorageService>(_databaseContext, _accountRepository,
                                                       _settingsRepository, _operationLogWriter,
                                                       *_securityService)),
      _accountService(std::make_unique<AccountService>(*_storageService)),
      _categoryService(std::make_unique<CategoryService>(_categoryRepository, _accountRepository,
                                                         *_accountService, *_securityService,
                                                         _operationLogWriter)),
      _ntpTimeProvider(std::make_unique<NtpTimeProvider>()),
      _timeService(std::make_unique<TimeService>(_settingsRepository, *_ntpTimeProvider)),
      _otpService(std::make_unique<OtpService>(*_timeService)),
      _clipboardClearService(std::make_unique<::ClipboardClearService>()),
      _messageService(std::make_unique<::MessageService>()),
      _backupService(std::make_unique<BackupService>(_accountRepository, _categoryRepository,
                                                     _settingsRepository, _operationLogRepository,
                                                     *_securityService)),
      _mainViewModel(std::make_unique<MainViewModel>(
          *_accountService, _accountRepository, _categoryRepository, *_categoryService,
          _operationLogRepository, _settingsRepository, _serviceProviderService, *_otpService,
          *_securityService, *_backupService, *_ntpTimeProvider, *_messageService)) {}

FirstRunProbe App::DetectFirstRun() {
    const QString base = DatabaseContext::LocalApplicationDataFolder();
    // With no base folder the bare folder name is used, which resolves against the working
    // directory.
    const QString folder = base.isEmpty() ? DatabaseContext::DataFolderName
                                          : QDir(base).filePath(DatabaseContext::DataFolderName);
    const QFileInfo folderInfo(folder);
    const bool folderMissing = !folderInfo.isDir();
    const bool databaseMissing =
        !QFileInfo::exists(QDir(folder).filePath(DatabaseContext::DatabaseFileName));
    const bool folderEmpty = !folderMissing && QDir(folder)
                                                   .entryList(QDir::AllEntries | QDir::Hidden |
                                                              QDir::System | QDir::NoDotAndDotDot)
                                                   .isEmpty();
    // The language and theme are fixed starting values for the wizard, not read from the system.
    return {databaseMissing || folderMissing || folderEmpty, QStringLiteral("en-US"),
            QStringLiteral("Light")};
}

// Both choices must be stored: a language without a theme still needs the wizard, and a value of
// blanks counts as missing.
bool App::NeedsSetupAsync(const SettingsRepository& settings) {
    return StoredText(settings, SettingKeys::Language).trimmed().isEmpty() ||
           StoredText(settings, SettingKeys::Theme).trimmed().isEmpty();
}

void App::InitializeAsync() {
    bool needsSetup = false;
    FirstRunProbe probe{};
    const bool prepared = RunStep([&] {
        // The probe has to look at the disk before the storage step below changes what is there.
        probe = DetectFirstRun();
        _storageService->InitializeAsync();
        // The backup page read its counts before the tables existed on a first run.
        StartUnobserved("Loading the backup page",
                        [this] { _mainViewModel->BackupVM()->LoadDataAsync(); });
        _settingsRepository.PreloadAsync();
        _timeService->InitializeAsync();
        StartUnobserved("Adding the built-in service providers",
                        [this] { _serviceProviderRepository.InitializeBuiltInProvidersAsync(); });
        // The database file can exist already on a first run, since building the view models
        // creates it, so the probe alone could answer false; the stored settings then decide.
        needsSetup = probe.IsFirstRun || NeedsSetupAsync(_settingsRepository);
    });
    if (!prepared)
        return;

    if (!needsSetup) {
        if (RunStep([this] { ApplyStoredAppearance(); }))
            UnlockAndLoad();
        return;
    }
    // The user works in the wizard meanwhile; the sequence goes on when it is finished.
    _mainViewModel->StartSetupWizardAsync(probe.InferredLanguage, probe.InferredTheme)
        .then(this, [this](const SetupChoice& choice) {
            // RunStep calls the step before it returns, so holding choice by reference is enough.
            if (RunStep([&] { FinishSetup(choice); }))
                UnlockAndLoad();
        });
}

void App::ApplyStoredAppearanceBeforeShowing() {
    // Building the view models opened (and so created) the file: an empty one is no store yet.
    if (QFileInfo(_databaseContext.DatabasePath()).size() == 0)
        return;
    try {
        // Without a complete stored choice nothing is applied here, not even the one value that
        // may be present.
        if (NeedsSetupAsync(_settingsRepository))
            return;
        // The sequence applies them, and the main view model applies them with its labels once
        // the empty password unlocks the store: when no master password is stored.
        if (_securityService->HasMasterPasswordAsync())
            ApplyStoredAppearance();
        else
            _mainViewModel->InitializeSettingsAsync();
    } catch (const std::exception& error) {
        qWarning().noquote() << "The stored language and theme wait for the start-up:"
                             << error.what();
    }
}

void App::FinishSetup(const SetupChoice& choice) {
    _mainViewModel->EndSetupWizard();
    // Both choices are written before either is applied, so a write that throws leaves the
    // appearance as it was. If only the language got stored and there was no theme,
    // NeedsSetupAsync asks for the wizard again at the next start.
    _settingsRepository.Set(SettingKeys::Language, choice.Language);
    _settingsRepository.Set(SettingKeys::Theme, choice.Theme);
    AppAppearance::ApplyLanguage(choice.Language);
    AppAppearance::ApplyTheme(choice.Theme);
}

void App::ApplyStoredAppearance() {
    const QString language = StoredText(_settingsRepository, SettingKeys::Language);
    // Trimming serves the test alone; the text is passed on as stored. A blank value leaves the
    // current language in place, and the theme below is treated separately in the same way.
    if (!language.trimmed().isEmpty())
        AppAppearance::ApplyLanguage(language);
    const QString theme = StoredText(_settingsRepository, SettingKeys::Theme);
    if (!theme.trimmed().isEmpty())
        AppAppearance::ApplyTheme(theme);
}

void App::UnlockAndLoad() {
    // True means that nothing was thrown, not that the store is open: with the store still locked
    // LoadAsync is skipped and StartupFinished is emitted all the same.
    const bool loaded = RunStep([this] {
        // With a master password stored this leaves the store locked; nothing asks for it.
        _securityService->UnlockAsync(QStringLiteral(""));
        if (_securityService->IsUnlocked())
            _mainViewModel->LoadAsync();
    });
    if (loaded)
        emit StartupFinished();
}

// Returns false only after StartupFailed has been emitted, so callers just stop and need not
// report the error again.
bool App::RunStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        emit StartupFailed(QString::fromUtf8(error.what()));
    } catch (...) {
        emit StartupFailed(QStringLiteral("Unknown error"));
    }
    return false;
}
