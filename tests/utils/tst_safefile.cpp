#include "support/SmallFileSystem.h"
#include "utils/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace {

// The process may write files of at most `bytes` for as long as the object lives; a write past
// it fails with "File too large" instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : _signal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        rlimit limit = _previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*_signal)(int);
    rlimit _previous{};
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// Replacing a file in one step when the disk refuses the new content.
class SafeFileTest : public QObject {
    Q_OBJECT

private slots:
    // A backup-sized file, smaller than a write buffer: a failure the buffer hid until commit
    // once left a short or empty file in place of the earlier one.
    void failedWriteKeepsTheEarlierFile_data() {
        QTest::addColumn<bool>("fullFileSystem");
        QTest::addColumn<int>("code");
        QTest::newRow("file-size limit") << false << EFBIG;
        QTest::newRow("full file system") << true << ENOSPC;
    }
    void failedWriteKeepsTheEarlierFile() {
        QFETCH(bool, fullFileSystem);
        QFETCH(int, code);
        QTemporaryDir plain;
        std::optional<SmallFileSystem> small;
        if (fullFileSystem) {
            small.emplace();
            if (!small->Failure().isEmpty())
                QSKIP(qPrintable(small->Failure()));
        }
        const QString path = small ? small->FilePath(QStringLiteral("data.tolvanebackup"))
                                   : plain.filePath(QStringLiteral("data.tolvanebackup"));
        const QByteArray earlier = QByteArray("the earlier backup\n").repeated(50);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }
        if (small)
            QVERIFY(small->Fill());
        const QStringList before =
            QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        QString failure;
        try {
            const FileSizeLimit limit(fullFileSystem ? RLIM_INFINITY : 4096);
            SafeFile::WriteReplacing(path, QByteArray(7000, 'x'), true);
        } catch (const std::runtime_error& e) {
            failure = QString::fromUtf8(e.what());
        }
        QCOMPARE(failure, QStringLiteral("Cannot write '%1': %2").arg(path, qt_error_string(code)));
        QCOMPARE(ReadAll(path), earlier);
        // No temporary file is left behind.
        QCOMPARE(
            QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
            before);
    }
};

QTEST_GUILESS_MAIN(SafeFileTest)
#include "tst_safefile.moc"
