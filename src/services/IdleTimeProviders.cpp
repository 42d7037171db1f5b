/*
 * Measures how long the user has been idle from the Windows last-input tick; the unsupported
 * variant throws instead, so check IsSupported before asking for a time.
 */
#include "services/IdleTimeProviders.h"

#include "services/ServiceErrors.h"

#ifdef Q_OS_WIN
#include <system_error>

#include <windows.h>
#endif

std::chrono::milliseconds UnsupportedIdleTimeProvider::GetIdleTime() const {
    throw NotSupportedError("Idle time detection is not supported on this platform.");
}

#ifdef Q_OS_WIN
std::chrono::milliseconds WindowsIdleTimeProvider::GetIdleTime() const {
    LASTINPUTINFO info{};
    // GetLastInputInfo requires the structure's size here and fails without it.
    info.cbSize = sizeof(LASTINPUTINFO);
    info.dwTime = 0;
    if (!::GetLastInputInfo(&info))
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "GetLastInputInfo failed");
    // Both are the low 32 bits of the same millisecond counter.
    return ElapsedOnTickCounter(info.dwTime, static_cast<quint32>(::GetTickCount()));
}
#endif
