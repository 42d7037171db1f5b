/*
 * Turns each notice into a timed chain of property changes for the view to animate. Every wait
 * carries the number its notice got in Show, and a higher number makes older chains end at their
 * next wait.
 */
#include "viewmodels/shell/ToastController.h"

#include <QTimer>

ToastController::ToastController(Scheduler scheduler, QObject* parent)
    : ViewModelBase(parent), _scheduler(std::move(scheduler)) {
    if (!_scheduler)
        _scheduler = [this](int delayMs, std::function<void()> then) {
            // With this object as context, a timer still pending when the controller is destroyed
            // never fires.
            QTimer::singleShot(delayMs, this, std::move(then));
        };
}

void ToastController::SetMessageService(IMessageService& service) {
    connect(&service, &IMessageService::MessageRequested, this, &ToastController::Show);
}

void ToastController::Show(const MessageEventArgs& e) {
    const quint64 sequence = ++_sequence;
    SetKind(e.Type);
    SetField(_message, e.Message, QStringLiteral("Message"));
    // Reset before showing, so a notice that replaces a fully visible one also fades in from the
    // start.
    SetState(0, HiddenTopMargin);
    SetField(_isVisible, true, QStringLiteral("IsVisible"));
    After(LayoutDelayMs, sequence, [this, sequence] {
        SetState(1, ShownTopMargin);
        After(ShowDurationMs, sequence, [this, sequence] {
            SetState(0, HiddenTopMargin);
            After(FadeDurationMs, sequence,
                  [this] { SetField(_isVisible, false, QStringLiteral("IsVisible")); });
        });
    });
}

void ToastController::SetKind(MessageType type) {
    switch (type) {
    case MessageType::Info:
    case MessageType::Success:
    case MessageType::Warning:
    case MessageType::Error:
        SetField(_kind, static_cast<int>(type), QStringLiteral("Kind"));
        return;
    }
    // A kind the view has no look for keeps the previous one.
}

void ToastController::SetState(double opacity, int topMargin) {
    SetField(_opacity, opacity, QStringLiteral("Opacity"));
    SetField(_topMargin, topMargin, QStringLiteral("TopMargin"));
}

void ToastController::After(int delayMs, quint64 sequence, std::function<void()> step) {
    _scheduler(delayMs, [this, sequence, step = std::move(step)] {
        // If notice 2 arrives while notice 1 waits out its 3000 ms, that wait ends with 1 against
        // 2 and leaves the newer toast alone.
        if (sequence == _sequence)
            step();
    });
}
