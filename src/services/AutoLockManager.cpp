/*
 * A repeating timer compares the user's idle time with the configured minutes and asks the
 * coordinator to lock. UpdateConfiguration only stores values for the next tick to read, and until
 * its first call the defaults keep the check off.
 */
#include "services/AutoLockManager.h"

#include <QLoggingCategory>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcAutoLock, "tolvane.autolock", QtWarningMsg)

AutoLockManager::AutoLockManager(IIdleTimeProvider& idleTimeProvider,
                                 ISecurityService& securityService,
                                 IAppLockCoordinator& appLockCoordinator, QObject* parent,
                                 std::chrono::milliseconds tickInterval)
    : QObject(parent), _idleTimeProvider(idleTimeProvider), _securityService(securityService),
      _appLockCoordinator(appLockCoordinator) {
    _timer.setInterval(tickInterval);
    // A late check costs nothing; it need not wake the system on time.
    _timer.setTimerType(Qt::CoarseTimer);
    connect(&_timer, &QTimer::timeout, this, &AutoLockManager::OnTick);
    _timer.start();
}

void AutoLockManager::UpdateConfiguration(bool appLockEnabled, bool idleAutoLockEnabled,
                                          int autoLockMinutes) {
    _appLockEnabled = appLockEnabled;
    _idleAutoLockEnabled = idleAutoLockEnabled;
    _autoLockMinutes = autoLockMinutes;
}

void AutoLockManager::OnTick() {
    // Once the session is locked, later ticks end here, so one idle spell does not lock again and
    // again.
    if (!_idleAutoLockEnabled || !_idleTimeProvider.IsSupported() || _autoLockMinutes <= 0 ||
        !_securityService.IsUnlocked())
        return;
    try {
        // With 5 minutes set, 4:59 of idling returns and 5:00 locks; the lock can come about one
        // tick interval late.
        if (_idleTimeProvider.GetIdleTime() < std::chrono::minutes(_autoLockMinutes))
            return;
        if (_lockInProgress)
            return;
        _lockInProgress = true;
        // Clears the flag even when LockAsync throws; left set, it would block every later lock.
        const auto done = qScopeGuard([this] { _lockInProgress = false; });
        _appLockCoordinator.LockAsync(LockReason::IdleTimeout);
    } catch (const std::exception& error) {
        // The next check tries again; a timer slot must not throw.
        qCWarning(lcAutoLock, "Checking the idle time failed: %s", error.what());
    }
}
