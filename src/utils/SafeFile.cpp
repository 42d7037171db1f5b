#include "utils/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeFile {

namespace {

// Writes all of `content`, chunk by chunk as the system takes it; false once a write fails.
bool WriteAll(QFileDevice& file, const QByteArray& content) {
    for (qint64 done = 0; done < content.size();) {
        const qint64 written = file.write(content.constData() + done, content.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

[[noreturn]] void FailWriting(const QString& path, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Cannot write '%1': %2").arg(path, reason).toStdString());
}

} // namespace

void WriteReplacing(const QString& path, const QByteArray& content, bool ownerOnly) {
    if (QFileInfo(path).isSymLink())
        throw std::runtime_error(QStringLiteral("Refusing to write '%1': it is a symbolic link")
                                     .arg(path)
                                     .toStdString());
    QSaveFile file(path);
    // Unbuffered: a buffered write only fails when the buffer is flushed on commit, and commit
    // does not look at that failure; it would put a short or empty file in place of the old one.
    // Until commit the old file is untouched; a failure before it drops the temporary file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) ||
        !WriteAll(file, content))
        FailWriting(path, file.errorString());
#ifdef Q_OS_UNIX
    // A file system that fills up or fails only on the way to the disk says so here; commit
    // syncs too, but goes on whatever the sync says. A file that cannot be synced at all is
    // taken as it is.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        FailWriting(path, qt_error_string(errno));
#endif
    if (!file.commit())
        FailWriting(path, file.errorString());
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes) {
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting, then checked on the open file: a pipe put in the file's place
    // after a check by name would block the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    if (file.size() > maxBytes)
        return std::nullopt;
    // One byte more than allowed tells a file that grew since its size was read.
    QByteArray content = file.read(maxBytes + 1);
    if (content.size() > maxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

} // namespace SafeFile
