/*
 * Turns the protection on or off by giving the window a Windows display affinity: ApplyTo picks
 * the value and TrySetDisplayAffinity applies it to the native handle. The outcome, a failure
 * included, comes back as a result with a status, an error code and a text.
 */
#include "services/ScreenshotProtectionService.h"

#ifdef Q_OS_WIN
#include <QWindow>

#include <windows.h>
#endif

ScreenshotProtectionApplyResult ScreenshotProtectionService::ApplyTo(QWindow* window,
                                                                     bool enabled) {
#ifdef Q_OS_WIN
    return TrySetDisplayAffinity(window, enabled ? WdaExcludeFromCapture : WdaNone);
#else
    Q_UNUSED(window)
    Q_UNUSED(enabled)
    return {ScreenshotProtectionApplyStatus::NotSupported, 0, QStringLiteral("Non-Windows")};
#endif
}

#ifdef Q_OS_WIN
ScreenshotProtectionApplyResult
ScreenshotProtectionService::TrySetDisplayAffinity(QWindow* window, quint32 affinity) {
    // Asked only of a window that has its native window already: winId() would create one.
    if (window == nullptr || window->handle() == nullptr || window->winId() == 0)
        return {ScreenshotProtectionApplyStatus::Failed, 0,
                QStringLiteral("Window handle not available")};
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    // The call returns zero on failure, and GetLastError is read right away because a later
    // Windows call could replace the code.
    if (!::SetWindowDisplayAffinity(hwnd, affinity))
        return {ScreenshotProtectionApplyStatus::Failed, static_cast<int>(::GetLastError()),
                QStringLiteral("SetWindowDisplayAffinity failed")};
    return {ScreenshotProtectionApplyStatus::Applied, 0, QString()};
}
#endif
