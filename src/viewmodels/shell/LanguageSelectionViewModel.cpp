/*
 * Holds the chosen UI language and the fixed list to choose from, and reports each real change by
 * signal and callback.
 */
#include "viewmodels/shell/LanguageSelectionViewModel.h"

#include <QVariantMap>

// The starting code is not compared with the list, so it may be one that no entry has.
LanguageSelectionViewModel::LanguageSelectionViewModel(const QString& currentLanguage,
                                                       LanguageChanged onLanguageChanged,
                                                       QObject* parent)
    : ViewModelBase(parent), _onLanguageChanged(std::move(onLanguageChanged)),
      _selectedLanguage(currentLanguage),
      _availableLanguages{
          {QStringLiteral("zh-CN"), QStringLiteral("简体中文 (Chinese - Simplified)")},
          {QStringLiteral("en-US"), QStringLiteral("English (US)")},
          {QStringLiteral("ja-JP"), QStringLiteral("日本語 (Japanese)")},
          {QStringLiteral("ko-KR"), QStringLiteral("한국어 (Korean)")},
          {QStringLiteral("es-ES"), QStringLiteral("Español (Spanish)")},
          {QStringLiteral("fr-FR"), QStringLiteral("Français (French)")},
          {QStringLiteral("de-DE"), QStringLiteral("Deutsch (German)")},
          {QStringLiteral("ru-RU"), QStringLiteral("Русский (Russian)")},
      } {}

// LanguageItem is a plain class without Qt properties, so each entry is copied into a map whose
// keys QML can read.
QVariantList LanguageSelectionViewModel::AvailableLanguageList() const {
    QVariantList list;
    for (const LanguageItem& item : _availableLanguages)
        list.append(QVariantMap{{QStringLiteral("Code"), item.Code()},
                                {QStringLiteral("Name"), item.Name()}});
    return list;
}

void LanguageSelectionViewModel::SetSelectedLanguage(const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    // Choosing the current code again stops here, so the callback runs only for a change. The
    // field is set before the callback, which can therefore read the new SelectedLanguage.
    if (!SetField(_selectedLanguage, value, QStringLiteral("SelectedLanguage")))
        return;
    if (_onLanguageChanged)
        _onLanguageChanged(value);
}
