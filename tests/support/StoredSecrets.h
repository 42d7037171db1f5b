#pragma once

#include "support/StoreFixture.h"

#include <QString>
#include <QStringList>

// A store's secrets, planted and read beside the code under test: which password opens them, and
// what the next start of the program finds.
namespace StoredSecrets {

// One account a secret, named after the secret's first four letters.
void Add(StoreFixture& store, const QStringList& secrets);

// The master password, with every secret moved to it, as switching a lock on leaves it.
void SetUpMasterPassword(StoreFixture& store, const QString& master);

// The stored secrets opened with `password`, in stored order; "?" for one it does not open.
QStringList Under(StoreFixture& store, const QString& password);

// The master password the next start asks for, as the settings table holds its hash: "" for
// none, `master` when its hash matches, "?" for any other.
QString MasterPasswordAtNextStart(StoreFixture& store, const QString& master);

// The secrets as the next start reads them: a session of its own over the same database,
// unlocked with `master` when a master password is stored.
QStringList AfterRestart(StoreFixture& store, const QString& master);

} // namespace StoredSecrets
