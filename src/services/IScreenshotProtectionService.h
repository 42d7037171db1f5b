#pragma once

#include <QString>

#include <utility>

class QWindow;

enum class ScreenshotProtectionApplyStatus : int { Applied = 0, NotSupported = 1, Failed = 2 };

// What applying screenshot protection to a window came to. Immutable.
class ScreenshotProtectionApplyResult {
public:
    ScreenshotProtectionApplyResult(ScreenshotProtectionApplyStatus status, int win32Error,
                                    QString message)
        : _status(status), _win32Error(win32Error), _message(std::move(message)) {}

    ScreenshotProtectionApplyStatus Status() const { return _status; }
    // The system's error code when the system call failed, else 0.
    int Win32Error() const { return _win32Error; }
    // A short technical reason for the log; null when applied.
    const QString& Message() const { return _message; }

private:
    ScreenshotProtectionApplyStatus _status;
    int _win32Error;
    QString _message;
};

// Keeps a window's contents out of screenshots and screen recordings where the system offers
// that. Every outcome is a result, never an exception; nothing on the window changes unless the
// result is Applied.
class IScreenshotProtectionService {
public:
    virtual ~IScreenshotProtectionService() = default;
    // Protects `window` when `enabled`, lets it be captured again when not.
    virtual ScreenshotProtectionApplyResult ApplyTo(QWindow* window, bool enabled) = 0;
};
