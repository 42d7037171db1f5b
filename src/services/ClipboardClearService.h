#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <mutex>

// Clears a copied code from the clipboard after a delay, if the clipboard still holds it.
class IClipboardClearService {
public:
    virtual ~IClipboardClearService() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetIsEnabled(bool value) = 0;
    virtual int DelaySeconds() const = 0;
    virtual void SetDelaySeconds(int value) = 0;
    // Clears the clipboard `DelaySeconds` from now if it then still holds `code`; a newer call
    // replaces the wait. Does nothing while switched off or for an empty code.
    virtual void ScheduleClear(const QString& code) = 0;
    virtual void CancelScheduledClear() = 0;
};

// Every member may be called from any thread; the wait and the clearing run on the thread the
// service lives on (the UI thread), and failures are dropped without a word.
class ClipboardClearService final : public QObject, public IClipboardClearService {
    Q_OBJECT

public:
    ClipboardClearService() = default;

    bool IsEnabled() const override { return _isEnabled; }
    void SetIsEnabled(bool value) override { _isEnabled = value; }
    int DelaySeconds() const override { return _delaySeconds; }
    void SetDelaySeconds(int value) override { _delaySeconds = value; }
    void ScheduleClear(const QString& code) override;
    void CancelScheduledClear() override;

private:
    void ClearClipboardAfterDelayAsync(const QString& code, int delaySeconds, quint64 token);
    static void ClearIfStillHolds(const QString& code);

    std::mutex _lock;
    // Identifies the current wait; a wait whose token is no longer current ends silently.
    quint64 _currentTimerToken = 0;
    std::atomic<bool> _isEnabled = false;
    std::atomic<int> _delaySeconds = 30;
};
