#pragma once

#include <QString>

// The one place that switches the UI's language and colour theme while it runs. Neither
// remembers anything nor stores the setting: that is the caller's job.
namespace AppAppearance {

// "Dark" (exactly) requests the dark theme; every other value, including "dark", the light one.
void ApplyTheme(const QString& theme);

// Makes the dictionary of `lang` the application's UI texts. The code comes from a setting that a
// restored backup can set, so only a listed code is taken (without regard to case); any other
// value, and a blank one, keeps the current dictionary.
void ApplyLanguage(const QString& lang);

} // namespace AppAppearance
