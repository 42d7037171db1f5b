#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// One program at a time on a data folder, so that two never write the same store. A lock file
// in the folder is held while the program runs: it goes when the program ends, and a later
// start takes over one whose program has died (a crash, a kill). The program that holds it for
// its window listens on a local socket in the folder, through which a second start asks that
// window to come forward instead of opening the store again.
//
// UI thread only; the socket's requests arrive through the event loop. Nothing throws.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // What a start of the window found.
    enum class Claim {
        // The folder is this program's (or cannot be locked at all, which the store reports).
        Taken,
        // Another program's window has it and was asked to come forward.
        Forwarded,
        // Another program has it and no window of it answered.
        Busy
    };

    static inline const QString LockFileName = QStringLiteral("Tolvane.lock");
    // Where a later start asks for the window, beside the lock.
    static inline const QString SocketFileName = QStringLiteral("Tolvane.sock");

    // Over `dataFolder`; takes nothing yet. An empty folder (one that could not be made) locks
    // nothing: the store's own start-up then reports the folder.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);

    // For the window: takes the folder and answers later starts. While another program holds
    // it, asks that program's window to come forward, trying again until `wait` has passed
    // (a program about to end, or still starting, lets go or answers meanwhile).
    Claim ClaimForWindow(std::chrono::milliseconds wait);
    // For a command-line run: takes the folder, waiting up to `wait` for a holder to let go.
    // False when another program still holds it.
    bool ClaimForCommandLine(std::chrono::milliseconds wait);

signals:
    // A later start asked for the window.
    void ActivationRequested();

private:
    // Takes the lock; true also when the folder cannot be locked at all (logged).
    bool TryLock(std::chrono::milliseconds wait);
    // Asks the holder's window to come forward; true once it has answered.
    bool AskRunningWindow() const;
    void Listen();
    void Answer();

    QString _dataFolder;
    std::unique_ptr<QLockFile> _lock;
    // Worked out by the window's claim only: a command-line run needs none.
    QString _serverName;
    QLocalServer _server;
};
