/*
 * Holds the current language dictionary, zh-CN at first.
 */
#include "viewmodels/ApplicationResources.h"

ApplicationResources::ApplicationResources(QObject* parent)
    : QObject(parent), _language(*UiTextDictionaries::Build(QStringLiteral("zh-CN"))) {}

void ApplicationResources::SetLanguageDictionary(UiTextDictionary dictionary) {
    _language = std::move(dictionary);
    // Raised before the signal, so that bindings it re-evaluates read the new number.
    ++_revision;
    emit LanguageDictionaryChanged();
}

QString ApplicationResources::get(const QString& key) const {
    return _language.Find(key).value_or(QString());
}
