#pragma once

#include <QString>
#include <QTemporaryDir>

// A tmpfs of a few KiB mounted on a temporary folder for as long as the object lives: a real
// file system that runs out of room, for the write paths that must notice. Mounting needs root
// (CAP_SYS_ADMIN); where it is refused, Failure() tells why, for the test to skip. Single thread.
class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 bytes = 64 * 1024);
    // Unmounts (lazily, should a file still be open) and removes the folder.
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Empty once mounted, otherwise why it is not.
    const QString& Failure() const { return _failure; }
    QString FilePath(const QString& name) const { return _dir.filePath(name); }
    // Takes every free block left with a filler file; false when the file system did not end
    // up full.
    bool Fill() const;

private:
    QTemporaryDir _dir;
    QString _failure;
};
