/*
 * Writes accounts through the fixture's own services and reads them back by two routes. Under
 * decrypts the repository's rows directly, past the fixture's StorageService, while AfterRestart
 * builds new settings, security and storage objects that share only the database context, the
 * account repository and the log writer with the fixture. A secret that does not open comes back
 * as text in the result, so a test can compare plain lists.
 */
#include "support/StoredSecrets.h"

#include "support/RawSql.h"

namespace StoredSecrets {

void Add(StoreFixture& store, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        Account account;
        account.SetName(secret.left(4));
        account.SetSecret(secret);
        store.store.AddAccountAsync(account);
    }
}

void SetUpMasterPassword(StoreFixture& store, const QString& master) {
    store.store.RotateAccountSecretsAsync(QStringLiteral(""), master);
    store.security.SetMasterPasswordAsync(master);
}

QStringList Under(StoreFixture& store, const QString& password) {
    QStringList secrets;
    for (const AccountPtr& account : store.accounts.GetAllAsync()) {
        try {
            secrets.append(store.security.Decrypt(account->Secret(), password));
        } catch (...) {
            // The placeholder keeps one result per account, so positions still match the stored
            // order.
            secrets.append(QStringLiteral("?"));
        }
    }
    return secrets;
}

QString MasterPasswordAtNextStart(StoreFixture& store, const QString& master) {
    const QString hash = RawSql::Value(
        store.context,
        QStringLiteral("SELECT Value FROM Settings WHERE Key = 'MasterPasswordHash'"));
    // A hash of blanks alone counts as none and never reaches VerifyPassword.
    if (hash.trimmed().isEmpty())
        return QStringLiteral("");
    return store.security.VerifyPassword(master, hash) ? master : QStringLiteral("?");
}

QStringList AfterRestart(StoreFixture& store, const QString& master) {
    SettingsRepository settings(store.context);
    SecurityService security(settings, store.accounts);
    StorageService storage(store.context, store.accounts, settings, store.logWriter, security);
    if (security.HasMasterPasswordAsync()) {
        if (!security.UnlockAsync(master))
            return {QStringLiteral("the master password does not unlock")};
    } else {
        security.UnlockOnStartupAsync();
    }
    QStringList secrets;
    for (const AccountPtr& account : storage.GetAllAccountsAsync())
        secrets.append(account->Secret());
    return secrets;
}

} // namespace StoredSecrets
