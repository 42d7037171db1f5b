/*
 * Keeps the chosen theme as one string from which both radio button flags are computed. The flag
 * setters go through SetSelectedTheme, where a change is stored, announced and passed on.
 */
#include "viewmodels/shell/ThemeSelectionViewModel.h"

#include "viewmodels/shell/ThemeGlyphs.h"

#include <QVariantMap>

// The starting value is normalised, later ones are not: "dark" becomes "Light" here, whereas
// SetSelectedTheme would store "dark" as it is and IsLight would still be true.
ThemeSelectionViewModel::ThemeSelectionViewModel(const QString& currentTheme,
                                                 ThemeChanged onThemeChanged, QObject* parent)
    : ViewModelBase(parent), _onThemeChanged(std::move(onThemeChanged)),
      _selectedTheme(currentTheme == u"Dark" ? QStringLiteral("Dark") : QStringLiteral("Light")),
      _availableThemes{
          {QStringLiteral("Light"), QStringLiteral("Lang.Theme.Light"),
           QString::fromUtf16(ThemeGlyphs::Sun)},
          {QStringLiteral("Dark"), QStringLiteral("Lang.Theme.Dark"),
           QString::fromUtf16(ThemeGlyphs::Moon)},
      } {}

QVariantList ThemeSelectionViewModel::AvailableThemeList() const {
    QVariantList list;
    for (const ThemeItem& item : _availableThemes)
        list.append(QVariantMap{{QStringLiteral("Id"), item.Id()},
                                {QStringLiteral("NameKey"), item.NameKey()},
                                {QStringLiteral("Icon"), item.Icon()}});
    return list;
}

void ThemeSelectionViewModel::SetSelectedTheme(const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    if (!SetField(_selectedTheme, value, QStringLiteral("SelectedTheme")))
        return;
    RaisePropertyChanged(QStringLiteral("IsLight"));
    RaisePropertyChanged(QStringLiteral("IsDark"));
    // Called last, when the new theme can already be read here. Calling an empty std::function
    // would throw, hence the test.
    if (_onThemeChanged)
        _onThemeChanged(value);
}

void ThemeSelectionViewModel::SetIsLight(bool value) {
    if (value)
        SetSelectedTheme(QStringLiteral("Light"));
}

void ThemeSelectionViewModel::SetIsDark(bool value) {
    if (value)
        SetSelectedTheme(QStringLiteral("Dark"));
}
