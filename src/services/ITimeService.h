#pragma once

#include "models/DateTime.h"

// The clock of the one-time codes.
class ITimeService {
public:
    virtual ~ITimeService() = default;

    // The current UTC time, corrected by the measured offset when NTP is chosen.
    virtual DateTime UtcNow() const = 0;
    // Reads the time settings once; in NTP mode starts the offset measurement in the
    // background and returns without waiting for it.
    virtual void InitializeAsync() = 0;
    virtual void UpdateTimeOffsetAsync() = 0;
};
