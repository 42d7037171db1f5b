#pragma once

#include <QString>

// How stored operation-log entries read in the current UI language: the one translation of
// operation codes, targets and details that the log page and the dashboard's activity lines
// share. Every function is pure apart from reading the current language's texts; a text that no
// rule recognises is returned as stored, and a null text stays null where a rule says "absent".
namespace OperationLogText {

// The log page's rules. A text missing from the dictionary shows as its key.

// An operation code ("op.add_account") or one of its Chinese synonyms in the current language.
QString TranslateOperation(const QString& operation);
// Account targets "issuer / name" labelled, settings targets named, category renames and merges
// with an arrow.
QString TranslateTarget(const QString& operation, const QString& target);
// Settings, backup, account and category details in words.
QString TranslateDetails(const QString& operation, const QString& target, const QString& details);

// The parts of TranslateDetails, for their own tests.
QString TranslateSettingsDetails(const QString& details);
QString TranslateThemeValue(const QString& theme);
QString TranslateBackupDetails(const QString& details);
QString TranslateAccountDetails(const QString& details);

// The dashboard's rules: operation codes only (no synonyms), and only the settings targets
// translated. A text missing from the dictionary shows in English.
QString TranslateDashboardOperation(const QString& operation);
QString TranslateDashboardTarget(const QString& operation, const QString& target);

} // namespace OperationLogText
