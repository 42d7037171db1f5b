#include "utils/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace SafeFile {

void WriteReplacing(const QString& path, const QByteArray& content, bool ownerOnly) {
    if (QFileInfo(path).isSymLink())
        throw std::runtime_error(QStringLiteral("Refusing to write '%1': it is a symbolic link")
                                     .arg(path)
                                     .toStdString());
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        (!ownerOnly || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) &&
        file.write(content) == content.size() && file.commit();
    if (!written)
        throw std::runtime_error(
            QStringLiteral("Cannot write '%1': %2").arg(path, file.errorString()).toStdString());
}

} // namespace SafeFile
