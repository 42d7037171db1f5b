#pragma once

#include <QByteArray>
#include <QString>

namespace SafeFile {

// Replaces the file's content in one step, so a failed write leaves the old file whole.
// A symbolic link in its place is refused: saving would otherwise replace the file it
// points to. With ownerOnly the file is readable and writable by its owner alone (for
// files that carry secrets, even encrypted). Throws std::runtime_error on failure.
void WriteReplacing(const QString& path, const QByteArray& content, bool ownerOnly = false);

} // namespace SafeFile
