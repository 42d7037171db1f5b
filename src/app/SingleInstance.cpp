#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(lcInstance, "tolvane.instance", QtWarningMsg)

namespace {

// How long a start waits for the running window's answer.
constexpr int AnswerMilliseconds = 1000;
// Between two tries while another program holds the folder.
constexpr unsigned long RetryMilliseconds = 100;
// A socket path must fit a Unix socket address (108 bytes with its end).
constexpr qsizetype MaxSocketPath = 100;
const QByteArray Reply = QByteArrayLiteral("raised\n");

// The socket lies in the data folder itself, so that every start on the folder finds it whatever
// its environment, and only the folder's owner reaches it. A folder too deep for a socket address
// gets a name made from its path in the runtime folder instead.
QString ServerNameOf(const QString& dataFolder) {
    const QString inFolder = QDir(dataFolder).filePath(SingleInstance::SocketFileName);
    if (QFile::encodeName(inFolder).size() <= MaxSocketPath)
        return inFolder;
    const QFileInfo folder(dataFolder);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                              : folder.canonicalFilePath();
    const QString name =
        QStringLiteral("tolvane-") +
        QString::fromLatin1(
            QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), _dataFolder(dataFolder) {
    if (dataFolder.isEmpty())
        return;
    _lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(LockFileName));
    // Never stale by age: only a lock whose program is gone is taken over.
    _lock->setStaleLockTime(0);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::Answer);
}

SingleInstance::Claim SingleInstance::ClaimForWindow(std::chrono::milliseconds wait) {
    if (!_dataFolder.isEmpty())
        _serverName = ServerNameOf(_dataFolder);
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (TryLock(std::chrono::milliseconds(0))) {
            Listen();
            return Claim::Taken;
        }
        if (AskRunningWindow())
            return Claim::Forwarded;
        if (deadline.hasExpired()) {
            qCInfo(lcInstance).noquote()
                << "Another program has the data folder, and no window of it answers";
            return Claim::Busy;
        }
        QThread::msleep(RetryMilliseconds);
    }
}

bool SingleInstance::ClaimForCommandLine(std::chrono::milliseconds wait) {
    return TryLock(wait);
}

bool SingleInstance::TryLock(std::chrono::milliseconds wait) {
    if (_lock == nullptr || _lock->tryLock(int(wait.count())))
        return true;
    if (_lock->error() == QLockFile::LockFailedError)
        return false;
    // A folder that takes no file cannot hold the store either; its start-up says so.
    qCWarning(lcInstance).noquote() << "The data folder cannot be locked:" << _lock->fileName();
    return true;
}

bool SingleInstance::AskRunningWindow() const {
    if (_serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(_serverName);
    if (!socket.waitForConnected(AnswerMilliseconds))
        return false;
    while (socket.bytesAvailable() < Reply.size() && socket.waitForReadyRead(AnswerMilliseconds)) {
    }
    const bool answered = socket.readAll().startsWith(Reply);
    if (answered)
        qCInfo(lcInstance).noquote()
            << "Another program has the data folder; its window was asked to come forward";
    return answered;
}

void SingleInstance::Listen() {
    if (_serverName.isEmpty())
        return;
    // A socket left by a program that died would refuse the name; holding the lock, this
    // program is the only one that may use it.
    QLocalServer::removeServer(_serverName);
    if (!_server.listen(_serverName))
        qCWarning(lcInstance).noquote()
            << "Later starts cannot reach this window:" << _server.errorString();
}

void SingleInstance::Answer() {
    while (QLocalSocket* caller = _server.nextPendingConnection()) {
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        caller->write(Reply);
        caller->disconnectFromServer();
        qCInfo(lcInstance) << "A later start asked for the window";
        emit ActivationRequested();
    }
}
