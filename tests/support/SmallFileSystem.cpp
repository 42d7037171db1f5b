/*
 * Mounts a size-limited tmpfs over a temporary folder so that tests can run out of space; a failed
 * setup is kept as text.
 */
#include "support/SmallFileSystem.h"

#include <QFile>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(qint64 bytes) {
    if (!_dir.isValid()) {
        _failure = QStringLiteral("no temporary folder: ") + _dir.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        _failure = QStringLiteral("mounting a tmpfs needs root: ") + qt_error_string(errno);
}

SmallFileSystem::~SmallFileSystem() {
    // Only a successful mount is undone. The lazy detach works even while files are still open.
    if (_failure.isEmpty())
        ::umount2(QFile::encodeName(_dir.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::Fill() const {
    const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // tmpfs hands out whole pages: once a page-sized write finds no room, none is left.
    const std::array<char, 4096> page{};
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    // Taken before close, which may change errno. A write that stopped for another reason gives
    // false.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
