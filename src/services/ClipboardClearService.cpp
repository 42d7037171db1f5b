/*
 * Waits out a delay and then empties the clipboard if it still holds the given code. ScheduleClear
 * takes a new token and the current delay on the calling thread, then passes both to the service's
 * own thread, where a single-shot timer runs. A later schedule or cancel raises the token, which
 * outdates earlier waits without stopping their timers.
 */
#include "services/ClipboardClearService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <limits>

void ClipboardClearService::ScheduleClear(const QString& code) {
    if (!_isEnabled || code.isEmpty())
        return;
    quint64 token;
    {
        const std::lock_guard guard(_lock);
        token = ++_currentTimerToken;
    }
    // Timers only run on a thread with an event loop: a caller on another thread hands the
    // wait to ours.
    QMetaObject::invokeMethod(this, [this, code, token, delaySeconds = _delaySeconds.load()] {
        ClearClipboardAfterDelayAsync(code, delaySeconds, token);
    });
}

void ClipboardClearService::CancelScheduledClear() {
    const std::lock_guard guard(_lock);
    ++_currentTimerToken;
}

void ClipboardClearService::ClearClipboardAfterDelayAsync(const QString& code, int delaySeconds,
                                                          quint64 token) {
    // A negative delay cannot be waited for: nothing is cleared.
    if (delaySeconds < 0)
        return;
    // Multiplied in 64 bits and capped at the largest int: 30 gives 30000 ms, while 3000000 would
    // give 3000000000 and is cut to 2147483647.
    const qint64 ms =
        std::min<qint64>(qint64(delaySeconds) * 1000, std::numeric_limits<int>::max());
    QTimer::singleShot(int(ms), this, [this, code, token] {
        {
            const std::lock_guard guard(_lock);
            if (token != _currentTimerToken)
                return;
        }
        ClearIfStillHolds(code);
    });
}

void ClipboardClearService::ClearIfStillHolds(const QString& code) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QString text = clipboard->text();
    // Text copied since then differs from the code and is left alone.
    if (!text.isNull() && text == code)
        clipboard->clear();
}
