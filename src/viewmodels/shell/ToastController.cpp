#include "viewmodels/shell/ToastController.h"

#include <QTimer>

namespace {

struct Appearance {
    const char16_t* Background;
    const char16_t* IconColor;
    const char16_t* Icon;
};

// A filled circle with a letter i.
constexpr Appearance InfoAppearance{
    u"#E3F2FD", u"#2196F3",
    u"M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM10.6 7.4 a1.4 1.4 0 1 0 2.8 0 a1.4 1.4 0 1 0 "
    u"-2.8 0zM11.4 10.2H12.6a0.5 0.5 0 0 1 0.5 0.5V16.9a0.5 0.5 0 0 1 -0.5 0.5H11.4a0.5 0.5 0 0 1 "
    u"-0.5 -0.5V10.7a0.5 0.5 0 0 1 0.5 -0.5z"};
// A check mark.
constexpr Appearance SuccessAppearance{u"#F1F8E9", u"#4CAF50",
                                       u"M3.2 12.6L5 10.8L9.6 15.4L19 6L20.8 7.8L9.6 19z"};
// A filled circle with an exclamation mark.
constexpr Appearance WarningAppearance{
    u"#FFF8E1", u"#F57C00",
    u"M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM11.4 6H12.6a0.5 0.5 0 0 1 0.5 0.5V13.5a0.5 0.5 0 "
    u"0 1 -0.5 0.5H11.4a0.5 0.5 0 0 1 -0.5 -0.5V6.5a0.5 0.5 0 0 1 0.5 -0.5zM10.6 17 a1.4 1.4 0 1 0 "
    u"2.8 0 a1.4 1.4 0 1 0 -2.8 0z"};
// A filled circle with a cross.
constexpr Appearance ErrorAppearance{
    u"#FFEBEE", u"#F44336",
    u"M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM14.83 7.47L16.53 9.17L13.7 12L16.53 14.83L14.83 "
    u"16.53L12 13.7L9.17 16.53L7.47 14.83L10.3 12L7.47 9.17L9.17 7.47L12 10.3z"};

} // namespace

ToastController::ToastController(Scheduler scheduler, QObject* parent)
    : ViewModelBase(parent), _scheduler(std::move(scheduler)) {
    if (!_scheduler)
        _scheduler = [this](int delayMs, std::function<void()> then) {
            QTimer::singleShot(delayMs, this, std::move(then));
        };
    // The view starts with the warning look; every notice sets its own.
    SetAppearance(MessageType::Warning);
}

void ToastController::SetMessageService(IMessageService& service) {
    connect(&service, &IMessageService::MessageRequested, this, &ToastController::Show);
}

void ToastController::Show(const MessageEventArgs& e) {
    const quint64 sequence = ++_sequence;
    SetAppearance(e.Type);
    SetField(_message, e.Message, QStringLiteral("Message"));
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

void ToastController::SetAppearance(MessageType type) {
    const Appearance* appearance = nullptr;
    switch (type) {
    case MessageType::Info:
        appearance = &InfoAppearance;
        break;
    case MessageType::Success:
        appearance = &SuccessAppearance;
        break;
    case MessageType::Warning:
        appearance = &WarningAppearance;
        break;
    case MessageType::Error:
        appearance = &ErrorAppearance;
        break;
    }
    // A kind outside the table keeps the previous look.
    if (appearance == nullptr)
        return;
    SetField(_background, QString::fromUtf16(appearance->Background), QStringLiteral("Background"));
    SetField(_iconColor, QString::fromUtf16(appearance->IconColor), QStringLiteral("IconColor"));
    SetField(_icon, QString::fromUtf16(appearance->Icon), QStringLiteral("Icon"));
}

void ToastController::SetState(double opacity, int topMargin) {
    SetField(_opacity, opacity, QStringLiteral("Opacity"));
    SetField(_topMargin, topMargin, QStringLiteral("TopMargin"));
}

void ToastController::After(int delayMs, quint64 sequence, std::function<void()> step) {
    _scheduler(delayMs, [this, sequence, step = std::move(step)] {
        if (sequence == _sequence)
            step();
    });
}
