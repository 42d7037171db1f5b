#pragma once

#include <QString>

class ISecurityService;
class IStorageService;

// Sets and removes the master password together with the stored account secrets, so that every
// secret stays under the password a start will open it with.
//
// A secret is never left under a password nobody knows: when a step fails after secrets were
// moved, they are moved back to the password they had before, and only then is the master
// password cleared; a failure of that undo is logged (category tolvane.masterpassword, warning)
// and the first failure is the one thrown. Moving a secret derives its keys (PBKDF2 per secret,
// bcrypt for the master password): every operation blocks for it, so callers run it off the UI
// thread, one at a time, while nothing else uses the session or the account store.
class MasterPasswordService {
public:
    MasterPasswordService(ISecurityService& securityService, IStorageService& storageService);

    // The master password `password` without moving any secret (the store moves them when it
    // next reads them). Throws what setting it threw, after clearing what may have been set.
    void SetMasterPassword(const QString& password);
    // Every secret from the empty password to `password`, which becomes the master password.
    // Throws what failed, after the secrets went back to the empty password and the master
    // password was cleared.
    void MoveSecretsToNewMasterPassword(const QString& password);
    // Secrets still under the empty password to the master password the session holds. False,
    // changing nothing, when the session holds none (locked, or no master password). Throws
    // what failed; the secrets then stay where they were.
    bool MoveLeftoverSecretsToMasterPassword();
    // Every secret from the master password `password`, which the caller has checked, back to
    // the empty password, and the master password removed. Throws what failed, after the
    // secrets returned to `password`.
    void MoveSecretsOffMasterPassword(const QString& password);
    // As MoveSecretsOffMasterPassword after checking `password` (which unlocks the session with
    // it); false, changing nothing, when it is not the master password.
    bool RemoveMasterPassword(const QString& password);

private:
    ISecurityService& _securityService;
    IStorageService& _storageService;
};
