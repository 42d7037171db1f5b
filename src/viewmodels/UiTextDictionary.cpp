/*
 * Turns the compiled tables into hash lookups from key to text. Load and Build scan the same
 * tables, one by path and the other by code, and each match fills a new dictionary through
 * DictionaryOf.
 */
#include "viewmodels/UiTextDictionary.h"

#include <QStringView>

#include <stdexcept>

namespace {

// The compiled texts live as long as the program, so the dictionary refers to them in place.
QString CompiledText(std::u16string_view text) {
    // Only the address and length are kept, so the characters must outlive every QString made
    // here, including those Find hands out.
    const QStringView view(text);
    return QString::fromRawData(view.constData(), view.size());
}

} // namespace

void UiTextDictionary::Fill(std::span<const UiTextEntry> entries) {
    // Room for all entries at once avoids rehashing while they are added.
    _texts.reserve(_texts.size() + static_cast<qsizetype>(entries.size()));
    for (const UiTextEntry& entry : entries) {
        QString key = CompiledText(entry.Key);
        // Entries before the duplicate stay in the dictionary when this throws.
        if (_texts.contains(key))
            throw std::invalid_argument("UI text key added twice: " + key.toStdString());
        _texts.insert(std::move(key), CompiledText(entry.Text));
    }
}

std::optional<QString> UiTextDictionary::Find(const QString& key) const {
    const auto it = _texts.constFind(key);
    if (it == _texts.cend())
        return std::nullopt;
    return *it;
}

namespace UiTextDictionaries {

namespace {

UiTextDictionary DictionaryOf(const UiTextTable& table) {
    UiTextDictionary dictionary;
    dictionary.Fill(table.Entries);
    return dictionary;
}

} // namespace

QStringList Codes() {
    QStringList codes;
    for (const UiTextTable& table : UiTextTables())
        codes << CompiledText(table.Code);
    return codes;
}

QString PathOf(const QString& code) {
    return QStringLiteral("qrc:/Tolvane/Lang/") + code;
}

std::optional<UiTextDictionary> Load(const QString& path) {
    for (const UiTextTable& table : UiTextTables()) {
        // Each path is rebuilt from its code, so Load accepts exactly what PathOf produces, in any
        // case.
        if (PathOf(CompiledText(table.Code)).compare(path, Qt::CaseInsensitive) == 0)
            return DictionaryOf(table);
    }
    return std::nullopt;
}

std::optional<UiTextDictionary> Build(const QString& code) {
    for (const UiTextTable& table : UiTextTables()) {
        // Unlike Load, case counts here.
        if (QStringView(table.Code) == code)
            return DictionaryOf(table);
    }
    return std::nullopt;
}

} // namespace UiTextDictionaries
