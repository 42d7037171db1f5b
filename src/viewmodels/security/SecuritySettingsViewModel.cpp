/*
 * Drives the security settings page: two lock switches, the master password, screenshot blocking
 * and clipboard clearing. InitializeAsync loads and corrects the stored values, and later edits go
 * through the setters, which store them and pass them to the services. A lock switch changes on
 * screen first and is put back by Revert if the password question or the background job does not
 * succeed. _isInternalUpdate tells such changes made by the code from the user's. Password work
 * runs as a dialog, then a job on _worker, then a closing step that updates the fields.
 */
#include "viewmodels/security/SecuritySettingsViewModel.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/ClipboardClearService.h"
#include "services/IAutoLockManager.h"
#include "services/IIdleTimeProvider.h"
#include "services/IMessageService.h"
#include "services/ISecurityService.h"
#include "services/MasterPasswordService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"

#include <QScopeGuard>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// A UI text with the fallback shown where the dictionary has none.
struct Text {
    // Converted as Latin-1, so keys must stay within that range.
    const char* Key;
    // UTF-8 text, as Get decodes it, so it may hold Chinese characters.
    const char* Fallback;
};

constexpr Text IdleUnsupported{"Lang.Security.IdleAutoLockUnsupported",
                               "当前平台不支持全局空闲检测"};
constexpr Text ScreenshotsBlocked{"Lang.Security.BlockScreenshotsHintSupported", ""};
constexpr Text ScreenshotsUnsupported{"Lang.Security.BlockScreenshotsHintUnsupported", ""};
constexpr Text ScreenshotsFailed{"Lang.Security.BlockScreenshotsHintFailedFormat", "Failed: {0}"};
constexpr Text SetFailed{"Lang.Security.SetPasswordFailed", "设置密码失败"};
// Shares its key with SetFailed and MigrationFailed, so the three read differently only where the
// fallback is shown.
constexpr Text NoSession{"Lang.Security.SetPasswordFailed", "无法获取会话密码"};
constexpr Text MigrationFailed{"Lang.Security.SetPasswordFailed", "数据迁移失败"};
constexpr Text RemoveFailed{"Lang.Security.RemovePasswordFailed", "移除密码失败"};
constexpr Text PasswordIncorrect{"Lang.Security.PasswordIncorrect", "密码错误"};
constexpr Text LockStillOn{"Lang.Security.CannotRemovePasswordWithLockEnabled",
                           "请先禁用所有锁定功能，再移除主密码"};
constexpr Text ConfirmTitle{"Lang.Security.ConfirmPasswordTitle", "确认密码"};
constexpr Text DisableAppLockPrompt{"Lang.Security.EnterPasswordToDisableLock",
                                    "请输入主密码以关闭应用锁定"};
// Same key as the prompt for the app lock; only the fallbacks tell the two locks apart.
constexpr Text DisableIdleLockPrompt{"Lang.Security.EnterPasswordToDisableLock",
                                     "请输入主密码以关闭空闲自动锁定"};

QString Get(const Text& text) {
    return UiText::GetOr(QLatin1String(text.Key), QString::fromUtf8(text.Fallback));
}

// The dictionary's text, or what the dialog already shows.
QString GetOr(const char* key, const QString& own) {
    return UiText::GetOr(QLatin1String(key), own);
}

} // namespace

// Nothing is read from the settings here; the fields get their stored values in InitializeAsync.
SecuritySettingsViewModel::SecuritySettingsViewModel(
    SettingsRepository& settingsRepository,
    IScreenshotProtectionService& screenshotProtectionService, ISecurityService& securityService,
    MasterPasswordService& masterPasswordService, IAutoLockManager& autoLockManager,
    IIdleTimeProvider& idleTimeProvider, IClipboardClearService& clipboardClearService,
    IMessageService& messageService, QObject* parent)
    : ViewModelBase(parent), _settingsRepository(settingsRepository),
      _screenshotProtectionService(screenshotProtectionService), _securityService(securityService),
      _masterPasswordService(masterPasswordService), _autoLockManager(autoLockManager),
      _idleTimeProvider(idleTimeProvider), _clipboardClearService(clipboardClearService),
      _messageService(messageService),
      _autoLockMinuteOptions(
          SecurityOptionListModel::Of<AutoLockMinuteOption>({1, 2, 5, 10, 15, 30}, this)),
      _clipboardClearDelayOptions(
          SecurityOptionListModel::Of<ClipboardClearDelayOption>({5, 10, 30, 60}, this)),
      _setMasterPasswordCommand(new RelayCommand(
          RelayCommand::Async, [this] { SetMasterPasswordAsync(); }, nullptr, this)),
      _removeMasterPasswordCommand(new RelayCommand(
          RelayCommand::Async, [this] { RemoveMasterPasswordAsync(); }, nullptr, this)) {
    connect(&_worker, &BackgroundRunner::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsBusy")); });
}

SecuritySettingsViewModel::~SecuritySettingsViewModel() = default;

// Call this before InitializeAsync: with a null window the stored screenshot blocking is not
// applied there. With null dialogs the lock switches that need a password turn back, and the
// master password commands do nothing.
void SecuritySettingsViewModel::SetMainWindow(QWindow* window, IDialogHost* dialogs) {
    _window = window;
    _dialogs = dialogs;
}

// Works on local copies first and publishes them only once they are corrected, so the view does
// not see a lock that cannot be on.
void SecuritySettingsViewModel::InitializeAsync() {
    bool appLock = _settingsRepository.Get(SettingKeys::AppLockEnabled);
    bool idleLock = _settingsRepository.Get(SettingKeys::IdleAutoLockEnabled);
    const int minutes = _settingsRepository.Get(SettingKeys::AutoLockMinutes);
    // Without idle detection the switch is stored as off, whatever it was, and the hint says why.
    if (!_idleTimeProvider.IsSupported()) {
        idleLock = false;
        WriteSettingUnobserved("Storing the idle auto-lock switch",
                               SettingKeys::IdleAutoLockEnabled, false);
        SetIdleAutoLockHint(Get(IdleUnsupported));
    } else {
        SetIdleAutoLockHint(QStringLiteral(""));
    }
    // Asked of the service, as the stored switches may claim a lock that has no master password
    // behind it.
    const bool hasMasterPassword = _securityService.HasMasterPasswordAsync();
    if (!hasMasterPassword) {
        // A lock without a master password would lock nothing away.
        if (appLock) {
            appLock = false;
            WriteSetting(SettingKeys::AppLockEnabled, false);
        }
        if (idleLock) {
            idleLock = false;
            WriteSetting(SettingKeys::IdleAutoLockEnabled, false);
        }
    }
    const bool blockScreenshots = _settingsRepository.Get(SettingKeys::BlockScreenshots);
    const bool clipboardClear = _settingsRepository.Get(SettingKeys::ClipboardClearEnabled);
    const int delay = _settingsRepository.Get(SettingKeys::ClipboardClearDelaySeconds);

    {
        // Change signals can make bindings write back through the setters. With the flag up those
        // return before storing anything or asking for a password.
        _isInternalUpdate = true;
        const auto lower = qScopeGuard([this] { _isInternalUpdate = false; });
        // The fields are assigned directly and announced even when unchanged, so the view reads
        // each one afresh.
        _appLockEnabled = appLock;
        RaisePropertyChanged(QStringLiteral("AppLockEnabled"));
        _idleAutoLockEnabled = idleLock;
        RaisePropertyChanged(QStringLiteral("IdleAutoLockEnabled"));
        _autoLockMinutes = minutes;
        RaisePropertyChanged(QStringLiteral("AutoLockMinutes"));
        _blockScreenshots = blockScreenshots;
        RaisePropertyChanged(QStringLiteral("BlockScreenshots"));
        _clipboardClearEnabled = clipboardClear;
        RaisePropertyChanged(QStringLiteral("ClipboardClearEnabled"));
        _clipboardClearDelaySeconds = delay;
        RaisePropertyChanged(QStringLiteral("ClipboardClearDelaySeconds"));
        _hasMasterPassword = hasMasterPassword;
        RaisePropertyChanged(QStringLiteral("HasMasterPassword"));
    }

    // The services get the corrected values. With both locks stored as on, 5 minutes and no master
    // password, this passes false, false and 5.
    _autoLockManager.UpdateConfiguration(appLock, idleLock, minutes);
    _clipboardClearService.SetIsEnabled(clipboardClear);
    _clipboardClearService.SetDelaySeconds(delay);
    // The stored switch stays as it is when protection cannot be had: the next start tries again.
    ApplyAsync(blockScreenshots, false);
}

// Hints are stored as finished text, so they are fetched again in the new language. The screenshot
// hint is rebuilt from the status that ApplyAsync kept.
void SecuritySettingsViewModel::OnLanguageChanged() {
    if (!_idleTimeProvider.IsSupported())
        SetIdleAutoLockHint(Get(IdleUnsupported));
    if (!_blockScreenshots)
        return;
    switch (_lastScreenshotStatus) {
    case ScreenshotProtectionApplyStatus::Applied:
        SetScreenshotBlockHint(Get(ScreenshotsBlocked));
        break;
    case ScreenshotProtectionApplyStatus::NotSupported:
        SetScreenshotBlockHint(Get(ScreenshotsUnsupported));
        break;
    case ScreenshotProtectionApplyStatus::Failed:
        // The error code is not kept.
        SetScreenshotBlockHint(QStringLiteral(""));
        break;
    }
}

// Switches and numbers

void SecuritySettingsViewModel::SetAppLockEnabled(bool value) {
    // SetField stands first so that the value changes and is announced during an internal update
    // too; only the consequences are skipped. An unchanged value ends here as well.
    if (!SetField(_appLockEnabled, value, QStringLiteral("AppLockEnabled")) || _isInternalUpdate)
        return;
    // The switch already shows the new value while the password is asked for. The steps behind
    // this call put it back when they do not go through.
    RunUserAction(&_messageService, "Switching the app lock",
                  [&] { OnLockToggledAsync(Lock::App, value); });
}

void SecuritySettingsViewModel::SetIdleAutoLockEnabled(bool value) {
    if (!SetField(_idleAutoLockEnabled, value, QStringLiteral("IdleAutoLockEnabled")) ||
        _isInternalUpdate)
        return;
    RunUserAction(&_messageService, "Switching the idle auto-lock",
                  [&] { OnLockToggledAsync(Lock::Idle, value); });
}

void SecuritySettingsViewModel::SetAutoLockMinutes(int value) {
    if (!SetField(_autoLockMinutes, value, QStringLiteral("AutoLockMinutes")) || _isInternalUpdate)
        return;
    // Takes effect at once without a password, with both locks passed on as they stand.
    WriteSettingUnobserved("Storing the auto-lock minutes", SettingKeys::AutoLockMinutes, value);
    _autoLockManager.UpdateConfiguration(_appLockEnabled, _idleAutoLockEnabled, value);
}

void SecuritySettingsViewModel::SetBlockScreenshots(bool value) {
    if (!SetField(_blockScreenshots, value, QStringLiteral("BlockScreenshots")) ||
        _isInternalUpdate)
        return;
    // The switch may turn itself off again within this call, when the protection cannot be
    // applied.
    RunUserAction(&_messageService, "Switching screenshot blocking",
                  [&] { PersistAndApplyAsync(value); });
}

void SecuritySettingsViewModel::SetClipboardClearEnabled(bool value) {
    if (!SetField(_clipboardClearEnabled, value, QStringLiteral("ClipboardClearEnabled")) ||
        _isInternalUpdate)
        return;
    RunUserAction(&_messageService, "Switching clipboard clearing",
                  [&] { OnClipboardClearToggledAsync(value); });
}

void SecuritySettingsViewModel::SetClipboardClearDelaySeconds(int value) {
    if (!SetField(_clipboardClearDelaySeconds, value,
                  QStringLiteral("ClipboardClearDelaySeconds")) ||
        _isInternalUpdate)
        return;
    WriteSettingUnobserved("Storing the clipboard-clearing delay",
                           SettingKeys::ClipboardClearDelaySeconds, value);
    // The delay is passed on even while clearing is off, so it is already right when clearing is
    // switched on.
    _clipboardClearService.SetDelaySeconds(value);
}

void SecuritySettingsViewModel::SetAppLockHint(const QString& value) {
    SetField(_appLockHint, value, QStringLiteral("AppLockHint"));
}

void SecuritySettingsViewModel::SetIdleAutoLockHint(const QString& value) {
    SetField(_idleAutoLockHint, value, QStringLiteral("IdleAutoLockHint"));
}

void SecuritySettingsViewModel::SetScreenshotBlockHint(const QString& value) {
    SetField(_screenshotBlockHint, value, QStringLiteral("ScreenshotBlockHint"));
}

void SecuritySettingsViewModel::SetMasterPasswordHint(const QString& value) {
    SetField(_masterPasswordHint, value, QStringLiteral("MasterPasswordHint"));
}

void SecuritySettingsViewModel::SetHasMasterPassword(bool value) {
    SetField(_hasMasterPassword, value, QStringLiteral("HasMasterPassword"));
}

// Changes a switch without the setter's consequences, while the view still hears of it. The flag
// is lowered to false and not to its earlier state, so this must not be called inside the block of
// InitializeAsync that holds it up.
void SecuritySettingsViewModel::SetQuietly(bool& field, bool value, const QString& name) {
    _isInternalUpdate = true;
    const auto lower = qScopeGuard([this] { _isInternalUpdate = false; });
    SetField(field, value, name);
}

// A failure goes to the caller, so the steps after the write do not run. WriteSettingUnobserved is
// for writes whose failure should not stop the caller.
void SecuritySettingsViewModel::WriteSetting(const Setting<bool>& setting, bool value) {
    _settingsRepository.Set(setting, value);
}

// T is deduced from the setting and from the value, so both must have the same type: an int
// setting takes no bool.
template <typename T>
void SecuritySettingsViewModel::WriteSettingUnobserved(const char* what, const Setting<T>& setting,
                                                       const T& value) {
    StartUnobserved(what, [&] { _settingsRepository.Set(setting, value); });
}

// Screenshot protection and clipboard clearing

void SecuritySettingsViewModel::PersistAndApplyAsync(bool enabled) {
    // Stored as wished first; ApplyAsync stores false over it when the protection is not applied.
    WriteSetting(SettingKeys::BlockScreenshots, enabled);
    ApplyAsync(enabled, true);
}

// With persist, a failed attempt is also stored as off. Without it, as at start, only the switch
// on screen turns off.
void SecuritySettingsViewModel::ApplyAsync(bool enabled, bool persist) {
    // Without a window there is nothing to protect: the hint is emptied, while the switch and the
    // kept status stay as they are.
    if (_window == nullptr) {
        SetScreenshotBlockHint(QStringLiteral(""));
        return;
    }
    const ScreenshotProtectionApplyResult result =
        _screenshotProtectionService.ApplyTo(_window, enabled);
    // Kept for OnLanguageChanged, which has no result to read.
    _lastScreenshotStatus = result.Status();
    // Switching off shows no hint, whatever the status says.
    if (!enabled) {
        SetScreenshotBlockHint(QStringLiteral(""));
        return;
    }
    if (result.Status() == ScreenshotProtectionApplyStatus::Applied) {
        SetScreenshotBlockHint(Get(ScreenshotsBlocked));
        return;
    }
    if (persist)
        WriteSetting(SettingKeys::BlockScreenshots, false);
    // Only a failure carries a code: with code 5 the fallback format gives "Failed: 5".
    const QString hint =
        result.Status() == ScreenshotProtectionApplyStatus::NotSupported
            ? Get(ScreenshotsUnsupported)
            : UiText::Format(Get(ScreenshotsFailed), {QString::number(result.Win32Error())});
    // A switch that cannot be honoured turns itself off.
    SetQuietly(_blockScreenshots, false, QStringLiteral("BlockScreenshots"));
    SetScreenshotBlockHint(hint);
}

void SecuritySettingsViewModel::OnClipboardClearToggledAsync(bool enabled) {
    // Stored first, so if the write throws the service keeps its former state.
    WriteSetting(SettingKeys::ClipboardClearEnabled, enabled);
    _clipboardClearService.SetIsEnabled(enabled);
}

// The lock switches

void SecuritySettingsViewModel::Revert(Lock lock, bool value) {
    // Done quietly, because going through the setter would count as a new toggle and could ask for
    // a password again.
    if (lock == Lock::App)
        SetQuietly(_appLockEnabled, value, QStringLiteral("AppLockEnabled"));
    else
        SetQuietly(_idleAutoLockEnabled, value, QStringLiteral("IdleAutoLockEnabled"));
}

void SecuritySettingsViewModel::SetLockHint(Lock lock, const QString& hint) {
    if (lock == Lock::App)
        SetAppLockHint(hint);
    else
        SetIdleAutoLockHint(hint);
}

// Decides between the two directions. The app lock's old hint goes at once, while the idle hint
// stays, as it may say that idle detection is unsupported.
void SecuritySettingsViewModel::OnLockToggledAsync(Lock lock, bool enabled) {
    if (lock == Lock::App) {
        SetAppLockHint(QStringLiteral(""));
    } else if (!_idleTimeProvider.IsSupported()) {
        // Without idle detection the switch ends up off for either direction, and nothing is
        // stored.
        Revert(lock, false);
        return;
    }
    // Tells whether this is the last lock. With both on, switching the app lock off finds the idle
    // lock still on, so last is false; with only the app lock on, last is true.
    const bool otherOn = lock == Lock::App ? _idleAutoLockEnabled : _appLockEnabled;
    if (enabled)
        SwitchLockOn(lock);
    else
        SwitchLockOff(lock, !otherOn);
}

// A lock needs a master password. If there is none, a new one is asked for and the secrets are
// moved to it; if there is one, only leftover secrets are moved. The lock is stored as on after
// that work has succeeded.
void SecuritySettingsViewModel::SwitchLockOn(Lock lock) {
    if (!_securityService.HasMasterPasswordAsync()) {
        if (_dialogs == nullptr) {
            Revert(lock, false);
            return;
        }
        AskForNewPassword("Switching a lock on", [this, lock](SharedSecret password) {
            // Null means the dialog was closed without confirming. Trimming only detects a blank
            // password; one with outer spaces is used as typed.
            if (password == nullptr || password->Text().trimmed().isEmpty()) {
                Revert(lock, false);
                return;
            }
            // The job shares ownership of the password, which therefore lives until the work is
            // done.
            RunJob(
                "Setting the master password",
                [this, password] {
                    _masterPasswordService.MoveSecretsToNewMasterPassword(password->Text());
                },
                [this, lock](std::exception_ptr failure) {
                    if (failure) {
                        Revert(lock, false);
                        SetLockHint(lock, Get(SetFailed));
                        return;
                    }
                    // Set before the lock is stored, since the master password exists from here on
                    // even if storing the lock fails.
                    SetHasMasterPassword(true);
                    FinishSwitching(lock, true);
                });
        });
        return;
    }
    // Carries the job's answer to the closing step, which runs after the work. It stays false when
    // the work throws, so the hint then speaks of a failed migration and not of a missing session.
    auto noSession = std::make_shared<bool>(false);
    RunJob(
        "Moving the secrets to the master password",
        [this, noSession] {
            *noSession = !_masterPasswordService.MoveLeftoverSecretsToMasterPassword();
        },
        [this, lock, noSession](std::exception_ptr failure) {
            if (*noSession || failure) {
                Revert(lock, false);
                SetLockHint(lock, Get(*noSession ? NoSession : MigrationFailed));
                return;
            }
            FinishSwitching(lock, true);
        });
}

// Needs the master password when there is one. Only switching off the last lock removes it as
// well, after moving the secrets off it.
void SecuritySettingsViewModel::SwitchLockOff(Lock lock, bool last) {
    // With no master password there is nothing to confirm, so the switch is simply stored.
    if (!_securityService.HasMasterPasswordAsync()) {
        FinishSwitching(lock, false);
        return;
    }
    if (_dialogs == nullptr) {
        Revert(lock, true);
        return;
    }
    AskForPassword(
        lock == Lock::App ? PasswordQuestion::DisableAppLock : PasswordQuestion::DisableIdleLock,
        last ? "Switching the last lock off" : "Switching a lock off",
        [this, lock, last](SharedSecret password) {
            // The dialog closes with a password only after its validator accepted it, so null
            // means the user gave up and the lock stays on.
            if (password == nullptr) {
                Revert(lock, true);
                return;
            }
            // With the other lock on, the secrets and the master password stay as they are.
            if (!last) {
                FinishSwitching(lock, false);
                return;
            }
            RunJob(
                "Removing the master password",
                [this, password] {
                    _masterPasswordService.MoveSecretsOffMasterPassword(password->Text());
                },
                [this, lock](std::exception_ptr failure) {
                    // On a failure the lock stays on in the settings too, as nothing has been
                    // stored yet.
                    if (failure) {
                        Revert(lock, true);
                        SetLockHint(lock, Get(RemoveFailed));
                        return;
                    }
                    SetHasMasterPassword(false);
                    FinishSwitching(lock, false);
                });
        });
}

// The shared last step of both directions: stores the switch, then tells the lock manager.
void SecuritySettingsViewModel::FinishSwitching(Lock lock, bool enabled) {
    WriteSetting(lock == Lock::App ? SettingKeys::AppLockEnabled : SettingKeys::IdleAutoLockEnabled,
                 enabled);
    // The switched lock is passed by argument and the other from its field. Switching the app lock
    // on with the idle lock off and 5 minutes passes true, false and 5.
    _autoLockManager.UpdateConfiguration(lock == Lock::App ? enabled : _appLockEnabled,
                                         lock == Lock::Idle ? enabled : _idleAutoLockEnabled,
                                         _autoLockMinutes);
}

// The master password

void SecuritySettingsViewModel::SetMasterPasswordAsync() {
    RunUserAction(&_messageService, "Setting the master password", [this] {
        SetMasterPasswordHint(QStringLiteral(""));
        // Only sets a first password: with one already there, or nowhere to show a dialog, the
        // command just empties the hint.
        if (_dialogs == nullptr || _hasMasterPassword)
            return;
        AskForNewPassword("Setting the master password", [this](SharedSecret password) {
            if (password == nullptr || password->Text().trimmed().isEmpty())
                return;
            // Unlike switching a lock on, this leaves both lock switches alone and calls
            // SetMasterPassword, not the call that moves secrets.
            RunJob(
                "Setting the master password",
                [this, password] { _masterPasswordService.SetMasterPassword(password->Text()); },
                [this](std::exception_ptr failure) {
                    if (failure) {
                        SetMasterPasswordHint(Get(SetFailed));
                        return;
                    }
                    SetHasMasterPassword(true);
                });
        });
    });
}

void SecuritySettingsViewModel::RemoveMasterPasswordAsync() {
    RunUserAction(&_messageService, "Removing the master password", [this] {
        SetMasterPasswordHint(QStringLiteral(""));
        if (!_hasMasterPassword || _dialogs == nullptr)
            return;
        // The master password must outlast the locks that ask for it, so both have to be off
        // first.
        if (_appLockEnabled || _idleAutoLockEnabled) {
            _messageService.ShowWarning(Get(LockStillOn));
            return;
        }
        AskForPassword(PasswordQuestion::RemoveMasterPassword, "Removing the master password",
                       [this](SharedSecret password) {
                           if (password == nullptr)
                               return;
                           // A refusal by the service is an answer and not an exception, so it
                           // travels beside the failure and picks a different hint.
                           auto incorrect = std::make_shared<bool>(false);
                           RunJob(
                               "Removing the master password",
                               [this, password, incorrect] {
                                   *incorrect = !_masterPasswordService.RemoveMasterPassword(
                                       password->Text());
                               },
                               [this, incorrect](std::exception_ptr failure) {
                                   if (*incorrect || failure) {
                                       SetMasterPasswordHint(
                                           Get(*incorrect ? PasswordIncorrect : RemoveFailed));
                                       return;
                                   }
                                   // Reached only when the service agreed and nothing failed, so
                                   // the page keeps showing a master password in all other cases.
                                   SetHasMasterPassword(false);
                               });
                       });
    });
}

// Dialogs and background work

void SecuritySettingsViewModel::AskForNewPassword(const char* what,
                                                  std::function<void(SharedSecret)> answered) {
    auto* dialog = new SetPasswordDialogViewModel();
    // The dialog may be deleted before its password is fetched. The weak pointer then yields null,
    // which the callers treat as closed without an answer.
    ShowPasswordDialog(
        QStringLiteral("security/SetPasswordDialog"), dialog, what,
        [guard = QPointer(dialog)] { return guard ? guard->TakePassword() : nullptr; },
        std::move(answered));
}

void SecuritySettingsViewModel::AskForPassword(PasswordQuestion question, const char* what,
                                               std::function<void(SharedSecret)> answered) {
    // The validator holds a reference to the service and runs on the dialog's own worker, so the
    // service must outlive the dialog.
    auto* dialog =
        new PasswordDialogViewModel([&security = _securityService](const QString& password) {
            return security.UnlockAsync(password);
        });
    // Replaces the dialog's default texts before it is shown.
    Configure(*dialog, question);
    ShowPasswordDialog(
        QStringLiteral("security/PasswordDialog"), dialog, what,
        [guard = QPointer(dialog)] { return guard ? guard->TakePassword() : nullptr; },
        std::move(answered));
}

void SecuritySettingsViewModel::ShowPasswordDialog(const QString& view, QObject* dialog,
                                                   const char* what,
                                                   std::function<SharedSecret()> takePassword,
                                                   std::function<void(SharedSecret)> answered) {
    // The close callback keeps what as a bare pointer, so callers must pass a string literal or
    // other text that lives as long.
    const bool shown = _dialogs->ShowDialog(
        view, dialog,
        [self = QPointer(this), what, takePassword = std::move(takePassword),
         answered = std::move(answered)](const QVariant& result) {
            // Only the confirm button sets a result; the frame's close button sets none.
            SharedSecret password = result.toBool() ? takePassword() : nullptr;
            // This object may be gone when the dialog closes. If it is still there, the answer
            // runs as a user action of its own, because the one that opened the dialog may have
            // ended long before.
            if (self != nullptr)
                RunUserAction(&self->_messageService, what, [&] { answered(std::move(password)); });
        });
    // The callback cannot be counted on for a dialog that was not shown, so the caller hears of it
    // by an exception, which reaches the surrounding RunUserAction.
    if (!shown)
        throw std::runtime_error("The password dialog could not be shown");
}

void SecuritySettingsViewModel::Configure(PasswordDialogViewModel& dialog,
                                          PasswordQuestion question) const {
    if (question == PasswordQuestion::RemoveMasterPassword) {
        // Falls back to the text already in the dialog, so a missing entry leaves the title as it
        // was.
        dialog.SetTitle(GetOr("Lang.Security.RemoveMasterPasswordTitle", dialog.Title()));
        dialog.SetPrompt(GetOr("Lang.Security.CurrentPasswordPrompt", dialog.Prompt()));
    } else {
        dialog.SetTitle(Get(ConfirmTitle));
        dialog.SetPrompt(Get(question == PasswordQuestion::DisableAppLock ? DisableAppLockPrompt
                                                                          : DisableIdleLockPrompt));
    }
    // All three questions share these buttons; the confirm text replaces the dialog's unlock
    // wording.
    dialog.SetCancelText(GetOr("Lang.Cancel", dialog.CancelText()));
    dialog.SetConfirmText(GetOr("Lang.Confirm", dialog.ConfirmText()));
}

// Runs work on the worker and then finished, which receives null on success and the exception
// otherwise. Work must therefore leave fields and hints alone and hand its findings to finished.
void SecuritySettingsViewModel::RunJob(const char* what, std::function<void()> work,
                                       std::function<void(std::exception_ptr)> finished) {
    _worker.Run(std::move(work), [this, what, finished = std::move(finished)](
                                     const BackgroundOutcome<void>& outcome) {
        // Logged here for every job, so the closing steps only need to show a hint and put
        // switches back.
        if (outcome.Failure)
            qCWarning(lcUnobserved).noquote() << what << "failed:" << FailureText(outcome.Failure);
        // The closing step writes settings and may throw itself, so it runs as a user action too.
        RunUserAction(&_messageService, what, [&] { finished(outcome.Failure); });
    });
}
