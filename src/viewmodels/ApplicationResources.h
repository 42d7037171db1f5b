#pragma once

#include "viewmodels/UiTextDictionary.h"

#include <QObject>
#include <QString>

// The application's UI texts: exactly one language dictionary at a time, the start-up language
// until another is applied. Code reads it through UiText; QML binds to it as the singleton `Lang`:
//     text: Lang.revision >= 0 ? Lang.get("Lang.AppTitle") : ""
// Reading `revision` makes the binding depend on it, so replacing the dictionary re-evaluates
// every such binding in every open view at once. (A comma expression "Lang.revision, ..." is
// dropped by the QML compiler in compiled views and would never update.)
class ApplicationResources : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ Revision NOTIFY LanguageDictionaryChanged)

public:
    explicit ApplicationResources(QObject* parent = nullptr);

    const UiTextDictionary& LanguageDictionary() const { return _language; }
    void SetLanguageDictionary(UiTextDictionary dictionary);
    // Counts the dictionary replacements; bindings read it only to be re-evaluated.
    int Revision() const { return _revision; }

    // The text under `key` in the current language, or the empty text when there is none,
    // so that a view shows nothing for an unknown key.
    Q_INVOKABLE QString get(const QString& key) const;

signals:
    void LanguageDictionaryChanged();

private:
    UiTextDictionary _language;
    int _revision = 0;
};
