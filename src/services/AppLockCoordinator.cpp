/*
 * Runs password checks one after another and resumes the callers that wait for the store to open.
 * UnlockAsync queues a request, StartNextUnlock hands the front one to the worker, and
 * FinishUnlock updates the state, completes the waiter and starts the next. The flags and queues
 * have no mutex, so the public methods must be called from one thread.
 */
#include "services/AppLockCoordinator.h"

#include "utils/BackgroundWork.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppLock, "tolvane.applock", QtWarningMsg)

namespace {

// Rethrowing is how the message is got out of the pointer, which must not be null.
QString Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// A caller's continuation: its failure is the caller's, and must not stop the coordinator.
template <typename Call> void Notify(const char* what, Call&& call) noexcept {
    try {
        call();
    } catch (...) {
        qCWarning(lcAppLock).noquote() << what << "failed:" << Describe(std::current_exception());
    }
}

} // namespace

AppLockCoordinator::AppLockCoordinator(ISecurityService& securityService, QObject* parent)
    : IAppLockCoordinator(parent), _securityService(securityService) {
    _worker.setMaxThreadCount(1);
}

AppLockCoordinator::~AppLockCoordinator() {
    // A running check uses the security service by reference, so it has to end before this object
    // goes.
    _worker.waitForDone();
}

void AppLockCoordinator::SetIsLocked(bool value) {
    if (_isLocked == value)
        return;
    // Stored before the signal, so that a slot asking IsLocked gets the new value.
    _isLocked = value;
    emit IsLockedChanged();
}

void AppLockCoordinator::LockAsync(LockReason) {
    // The worker may be changing the session, so only the visible state is locked here;
    // FinishUnlock locks the session.
    if (_checkingPassword) {
        _lockWhenChecked = true;
        SetIsLocked(true);
        PendingWaiter();
        return;
    }
    LockSession();
}

void AppLockCoordinator::LockSession() {
    _securityService.LockAsync();
    SetIsLocked(true);
    PendingWaiter();
}

AppLockCoordinator::UnlockWaiter& AppLockCoordinator::PendingWaiter() {
    if (!_unlockWaiter || _unlockWaiter->Completed)
        _unlockWaiter = std::make_shared<UnlockWaiter>();
    return *_unlockWaiter;
}

void AppLockCoordinator::CompleteWaiter() {
    if (!_unlockWaiter || _unlockWaiter->Completed)
        return;
    // Kept alive while its continuations run: one of them may lock again and replace it.
    const std::shared_ptr<UnlockWaiter> waiter = _unlockWaiter;
    // Set before the continuations run, so that one which waits again gets a fresh waiter and not
    // this spent one.
    waiter->Completed = true;
    const std::vector<std::function<void()>> continuations = std::move(waiter->Continuations);
    for (const auto& continuation : continuations)
        continuation();
}

bool AppLockCoordinator::StoreUnlocked() const {
    // The flag is tested first, which keeps the session from being queried during a check.
    return !_checkingPassword && _securityService.IsUnlocked();
}

void AppLockCoordinator::EnsureUnlockedAsync(std::function<void()> unlocked) {
    if (StoreUnlocked()) {
        Notify("Resuming after the unlock", unlocked);
        return;
    }
    _atGate.push_back(std::move(unlocked));
    AdmitWaiting();
}

void AppLockCoordinator::AdmitWaiting() {
    // With A, B and C queued, A takes the gate and waits. After the unlock A runs, then this loop
    // runs B and C at once, unless the store was locked again: then B takes the gate.
    while (!_gateHeld && !_atGate.empty()) {
        std::function<void()> caller = std::move(_atGate.front());
        _atGate.pop_front();
        if (StoreUnlocked()) {
            Notify("Resuming after the unlock", caller);
            continue;
        }
        _gateHeld = true;
        SetIsLocked(true);
        PendingWaiter().Continuations.push_back([this, caller = std::move(caller)] {
            // Released before the caller runs, because it may ask for the store again itself.
            _gateHeld = false;
            Notify("Resuming after the unlock", caller);
            AdmitWaiting();
        });
    }
}

void AppLockCoordinator::UnlockAsync(const QString& password, UnlockDone done) {
    _unlockRequests.push_back({MakeSecret(password), std::move(done)});
    StartNextUnlock();
}

void AppLockCoordinator::StartNextUnlock() {
    if (_checkingPassword || _unlockRequests.empty())
        return;
    UnlockRequest request = std::move(_unlockRequests.front());
    _unlockRequests.pop_front();
    _checkingPassword = true;
    // Shared by both callbacks, which run after this function has returned.
    auto unlocked = std::make_shared<bool>(false);
    RunInBackground(
        _worker, this,
        [&security = _securityService, password = request.Password, unlocked] {
            *unlocked = security.UnlockAsync(password->Text());
        },
        [this, request, unlocked](std::exception_ptr failure) {
            FinishUnlock(request, !failure && *unlocked, failure);
        });
}

void AppLockCoordinator::FinishUnlock(const UnlockRequest& request, bool unlocked,
                                      std::exception_ptr failure) {
    // Cleared first: while it is set, StoreUnlocked reports false and the resumed callers would
    // queue again.
    _checkingPassword = false;
    if (failure)
        qCWarning(lcAppLock).noquote() << "Checking the password failed:" << Describe(failure);
    if (unlocked) {
        SetIsLocked(false);
        CompleteWaiter();
    }
    // A lock asked for during the check comes after the waiters have run, so the session ends
    // locked even when the password was right.
    if (_lockWhenChecked) {
        _lockWhenChecked = false;
        LockSession();
    }
    Notify("Reporting an unlock", [&] {
        if (request.Done)
            request.Done(unlocked, failure);
    });
    // Reached even if the callback threw, since Notify swallows that; otherwise the queue would
    // stall.
    StartNextUnlock();
}

void AppLockCoordinator::Shutdown() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::exit(0);
}
