#pragma once

#include "services/IMessageService.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

#include <functional>

// The main window's toast: shows every notice of the message service for about three seconds,
// fading in and out. The view animates opacity and top margin (0.3 s) as they change here.
//
// Display sequence of a notice: kind and text at once, opacity 0 and top margin 14,
// visible; after 16 ms (so the start state is laid out first) opacity 1 and margin 24; after
// 3000 ms opacity 0 and margin 14; after 300 ms hidden. A newer notice takes over at once; the
// older sequence's waits still run out, but it stops at its next check and touches nothing.
class ToastController : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool IsVisible READ IsVisible NOTIFY IsVisibleChanged)
    Q_PROPERTY(double Opacity READ Opacity NOTIFY OpacityChanged)
    Q_PROPERTY(int TopMargin READ TopMargin NOTIFY TopMarginChanged)
    Q_PROPERTY(QString Message READ Message NOTIFY MessageChanged)
    // The kind of the notice shown, a MessageType value; the view draws each kind in its own
    // colours and glyph.
    Q_PROPERTY(int Kind READ Kind NOTIFY KindChanged)

public:
    static constexpr int LayoutDelayMs = 16;
    static constexpr int ShowDurationMs = 3000;
    static constexpr int FadeDurationMs = 300;
    static constexpr int HiddenTopMargin = 14;
    static constexpr int ShownTopMargin = 24;

    // Runs `then` after `delayMs` on this thread. Tests give a fake clock.
    using Scheduler = std::function<void(int delayMs, std::function<void()> then)>;

    // Without a scheduler the waits are single-shot timers.
    explicit ToastController(Scheduler scheduler = nullptr, QObject* parent = nullptr);

    // Shows every notice the service raises from now on.
    void SetMessageService(IMessageService& service);
    void Show(const MessageEventArgs& e);

    bool IsVisible() const { return _isVisible; }
    double Opacity() const { return _opacity; }
    int TopMargin() const { return _topMargin; }
    const QString& Message() const { return _message; }
    int Kind() const { return _kind; }

signals:
    void IsVisibleChanged();
    void OpacityChanged();
    void TopMarginChanged();
    void MessageChanged();
    void KindChanged();

private:
    void SetKind(MessageType type);
    void SetState(double opacity, int topMargin);
    // Runs `step` after `delayMs` unless a newer notice has come meanwhile.
    void After(int delayMs, quint64 sequence, std::function<void()> step);

    Scheduler _scheduler;
    // Identifies the current display sequence; every notice starts a new one.
    quint64 _sequence = 0;
    bool _isVisible = false;
    double _opacity = 0;
    int _topMargin = HiddenTopMargin;
    QString _message;
    // The view starts with the warning look; every notice sets its own.
    int _kind = static_cast<int>(MessageType::Warning);
};
