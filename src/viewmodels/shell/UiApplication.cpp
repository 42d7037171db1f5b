#include "viewmodels/shell/UiApplication.h"

#include "utils/SvgImageHelper.h"
#include "viewmodels/UiText.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <stdexcept>

namespace {

UiApplication* s_instance = nullptr;

bool SystemPrefersDark() {
    // Without a GUI application (command line, headless tests) there is no system palette.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

UiApplication::UiApplication(QObject* parent) : QObject(parent) {
    if (s_instance != nullptr)
        throw std::logic_error("Only one UiApplication may run at a time");
    s_instance = this;
    UiText::Install(&_resources);
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
    // Icons are drawn for the theme in effect, also on threads that may not ask this object.
    SvgImageHelper::SetDarkMode(IsDarkTheme());
    connect(this, &UiApplication::ThemeChanged, this,
            [this] { SvgImageHelper::SetDarkMode(IsDarkTheme()); });
}

UiApplication::~UiApplication() {
    UiText::Install(nullptr);
    s_instance = nullptr;
    SvgImageHelper::SetDarkMode(false);
}

UiApplication* UiApplication::Instance() {
    return s_instance;
}

void UiApplication::SetRequestedThemeVariant(ThemeVariant variant) {
    if (variant == _themeVariant)
        return;
    _themeVariant = variant;
    emit ThemeChanged();
}

bool UiApplication::IsDarkTheme() const {
    switch (_themeVariant) {
    case ThemeVariant::Light:
        return false;
    case ThemeVariant::Dark:
        return true;
    case ThemeVariant::Default:
        break;
    }
    return SystemPrefersDark();
}

bool UiApplication::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, this sees every event: test the cheap condition first.
    if (event->type() == QEvent::ApplicationPaletteChange &&
        watched == QCoreApplication::instance() && _themeVariant == ThemeVariant::Default)
        emit ThemeChanged();
    return QObject::eventFilter(watched, event);
}
