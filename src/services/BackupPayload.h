#pragma once

#include "models/Account.h"
#include "models/Settings.h"

#include <QString>
#include <memory>
#include <optional>

// Content of a whole-store export: every account with its plain secret, and the settings
// snapshot. Either part may be absent in a file that was written elsewhere.
struct BackupPayload {
    std::optional<AccountList> Accounts = AccountList{};
    std::shared_ptr<::Settings> Settings = std::make_shared<::Settings>();

    QString ToJson() const;
    // Throws JsonError for a document that is not a payload; nullopt for the literal null.
    static std::optional<BackupPayload> FromJson(const QString& json);
};
