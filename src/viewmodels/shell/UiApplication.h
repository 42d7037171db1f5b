#pragma once

#include "viewmodels/ApplicationResources.h"

#include <QObject>

// The running application as the views see it: its resources (the UI texts, which it installs
// for UiText's lookups) and the theme variant it requests. There is at most one at a time; the
// shell creates it before any view and keeps it until the views are gone. Without one, text
// lookups give their keys back and the appearance switches do nothing.
class UiApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(ThemeVariant RequestedThemeVariant READ RequestedThemeVariant WRITE
                   SetRequestedThemeVariant NOTIFY ThemeChanged)
    Q_PROPERTY(bool IsDarkTheme READ IsDarkTheme NOTIFY ThemeChanged)

public:
    // Default follows the system's light or dark palette.
    enum class ThemeVariant { Default, Light, Dark };
    Q_ENUM(ThemeVariant)

    // Throws std::logic_error while another one exists.
    explicit UiApplication(QObject* parent = nullptr);
    ~UiApplication() override;

    // The running one, or null.
    static UiApplication* Instance();

    ApplicationResources& Resources() { return _resources; }
    const ApplicationResources& Resources() const { return _resources; }

    ThemeVariant RequestedThemeVariant() const { return _themeVariant; }
    void SetRequestedThemeVariant(ThemeVariant variant);
    // The variant in effect: the requested one, or the system's for Default.
    bool IsDarkTheme() const;

signals:
    void ThemeChanged();

protected:
    // Follows a change of the system palette while the default variant is requested.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationResources _resources;
    ThemeVariant _themeVariant = ThemeVariant::Default;
};
