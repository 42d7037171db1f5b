#pragma once

#include "services/IIdleTimeProvider.h"

#include <QtGlobal>

// The time from `lastInputTick` to `nowTick` on a 32-bit millisecond counter, right across a
// wrap of the counter (about every 49.7 days).
constexpr std::chrono::milliseconds ElapsedOnTickCounter(quint32 lastInputTick, quint32 nowTick) {
    return std::chrono::milliseconds(quint32(nowTick - lastInputTick));
}

// For systems without a way to read the idle time: not supported, and GetIdleTime throws
// NotSupportedError ("Idle time detection is not supported on this platform.").
class UnsupportedIdleTimeProvider final : public IIdleTimeProvider {
public:
    bool IsSupported() const override { return false; }
    std::chrono::milliseconds GetIdleTime() const override;
};

#ifdef Q_OS_WIN
// The system's time of the last input event (GetLastInputInfo) against its tick counter.
class WindowsIdleTimeProvider final : public IIdleTimeProvider {
public:
    bool IsSupported() const override { return true; }
    std::chrono::milliseconds GetIdleTime() const override;
};
#endif
