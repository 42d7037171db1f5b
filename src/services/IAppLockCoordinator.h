#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// Why the application is locked; callers say it, nothing acts on it yet.
enum class LockReason : int { Startup = 0, IdleTimeout = 1, Manual = 2 };

// The application's lock state on top of the secret store's session: locking, unlocking with the
// master password, and waiting until the user has unlocked. Used on the UI thread only;
// IsLockedChanged is emitted on it, synchronously, whenever IsLocked changes.
class IAppLockCoordinator : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Called once with whether the password opened the store, or with the failure (a null one
    // on success) when checking it failed.
    using UnlockDone = std::function<void(bool unlocked, std::exception_ptr failure)>;

    virtual bool IsLocked() const = 0;
    // Locks the store's session at once and marks the application locked.
    virtual void LockAsync(LockReason reason) = 0;
    // Calls `unlocked` once the store is unlocked: at once when it is, else after the next
    // successful UnlockAsync. Callers wait one after another, without a time limit.
    virtual void EnsureUnlockedAsync(std::function<void()> unlocked) = 0;
    // Checks the password off the UI thread; when it opens the store (or no master password is
    // set), marks the application unlocked and releases every waiter, then calls `done`.
    virtual void UnlockAsync(const QString& password, UnlockDone done) = 0;

signals:
    void IsLockedChanged();
};
