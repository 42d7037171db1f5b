#pragma once

#include "models/BackupRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The JSON form of the backup records, envelope and payload alike: camelCase member names in
// declaration order, every member written (null where there is none), two-space indentation, and
// everything outside printable ASCII plus " & ' + < > ` written as \uXXXX escapes. Reading is
// strict: exact member names, 32-bit integers in plain notation, 36-character GUIDs; unknown
// members are skipped, missing ones keep their defaults (except the payload's accounts, categories
// and settings, which are then null), and a repeated one takes its last value.
// Stateless; safe from any thread.
namespace BackupJsonContext {

// A backup file is refused above this size, before it is read.
inline constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

QString Serialize(const BackupFile& file);
QString Serialize(const BackupData& data);

// Nothing for the JSON literal null; throws JsonError for text that is not JSON of the record.
std::optional<BackupFile> DeserializeBackupFile(const QString& json);
std::optional<BackupData> DeserializeBackupData(const QString& json);

// Strict UTF-8; a byte-order mark at the start is dropped. Throws std::runtime_error for bytes
// that are not UTF-8.
QString DecodeUtf8(const QByteArray& bytes);

// The text of the backup file at `path`: at most MaxFileBytes, strict UTF-8. Throws
// std::runtime_error when the file cannot be read, is no regular file (a pipe is refused, not
// waited on), is too large or is not UTF-8.
QString ReadFileText(const QString& path);

} // namespace BackupJsonContext
