#pragma once

#include "services/IAppLockCoordinator.h"
#include "services/ISecurityService.h"
#include "utils/SecretText.h"

#include <QThreadPool>

#include <deque>
#include <memory>
#include <vector>

// The application's lock state over the secret store's session. IsLocked starts false whatever
// the session's state; nothing ties the two together at construction.
//
// Passwords are checked one at a time on a worker thread of the coordinator's own (bcrypt takes
// a while); the session is changed only there while a check runs, so a lock asked for meanwhile
// locks the session as soon as the check is done. Callers of EnsureUnlockedAsync queue at a gate:
// the first waits for the unlock, the others follow it one by one and find the store unlocked.
class AppLockCoordinator final : public IAppLockCoordinator {
    Q_OBJECT

public:
    explicit AppLockCoordinator(ISecurityService& securityService, QObject* parent = nullptr);
    // Waits for a password check still running.
    ~AppLockCoordinator() override;

    bool IsLocked() const override { return _isLocked; }
    // The reason is taken and not kept.
    void LockAsync(LockReason reason) override;
    void EnsureUnlockedAsync(std::function<void()> unlocked) override;
    void UnlockAsync(const QString& password, UnlockDone done) override;
    // Asks the running application to quit with exit code 0; nothing happens without one.
    void Shutdown();

private:
    // The one-shot signal of the next unlock; a successful unlock completes it exactly once.
    struct UnlockWaiter {
        bool Completed = false;
        std::vector<std::function<void()>> Continuations;
    };
    struct UnlockRequest {
        SharedSecret Password;
        UnlockDone Done;
    };

    void SetIsLocked(bool value);
    void LockSession();
    // The current waiter; a fresh one when there is none or it has completed.
    UnlockWaiter& PendingWaiter();
    void CompleteWaiter();
    void AdmitWaiting();
    void StartNextUnlock();
    void FinishUnlock(const UnlockRequest& request, bool unlocked, std::exception_ptr failure);
    // Unlocked, and no check is changing the session right now.
    bool StoreUnlocked() const;

    ISecurityService& _securityService;
    bool _gateHeld = false;
    std::deque<std::function<void()>> _atGate;
    std::shared_ptr<UnlockWaiter> _unlockWaiter;
    bool _isLocked = false;
    std::deque<UnlockRequest> _unlockRequests;
    bool _checkingPassword = false;
    bool _lockWhenChecked = false;
    QThreadPool _worker;
};
