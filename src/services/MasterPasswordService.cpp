#include "services/MasterPasswordService.h"

#include "services/ISecurityService.h"
#include "services/IStorageService.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMasterPassword, "tolvane.masterpassword", QtWarningMsg)

namespace {

// A step that puts back what a failed change left: its own failure is logged and goes no
// further, so the caller sees the failure that called for it.
template <typename Step> void Undo(const char* what, Step&& step) noexcept {
    try {
        step();
    } catch (const std::exception& error) {
        qCWarning(lcMasterPassword).noquote() << what << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcMasterPassword).noquote() << what << "failed: Unknown error";
    }
}

} // namespace

MasterPasswordService::MasterPasswordService(ISecurityService& securityService,
                                             IStorageService& storageService)
    : _securityService(securityService), _storageService(storageService) {}

void MasterPasswordService::SetMasterPassword(const QString& password) {
    try {
        _securityService.SetMasterPasswordAsync(password);
    } catch (...) {
        Undo("Clearing a master password that failed to be set",
             [this] { _securityService.ClearMasterPasswordAsync(); });
        throw;
    }
}

void MasterPasswordService::MoveSecretsToNewMasterPassword(const QString& password) {
    try {
        _storageService.RotateAccountSecretsAsync(QStringLiteral(""), password);
        _securityService.SetMasterPasswordAsync(password);
    } catch (...) {
        // A rotation may have been stored even when it reports a failure, so the secrets come
        // back to the empty password whatever failed, before the master password is cleared.
        Undo("Moving the secrets back to the empty password",
             [&] { _storageService.RotateAccountSecretsAsync(password, QStringLiteral("")); });
        Undo("Clearing a master password that failed to be set",
             [this] { _securityService.ClearMasterPasswordAsync(); });
        throw;
    }
}

bool MasterPasswordService::MoveLeftoverSecretsToMasterPassword() {
    const QString session = _securityService.GetSessionPassword();
    if (session.isEmpty())
        return false;
    // A secret already under the master password opens with the session's, which the rotation
    // tries next, so every secret ends under the master password.
    _storageService.RotateAccountSecretsAsync(QStringLiteral(""), session);
    return true;
}

void MasterPasswordService::MoveSecretsOffMasterPassword(const QString& password) {
    try {
        _storageService.RotateAccountSecretsAsync(password, QStringLiteral(""));
        _securityService.ClearMasterPasswordAsync();
    } catch (...) {
        // The master password is still set: the secrets return to it.
        Undo("Moving the secrets back to the master password",
             [&] { _storageService.RotateAccountSecretsAsync(QStringLiteral(""), password); });
        throw;
    }
}

bool MasterPasswordService::RemoveMasterPassword(const QString& password) {
    if (!_securityService.UnlockAsync(password))
        return false;
    MoveSecretsOffMasterPassword(password);
    return true;
}
