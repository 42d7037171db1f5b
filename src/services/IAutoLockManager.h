#pragma once

// Locks the application after the user has been idle for a configured time.
class IAutoLockManager {
public:
    virtual ~IAutoLockManager() = default;
    // Only stores the three values, unchecked; the next check uses them.
    virtual void UpdateConfiguration(bool appLockEnabled, bool idleAutoLockEnabled,
                                     int autoLockMinutes) = 0;
};
