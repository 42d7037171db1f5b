/*
 * Passes a theme or language request on to the running UiApplication; while there is no instance,
 * both functions do nothing.
 */
#include "viewmodels/shell/AppAppearance.h"

#include "viewmodels/UiTextDictionary.h"
#include "viewmodels/shell/UiApplication.h"

#include <QDebug>

#include <optional>

namespace AppAppearance {

void ApplyTheme(const QString& theme) {
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    app->SetRequestedThemeVariant(theme == u"Dark" ? UiApplication::ThemeVariant::Dark
                                                   : UiApplication::ThemeVariant::Light);
}

void ApplyLanguage(const QString& lang) {
    if (lang.trimmed().isEmpty())
        return;
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    // The new dictionary is loaded completely before the old one is touched, so a code that yields
    // none returns below with the current texts still in place.
    std::optional<UiTextDictionary> dictionary =
        UiTextDictionaries::Load(UiTextDictionaries::PathOf(lang));
    if (!dictionary) {
        qWarning() << "Unknown UI language" << lang << "ignored; the current one stays";
        return;
    }
    app->Resources().SetLanguageDictionary(std::move(*dictionary));
}

} // namespace AppAppearance
