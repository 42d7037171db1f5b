#pragma once

#include <chrono>

// How long the user has been idle, where the system can tell.
class IIdleTimeProvider {
public:
    virtual ~IIdleTimeProvider() = default;
    virtual bool IsSupported() const = 0;
    // The time since the last keyboard or pointer input. Throws where IsSupported is false, and
    // std::system_error when the system cannot say.
    virtual std::chrono::milliseconds GetIdleTime() const = 0;
};
