#pragma once

#include "data/Setting.h"
#include "services/IScreenshotProtectionService.h"
#include "utils/SecretText.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/security/SecurityOptions.h"

#include <QPointer>
#include <QString>
#include <QWindow>

#include <exception>
#include <functional>

class IAutoLockManager;
class IClipboardClearService;
class IDialogHost;
class IIdleTimeProvider;
class IMessageService;
class ISecurityService;
class MasterPasswordService;
class PasswordDialogViewModel;
class SettingsRepository;

// The app-lock and privacy settings: the app lock, the idle auto-lock and its minutes, blocking
// screenshots of the main window, clearing a copied code after a delay, and the master password.
// Reads and writes them as settings, hands them to the services that act on them, and runs the
// master-password conversations through the password dialogs.
//
// Both locks need a master password. Switching the first lock on asks for a new one and has
// every stored secret moved from the empty password to it; switching the last lock off asks for
// it and has the secrets moved back and it removed; switching a lock off while the other stays on
// only asks. A switch that cannot be carried out returns to its former position and says why in
// its hint. Moving the secrets, and undoing a half-done move, is the master-password service's.
//
// The master-password service's work (bcrypt, re-encrypting the secrets) runs on a worker thread
// of the view model's own, one piece at a time, with IsBusy raised; meanwhile the security
// service, the account store and the settings are in use there, so the page keeps the user away
// from them (and from these settings) until IsBusy drops. Everything else runs on the UI thread.
// Failures of the settings store and of a dialog that cannot open are shown as error toasts;
// nothing is thrown.
class SecuritySettingsViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(bool AppLockEnabled READ AppLockEnabled WRITE SetAppLockEnabled NOTIFY
                   AppLockEnabledChanged)
    Q_PROPERTY(bool IdleAutoLockEnabled READ IdleAutoLockEnabled WRITE SetIdleAutoLockEnabled NOTIFY
                   IdleAutoLockEnabledChanged)
    Q_PROPERTY(int AutoLockMinutes READ AutoLockMinutes WRITE SetAutoLockMinutes NOTIFY
                   AutoLockMinutesChanged)
    Q_PROPERTY(bool BlockScreenshots READ BlockScreenshots WRITE SetBlockScreenshots NOTIFY
                   BlockScreenshotsChanged)
    Q_PROPERTY(bool ClipboardClearEnabled READ ClipboardClearEnabled WRITE SetClipboardClearEnabled
                   NOTIFY ClipboardClearEnabledChanged)
    Q_PROPERTY(int ClipboardClearDelaySeconds READ ClipboardClearDelaySeconds WRITE
                   SetClipboardClearDelaySeconds NOTIFY ClipboardClearDelaySecondsChanged)
    Q_PROPERTY(QString AppLockHint READ AppLockHint WRITE SetAppLockHint NOTIFY AppLockHintChanged)
    Q_PROPERTY(QString IdleAutoLockHint READ IdleAutoLockHint WRITE SetIdleAutoLockHint NOTIFY
                   IdleAutoLockHintChanged)
    Q_PROPERTY(QString ScreenshotBlockHint READ ScreenshotBlockHint WRITE SetScreenshotBlockHint
                   NOTIFY ScreenshotBlockHintChanged)
    Q_PROPERTY(QString MasterPasswordHint READ MasterPasswordHint WRITE SetMasterPasswordHint NOTIFY
                   MasterPasswordHintChanged)
    Q_PROPERTY(bool HasMasterPassword READ HasMasterPassword WRITE SetHasMasterPassword NOTIFY
                   HasMasterPasswordChanged)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(SecurityOptionListModel* AutoLockMinuteOptions READ AutoLockMinuteOptions CONSTANT)
    Q_PROPERTY(SecurityOptionListModel* ClipboardClearDelayOptions READ ClipboardClearDelayOptions
                   CONSTANT)
    Q_PROPERTY(RelayCommand* SetMasterPasswordCommand READ SetMasterPasswordCommand CONSTANT)
    Q_PROPERTY(RelayCommand* RemoveMasterPasswordCommand READ RemoveMasterPasswordCommand CONSTANT)

public:
    // Everything off, 5 minutes, 30 seconds, empty hints; reads nothing and calls no service.
    SecuritySettingsViewModel(SettingsRepository& settingsRepository,
                              IScreenshotProtectionService& screenshotProtectionService,
                              ISecurityService& securityService,
                              MasterPasswordService& masterPasswordService,
                              IAutoLockManager& autoLockManager,
                              IIdleTimeProvider& idleTimeProvider,
                              IClipboardClearService& clipboardClearService,
                              IMessageService& messageService, QObject* parent = nullptr);
    // Waits for work still running on the worker thread.
    ~SecuritySettingsViewModel() override;

    // The main window: the owner of the password dialogs and the window screenshot protection is
    // applied to. Without it (null) the lock switches return to their former position, the
    // master-password commands do nothing and screenshot protection is not applied.
    void SetMainWindow(QWindow* window, IDialogHost* dialogs);

    // Reads the settings, corrects those that cannot hold (a lock without a master password, the
    // idle auto-lock where idle time cannot be read, minutes and delays below 1), shows them and
    // hands them to the services. Throws when the settings store fails.
    void InitializeAsync();
    // The hints that follow the UI language; the app-lock and master-password hints keep theirs.
    void OnLanguageChanged();

    QString Title() const { return QStringLiteral("安全设置"); }
    bool AppLockEnabled() const { return _appLockEnabled; }
    void SetAppLockEnabled(bool value);
    bool IdleAutoLockEnabled() const { return _idleAutoLockEnabled; }
    void SetIdleAutoLockEnabled(bool value);
    int AutoLockMinutes() const { return _autoLockMinutes; }
    void SetAutoLockMinutes(int value);
    bool BlockScreenshots() const { return _blockScreenshots; }
    void SetBlockScreenshots(bool value);
    bool ClipboardClearEnabled() const { return _clipboardClearEnabled; }
    void SetClipboardClearEnabled(bool value);
    int ClipboardClearDelaySeconds() const { return _clipboardClearDelaySeconds; }
    void SetClipboardClearDelaySeconds(int value);
    const QString& AppLockHint() const { return _appLockHint; }
    void SetAppLockHint(const QString& value);
    const QString& IdleAutoLockHint() const { return _idleAutoLockHint; }
    void SetIdleAutoLockHint(const QString& value);
    const QString& ScreenshotBlockHint() const { return _screenshotBlockHint; }
    void SetScreenshotBlockHint(const QString& value);
    const QString& MasterPasswordHint() const { return _masterPasswordHint; }
    void SetMasterPasswordHint(const QString& value);
    bool HasMasterPassword() const { return _hasMasterPassword; }
    void SetHasMasterPassword(bool value);
    bool IsBusy() const { return _worker.IsBusy(); }
    SecurityOptionListModel* AutoLockMinuteOptions() const { return _autoLockMinuteOptions; }
    SecurityOptionListModel* ClipboardClearDelayOptions() const {
        return _clipboardClearDelayOptions;
    }
    RelayCommand* SetMasterPasswordCommand() const { return _setMasterPasswordCommand; }
    RelayCommand* RemoveMasterPasswordCommand() const { return _removeMasterPasswordCommand; }

signals:
    void AppLockEnabledChanged();
    void IdleAutoLockEnabledChanged();
    void AutoLockMinutesChanged();
    void BlockScreenshotsChanged();
    void ClipboardClearEnabledChanged();
    void ClipboardClearDelaySecondsChanged();
    void AppLockHintChanged();
    void IdleAutoLockHintChanged();
    void ScreenshotBlockHintChanged();
    void MasterPasswordHintChanged();
    void HasMasterPasswordChanged();
    void IsBusyChanged();

private:
    enum class Lock { App, Idle };

    // What the password dialog is asked for.
    enum class PasswordQuestion { DisableAppLock, DisableIdleLock, RemoveMasterPassword };

    void OnLockToggledAsync(Lock lock, bool enabled);
    void SwitchLockOn(Lock lock);
    // `last`: the other lock is off too, so the master password goes with this one.
    void SwitchLockOff(Lock lock, bool last);
    void FinishSwitching(Lock lock, bool enabled);
    void Revert(Lock lock, bool value);
    void SetLockHint(Lock lock, const QString& hint);

    void SetMasterPasswordAsync();
    void RemoveMasterPasswordAsync();

    void PersistAndApplyAsync(bool enabled);
    void ApplyAsync(bool enabled, bool persist);
    void OnClipboardClearToggledAsync(bool enabled);

    // Shows a password dialog; `answered` gets the password, or null when the dialog was
    // cancelled or closed, and a failure of it is shown as `what`. Throws when the dialog cannot
    // be shown.
    void AskForNewPassword(const char* what, std::function<void(SharedSecret)> answered);
    void AskForPassword(PasswordQuestion question, const char* what,
                        std::function<void(SharedSecret)> answered);
    void ShowPasswordDialog(const QString& view, QObject* dialog, const char* what,
                            std::function<SharedSecret()> takePassword,
                            std::function<void(SharedSecret)> answered);
    void Configure(PasswordDialogViewModel& dialog, PasswordQuestion question) const;

    // Runs `work` on the worker thread with IsBusy raised, then `finished` on the UI thread with
    // the failure of `work` (null when it succeeded); a failure of `finished` is shown as `what`.
    void RunJob(const char* what, std::function<void()> work,
                std::function<void(std::exception_ptr)> finished);

    // Stores without starting anything, announcing the change as the setter would.
    void SetQuietly(bool& field, bool value, const QString& name);
    void WriteSetting(const Setting<bool>& setting, bool value);
    template <typename T>
    void WriteSettingUnobserved(const char* what, const Setting<T>& setting, const T& value);

    SettingsRepository& _settingsRepository;
    IScreenshotProtectionService& _screenshotProtectionService;
    ISecurityService& _securityService;
    MasterPasswordService& _masterPasswordService;
    IAutoLockManager& _autoLockManager;
    IIdleTimeProvider& _idleTimeProvider;
    IClipboardClearService& _clipboardClearService;
    IMessageService& _messageService;
    QPointer<QWindow> _window;
    IDialogHost* _dialogs = nullptr;
    bool _isInternalUpdate = false;
    bool _blockScreenshots = false;
    bool _appLockEnabled = false;
    bool _idleAutoLockEnabled = false;
    int _autoLockMinutes = 5;
    QString _screenshotBlockHint = QStringLiteral("");
    QString _appLockHint = QStringLiteral("");
    QString _idleAutoLockHint = QStringLiteral("");
    QString _masterPasswordHint = QStringLiteral("");
    bool _clipboardClearEnabled = false;
    int _clipboardClearDelaySeconds = 30;
    ScreenshotProtectionApplyStatus _lastScreenshotStatus =
        ScreenshotProtectionApplyStatus::NotSupported;
    bool _hasMasterPassword = false;
    SecurityOptionListModel* _autoLockMinuteOptions;
    SecurityOptionListModel* _clipboardClearDelayOptions;
    RelayCommand* _setMasterPasswordCommand;
    RelayCommand* _removeMasterPasswordCommand;
    // Last, so that it goes first and waits for the work that uses the members above. One piece
    // of work at a time: the session must not change under two threads.
    BackgroundRunner _worker{BackgroundRunner::Order::OneAtATime};
};
