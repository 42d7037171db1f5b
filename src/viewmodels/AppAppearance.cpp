/*
 * Passes a chosen theme or language on to the application object, and does nothing while there is
 * none.
 */
#include "viewmodels/AppAppearance.h"

#include "viewmodels/UiApplication.h"

#include <QDebug>

namespace AppAppearance {

void ApplyTheme(const QString& theme) {
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    // Only the exact text "Dark" selects the dark variant; "dark" or an unknown name gives Light.
    app->SetRequestedThemeVariant(theme == u"Dark" ? UiApplication::ThemeVariant::Dark
                                                   : UiApplication::ThemeVariant::Light);
}

void ApplyLanguage(const QString& lang) {
    if (lang.trimmed().isEmpty())
        return;
    UiApplication* app = UiApplication::Instance();
    if (app == nullptr)
        return;
    const QString code = UiTextDictionaries::CanonicalCode(lang);
    // Returning here keeps the dereference of the load result below from being reached without a
    // known language code.
    if (code.isNull()) {
        qWarning() << "Unknown UI language" << lang << "ignored; the current one stays";
        return;
    }
    app->Resources().SetLanguageDictionary(
        *UiTextDictionaries::Load(UiTextDictionaries::PathOf(code)));
}

} // namespace AppAppearance
