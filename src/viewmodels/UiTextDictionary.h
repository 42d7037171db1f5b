#pragma once

#include "viewmodels/UiTextTables.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of one language: "Lang." keys to plain texts, compared exactly.
class UiTextDictionary {
public:
    // Adds the entries one after another, referring to the compiled texts without copying.
    // A key that is already present throws std::invalid_argument.
    void Fill(std::span<const UiTextEntry> entries);

    qsizetype Count() const { return _texts.size(); }
    QStringList Keys() const { return _texts.keys(); }
    std::optional<QString> Find(const QString& key) const;

private:
    QHash<QString, QString> _texts;
};

// The compiled dictionaries and the resource paths they are loaded by.
namespace UiTextDictionaries {

// The language codes, as the "Language" setting stores them, in the order the build lists them.
QStringList Codes();

// The resource path of a language: "qrc:/Tolvane/Lang/" followed by its code.
QString PathOf(const QString& code);

// A new dictionary for a language path, matched without regard to case; none for any other path.
// Nothing is read from disk: the path only names one of the compiled tables.
std::optional<UiTextDictionary> Load(const QString& path);

// A new dictionary for a listed code, spelled exactly as listed; none for any other code.
std::optional<UiTextDictionary> Build(const QString& code);

} // namespace UiTextDictionaries
