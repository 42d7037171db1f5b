#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace SafeFile {

// Replaces the file's content in one step, so a failed write leaves the old file whole.
// A symbolic link in its place is refused: saving would otherwise replace the file it
// points to. With ownerOnly the file is readable and writable by its owner alone (for
// files that carry secrets, even encrypted). Returns once the content is on the disk; throws
// std::runtime_error on any failure, a full disk or a file-size limit included, leaving the old
// file as it was and no temporary file behind. Any thread.
void WriteReplacing(const QString& path, const QByteArray& content, bool ownerOnly = false);

// The whole content of a regular file (a symbolic link counts as what it points to) of at most
// `maxBytes` bytes; nothing for a larger, missing or unreadable file or anything but a regular
// file (a device or a pipe would never end or never answer).
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace SafeFile
