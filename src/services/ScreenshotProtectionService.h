#pragma once

#include "services/IScreenshotProtectionService.h"

#include <QtGlobal>

// Screenshot protection through the window's display affinity on Windows; every other system
// answers NotSupported ("Non-Windows") and leaves the window alone. Holds no state.
class ScreenshotProtectionService final : public IScreenshotProtectionService {
public:
    // The Windows display-affinity values used: no restriction, and left out of captures.
    static constexpr quint32 WdaNone = 0;
    static constexpr quint32 WdaExcludeFromCapture = 0x11;

    ScreenshotProtectionApplyResult ApplyTo(QWindow* window, bool enabled) override;

#ifdef Q_OS_WIN
    // Sets the display affinity of the window's native handle; Failed when the window has
    // none yet or the system refuses (older Windows versions know no WdaExcludeFromCapture).
    static ScreenshotProtectionApplyResult TrySetDisplayAffinity(QWindow* window, quint32 affinity);
#endif
};
