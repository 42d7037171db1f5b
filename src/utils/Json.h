#pragma once

#include "models/DateTime.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// A small JSON document model for our file formats. Unlike QJsonDocument it keeps member
// order, writes the exact escaping our files use, and reads numbers without going through
// a double, so 32-bit integers are checked exactly.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<QString, JsonValue>;

    JsonValue() = default;
    static JsonValue Bool(bool value);
    static JsonValue Number(qint64 value);
    // A number exactly as it appeared in the text.
    static JsonValue NumberText(QString lexeme);
    // A null text becomes JSON null.
    static JsonValue String(const QString& value);
    static JsonValue Array();
    static JsonValue Object();
    static JsonValue Guid(const QUuid& value);
    // ISO 8601 with up to seven fraction digits (trailing zeros dropped) and the zone mark.
    static JsonValue Date(const DateTime& value);

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    // The text of a string, or a number as written.
    const QString& Lexeme() const { return _text; }

    // Builders for arrays and objects; Add returns *this so calls chain.
    JsonValue& Add(const QString& name, JsonValue value);
    JsonValue& Append(JsonValue value);

    const std::vector<Member>& Members() const;
    const std::vector<JsonValue>& Elements() const;
    // The last member of that exact name, or nullptr.
    const JsonValue* Find(const QString& name) const;

    // Strict readers: each throws JsonError naming `what` when the value has another kind.
    bool ToBool(const QString& what) const;
    int ToInt32(const QString& what) const;
    // A JSON string, or a null text for JSON null.
    QString ToNullableString(const QString& what) const;
    QUuid ToGuid(const QString& what) const;
    DateTime ToDate(const QString& what) const;

private:
    Kind _kind = Kind::Null;
    bool _bool = false;
    QString _text; // string value or number lexeme
    std::shared_ptr<std::vector<JsonValue>> _elements;
    std::shared_ptr<std::vector<Member>> _members;
};

namespace Json {

inline constexpr int MaxDepth = 64;
// A parsed value takes far more memory than its text ("0," becomes about 110 bytes), so the
// number of values is bounded, not only the text: the default holds some 65,000 accounts of
// an export in about 110 MB.
inline constexpr qsizetype MaxValues = 1'000'000;

// Indented with two spaces, ": " after names, "\n" between lines, no final line break.
QString Write(const JsonValue& value);

// Strict JSON (no comments, no trailing commas, nesting up to MaxDepth, no unpaired
// surrogate escapes, at most maxValues values counting members and elements); throws
// JsonError.
JsonValue Parse(const QString& text, qsizetype maxValues = MaxValues);

QString FormatDate(const DateTime& value);
// "Z" reads as UTC, an offset as local time, no zone as unspecified.
std::optional<DateTime> ParseDate(const QString& text);

} // namespace Json
