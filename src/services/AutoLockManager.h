#pragma once

#include "services/IAppLockCoordinator.h"
#include "services/IAutoLockManager.h"
#include "services/IIdleTimeProvider.h"
#include "services/ISecurityService.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// Every few seconds, on the thread it lives on (the UI thread), locks the application through
// the coordinator when the idle auto-lock is on, the idle time can be read, the store is unlocked
// and the user has been idle for at least the configured minutes (0 or fewer never lock). The
// app-lock switch is kept but takes no part. The checks start with construction and never stop.
class AutoLockManager final : public QObject, public IAutoLockManager {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds TickInterval{3000};

    AutoLockManager(IIdleTimeProvider& idleTimeProvider, ISecurityService& securityService,
                    IAppLockCoordinator& appLockCoordinator, QObject* parent = nullptr,
                    std::chrono::milliseconds tickInterval = TickInterval);

    void UpdateConfiguration(bool appLockEnabled, bool idleAutoLockEnabled,
                             int autoLockMinutes) override;

private:
    void OnTick();

    IIdleTimeProvider& _idleTimeProvider;
    ISecurityService& _securityService;
    IAppLockCoordinator& _appLockCoordinator;
    QTimer _timer;
    bool _appLockEnabled = false;
    bool _idleAutoLockEnabled = false;
    int _autoLockMinutes = 0;
    // Set while a lock started by a check runs, so that no second one starts meanwhile.
    bool _lockInProgress = false;
};
