#pragma once

#include "models/DateTime.h"

// A source of the current UTC time, for code that wants the plain system clock behind an
// interface.
class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual DateTime UtcNow() const = 0;
};

class SystemTimeProvider final : public ITimeProvider {
public:
    DateTime UtcNow() const override { return DateTime::UtcNow(); }
};
