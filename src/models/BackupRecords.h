#pragma once

#include "models/DateTime.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// The records of a backup file: the envelope with its clear-text description, and the payload
// that travels encrypted inside it. Plain values; a list, map or record that a file gives as null
// is an empty optional, a null text a null QString.

struct BackupMetadata {
    int AccountCount = 0;
    int CategoryCount = 0;
    // Settings were asked for and at least one was written.
    bool HasSettings = false;
    // The log was asked for and at least one entry was written.
    bool HasLogs = false;
};

// The envelope: what the file says about itself, the encrypted payload and its signature.
struct BackupFile {
    QString Version = QStringLiteral("1.0");
    DateTime Timestamp = DateTime::UtcNow();
    QString AppVersion = QStringLiteral("1.0.0");
    std::optional<BackupMetadata> Metadata = BackupMetadata{};
    // "salt:nonce:ciphertext:tag", each in Base64.
    QString EncryptedData = QStringLiteral("");
    // Base64 of the HMAC-SHA256 of EncryptedData under the backup password.
    QString Signature = QStringLiteral("");
};

struct BackupAccount {
    QUuid Id;
    QString Name = QStringLiteral("");
    QString Issuer = QStringLiteral("");
    // The encrypted secret text as the store keeps it at rest.
    QString Secret = QStringLiteral("");
    // "TOTP" or "HOTP".
    QString Type = QStringLiteral("TOTP");
    int Digits = 6;
    int Period = 30;
    int Counter = 0;
    int SortOrder = 0;
    DateTime CreatedAt;
    DateTime UpdatedAt;
    // The name of the account's category; null for none.
    QString GroupName;
    QString Icon;
    bool IsFavorite = false;
};

struct BackupCategory {
    QUuid Id;
    QString Name = QStringLiteral("");
    QString Description = QStringLiteral("");
    int SortOrder = 0;
};

struct BackupOperationLog {
    QUuid Id;
    DateTime Timestamp;
    QString Operation = QStringLiteral("");
    QString Target;
    QString Details;
};

// Settings by key, keys compared exactly, in the order they were first given; giving a key again
// replaces its value in place.
class BackupSettings {
public:
    using Entry = QPair<QString, QString>;

    void Set(const QString& key, const QString& value);
    const QList<Entry>& Entries() const { return _entries; }
    qsizetype Count() const { return _entries.size(); }

private:
    QList<Entry> _entries;
    QHash<QString, qsizetype> _positions;
};

inline void BackupSettings::Set(const QString& key, const QString& value) {
    const auto found = _positions.constFind(key);
    if (found != _positions.cend()) {
        _entries[*found].second = value;
        return;
    }
    _positions.insert(key, _entries.size());
    _entries.append({key, value});
}

// The payload: what a restore writes back.
struct BackupData {
    std::optional<std::vector<BackupAccount>> Accounts = std::vector<BackupAccount>{};
    std::optional<std::vector<BackupCategory>> Categories = std::vector<BackupCategory>{};
    std::optional<BackupSettings> Settings = BackupSettings{};
    std::optional<std::vector<BackupOperationLog>> OperationLogs =
        std::vector<BackupOperationLog>{};
};
