/*
 * Holds JSON as a tree of JsonValue nodes, writes such a tree as indented text and parses text
 * back into one. Parser walks the text once by recursive descent and builds its nodes with the
 * same factories, Add and Append that other callers use. Numbers stay as their original text until
 * ToInt32 checks and converts them. Wrong kinds and malformed text surface as JsonError, whereas
 * ParseDate reports failure with an empty optional that ToDate turns into a JsonError.
 */
#include "utils/Json.h"

#include "models/Guid.h"

#include <QRegularExpression>
#include <limits>

JsonValue JsonValue::Bool(bool value) {
    JsonValue v;
    v._kind = Kind::Bool;
    v._bool = value;
    return v;
}

JsonValue JsonValue::Number(qint64 value) {
    return NumberText(QString::number(value));
}

JsonValue JsonValue::NumberText(QString lexeme) {
    JsonValue v;
    v._kind = Kind::Number;
    v._text = std::move(lexeme);
    return v;
}

JsonValue JsonValue::String(const QString& value) {
    JsonValue v;
    // Only a null text leaves the node as JSON null; an empty but non-null text goes on to become
    // the string "".
    if (value.isNull())
        return v;
    v._kind = Kind::String;
    v._text = value;
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v._kind = Kind::Array;
    // The vector is held by a shared pointer, so copies of this node share it: an element appended
    // through one copy shows in the others. Objects share their members in the same way.
    v._elements = std::make_shared<std::vector<JsonValue>>();
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v._kind = Kind::Object;
    v._members = std::make_shared<std::vector<Member>>();
    return v;
}

JsonValue JsonValue::Guid(const QUuid& value) {
    return String(Guid::ToText(value));
}

JsonValue JsonValue::Date(const DateTime& value) {
    return String(Json::FormatDate(value));
}

// Does not look for an existing member of that name. Duplicates are kept in order, Write puts them
// all out, and Find picks the last.
JsonValue& JsonValue::Add(const QString& name, JsonValue value) {
    if (_kind != Kind::Object)
        throw JsonError("Add on a JSON value that is not an object");
    _members->emplace_back(name, std::move(value));
    return *this;
}

JsonValue& JsonValue::Append(JsonValue value) {
    if (_kind != Kind::Array)
        throw JsonError("Append on a JSON value that is not an array");
    _elements->push_back(std::move(value));
    return *this;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
    // Lets callers loop over a node of another kind as if it were empty; being static, it keeps
    // the returned reference valid.
    static const std::vector<Member> none;
    return _members ? *_members : none;
}

const std::vector<JsonValue>& JsonValue::Elements() const {
    static const std::vector<JsonValue> none;
    return _elements ? *_elements : none;
}

// Searches from first to last without stopping early, so a later duplicate wins. The pointer
// refers into the member vector, and a further Add to the object can invalidate it.
const JsonValue* JsonValue::Find(const QString& name) const {
    const JsonValue* found = nullptr;
    for (const auto& [key, value] : Members())
        if (key == name)
            found = &value;
    return found;
}

namespace {
// Never returns, which is why the readers below can use the value straight after their check
// without an else branch.
[[noreturn]] void Mismatch(const QString& what, const char* expected) {
    throw JsonError(QStringLiteral("The JSON value for '%1' must be %2.")
                        .arg(what, QLatin1String(expected))
                        .toStdString());
}
} // namespace

bool JsonValue::ToBool(const QString& what) const {
    if (_kind != Kind::Bool)
        Mismatch(what, "true or false");
    return _bool;
}

int JsonValue::ToInt32(const QString& what) const {
    // Works on the text as written, so 1.0 and 1e3 are refused although their values are whole. A
    // minus sign is allowed, a plus sign or a leading zero is not.
    static const QRegularExpression integer(QStringLiteral("^-?(0|[1-9][0-9]*)$"));
    if (_kind != Kind::Number || !integer.match(_text).hasMatch())
        Mismatch(what, "a whole number");
    bool ok = false;
    // Longer texts are far outside 32 bits and skip the conversion. For 2147483648 the conversion
    // succeeds, and the range check below then refuses it as one above the maximum.
    const qint64 value = _text.size() <= 19 ? _text.toLongLong(&ok) : 0;
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Mismatch(what, "a 32-bit whole number");
    return int(value);
}

QString JsonValue::ToNullableString(const QString& what) const {
    if (_kind == Kind::Null)
        return {};
    if (_kind != Kind::String)
        Mismatch(what, "a string or null");
    // Never hands back a null text for a JSON string, so callers can tell "" from JSON null by
    // isNull().
    return _text.isNull() ? QStringLiteral("") : _text;
}

QUuid JsonValue::ToGuid(const QString& what) const {
    // Checked first because QUuid::fromString reports malformed text only by returning a null
    // QUuid, and it also accepts a form in braces.
    static const QRegularExpression hyphenated(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (_kind != Kind::String || !hyphenated.match(_text).hasMatch())
        Mismatch(what, "a GUID of 36 characters");
    return QUuid::fromString(_text);
}

DateTime JsonValue::ToDate(const QString& what) const {
    if (_kind != Kind::String)
        Mismatch(what, "a date and time");
    const auto date = Json::ParseDate(_text);
    if (!date)
        Mismatch(what, "an ISO 8601 date and time");
    return *date;
}

namespace Json {

QString FormatDate(const DateTime& value) {
    // Round-trip form "yyyy-MM-ddTHH:mm:ss.fffffff" plus zone; drop trailing fraction zeros.
    QString text = value.ToRoundTripString();
    // Index of the decimal point, which relies on the date and time before it taking exactly 19
    // characters and on seven digits following it. A text ending in 09.1200000Z is cut to 09.12
    // and gets its Z back.
    const qsizetype point = 19;
    qsizetype end = point + 8; // just past the seventh digit
    const QString zone = text.mid(end);
    text.truncate(end);
    while (end > point + 1 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    // All seven digits were zeros, so the point goes as well: 09.0000000Z becomes 09Z.
    if (end == point + 1)
        end = point;
    text.truncate(end);
    return text + zone;
}

std::optional<DateTime> ParseDate(const QString& text) {
    const auto parsed = DateTime::TryParse(text);
    if (!parsed)
        return std::nullopt;
    // The mark counts in either case and with white space after it. Any other text keeps the value
    // just as TryParse gave it.
    if (text.trimmed().endsWith(QLatin1Char('Z'), Qt::CaseInsensitive))
        return parsed->ToUniversalTime();
    return parsed;
}

namespace {

// Output is pure ASCII. The loop runs over UTF-16 units, so a character outside the 16-bit range
// comes out as two escapes in a row, the pair that ParseString joins again.
void WriteString(QString& out, const QString& value) {
    static const char* const hex = "0123456789ABCDEF";
    out += QLatin1Char('"');
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        case '\b':
            out += QLatin1String("\\b");
            continue;
        case '\f':
            out += QLatin1String("\\f");
            continue;
        default:
            break;
        }
        const bool escape = u < 0x20 || u > 0x7E || u == '"' || u == '&' || u == '\'' || u == '+' ||
                            u == '<' || u == '>' || u == '`';
        if (!escape) {
            out += c;
            continue;
        }
        out += QLatin1String("\\u");
        // Takes four bits at a time from the top, so 0x00E9 gives 0, 0, E, 9.
        for (int shift = 12; shift >= 0; shift -= 4)
            out += QLatin1Char(hex[(u >> shift) & 0xF]);
    }
    out += QLatin1Char('"');
}

// Here depth is the level of the line on which the value starts: children are indented one level
// further, and the closing bracket returns to it.
void WriteValue(QString& out, const JsonValue& value, int depth) {
    const auto indent = [&](int level) {
        out += QLatin1Char('\n');
        out += QString(level * 2, QLatin1Char(' '));
    };
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        out += QLatin1String("null");
        break;
    case JsonValue::Kind::Bool:
        out += value.ToBool(QString()) ? QLatin1String("true") : QLatin1String("false");
        break;
    case JsonValue::Kind::Number:
        // Goes out unescaped and unchecked, so whoever calls NumberText must supply valid number
        // text.
        out += value.Lexeme();
        break;
    case JsonValue::Kind::String:
        WriteString(out, value.Lexeme());
        break;
    case JsonValue::Kind::Array: {
        const auto& elements = value.Elements();
        if (elements.empty()) {
            out += QLatin1String("[]");
            break;
        }
        out += QLatin1Char('[');
        for (size_t i = 0; i < elements.size(); ++i) {
            indent(depth + 1);
            WriteValue(out, elements[i], depth + 1);
            if (i + 1 < elements.size())
                out += QLatin1Char(',');
        }
        indent(depth);
        out += QLatin1Char(']');
        break;
    }
    case JsonValue::Kind::Object: {
        const auto& members = value.Members();
        if (members.empty()) {
            out += QLatin1String("{}");
            break;
        }
        out += QLatin1Char('{');
        for (size_t i = 0; i < members.size(); ++i) {
            indent(depth + 1);
            WriteString(out, members[i].first);
            out += QLatin1String(": ");
            WriteValue(out, members[i].second, depth + 1);
            if (i + 1 < members.size())
                out += QLatin1Char(',');
        }
        indent(depth);
        out += QLatin1Char('}');
        break;
    }
    }
}

// Recursive descent over one text. It keeps a reference to that text, which must outlive it, and
// never resets its position or value count, so each document needs a new Parser.
class Parser {
public:
    Parser(const QString& text, qsizetype maxValues) : _text(text), _maxValues(maxValues) {}

    JsonValue ParseDocument() {
        SkipWhitespace();
        JsonValue value = ParseValue(0);
        SkipWhitespace();
        // Without this check, text such as "1 2" would be accepted as 1.
        if (_pos != _text.size())
            Fail("unexpected text after the end of the document");
        return value;
    }

private:
    // Reports the current offset in UTF-16 units, counted from 0: "[1 2]" fails at position 3.
    // Where a character was consumed before being tested, as in strings, the offset is already one
    // past it.
    [[noreturn]] void Fail(const char* message) const {
        throw JsonError(QStringLiteral("Invalid JSON at position %1: %2")
                            .arg(_pos)
                            .arg(QLatin1String(message))
                            .toStdString());
    }

    // Past the end this gives the null character, which matches no punctuation or digit, so
    // callers can compare without testing AtEnd first.
    QChar Peek() const { return _pos < _text.size() ? _text.at(_pos) : QChar(); }
    bool AtEnd() const { return _pos >= _text.size(); }

    void SkipWhitespace() {
        while (!AtEnd()) {
            const char16_t c = _text.at(_pos).unicode();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++_pos;
        }
    }

    void Expect(QLatin1String word) {
        // The view is cut off at the end of the text, so a shortened word like "tru" compares
        // unequal without reading out of range.
        if (QStringView(_text).mid(_pos, word.size()) != word)
            Fail("unknown literal");
        _pos += word.size();
    }

    JsonValue ParseValue(int depth) {
        if (AtEnd())
            Fail("unexpected end of the document");
        // Counts containers as well as their contents, before anything is built: "[1,2]" is three
        // values and fails at the 2 when maxValues is 2.
        if (++_values > _maxValues)
            Fail("the document holds too many values");
        const char16_t c = Peek().unicode();
        switch (c) {
        case '{':
            // Each container adds one level and scalars add none, so 64 nested arrays pass and the
            // 65th fails. This also bounds the recursion.
            return ParseObject(depth + 1);
        case '[':
            return ParseArray(depth + 1);
        case '"':
            return JsonValue::String(ParseString());
        case 't':
            Expect(QLatin1String("true"));
            return JsonValue::Bool(true);
        case 'f':
            Expect(QLatin1String("false"));
            return JsonValue::Bool(false);
        case 'n':
            Expect(QLatin1String("null"));
            return {};
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                return ParseNumber();
            Fail("unexpected character");
        }
    }

    JsonValue ParseObject(int depth) {
        if (depth > MaxDepth)
            Fail("nesting is too deep");
        ++_pos; // '{'
        JsonValue object = JsonValue::Object();
        SkipWhitespace();
        // The empty object is handled before the loop, so a closing brace after a comma meets the
        // name check and is refused.
        if (Peek() == QLatin1Char('}')) {
            ++_pos;
            return object;
        }
        while (true) {
            SkipWhitespace();
            if (Peek() != QLatin1Char('"'))
                Fail("a member name was expected");
            QString name = ParseString();
            SkipWhitespace();
            if (Peek() != QLatin1Char(':'))
                Fail("':' was expected");
            ++_pos;
            SkipWhitespace();
            // Passes on its own depth unchanged; ParseValue adds the level if the member is itself
            // a container.
            object.Add(name, ParseValue(depth));
            SkipWhitespace();
            if (Peek() == QLatin1Char(',')) {
                ++_pos;
                continue;
            }
            if (Peek() == QLatin1Char('}')) {
                ++_pos;
                return object;
            }
            Fail("',' or '}' was expected");
        }
    }

    JsonValue ParseArray(int depth) {
        if (depth > MaxDepth)
            Fail("nesting is too deep");
        ++_pos; // '['
        JsonValue array = JsonValue::Array();
        SkipWhitespace();
        if (Peek() == QLatin1Char(']')) {
            ++_pos;
            return array;
        }
        while (true) {
            SkipWhitespace();
            // After a comma a value is required, so in "[1,]" the bracket reaches ParseValue and
            // fails there as an unexpected character.
            array.Append(ParseValue(depth));
            SkipWhitespace();
            if (Peek() == QLatin1Char(',')) {
                ++_pos;
                continue;
            }
            if (Peek() == QLatin1Char(']')) {
                ++_pos;
                return array;
            }
            Fail("',' or ']' was expected");
        }
    }

    // The four hexadecimal digits of a "u" escape.
    char16_t ParseHexEscape() {
        // Each digit shifts the earlier ones up by four bits: 00e9 runs through 0, 0, 14 and ends
        // at 14 * 16 + 9 = 233.
        int code = 0;
        for (int i = 0; i < 4; ++i)
            code = code * 16 + HexDigit();
        return char16_t(code);
    }

    int HexDigit() {
        if (AtEnd())
            Fail("unexpected end in an escape");
        const char16_t c = _text.at(_pos++).unicode();
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        Fail("invalid hexadecimal digit in an escape");
    }

    QString ParseString() {
        ++_pos; // opening quote
        // Must start as non-null: JsonValue::String turns a null text into JSON null, so "" would
        // otherwise change its kind.
        QString result = QStringLiteral("");
        while (true) {
            if (AtEnd())
                Fail("unterminated string");
            const QChar c = _text.at(_pos++);
            if (c == QLatin1Char('"'))
                return result;
            // Line breaks and tabs inside a string are accepted only as escapes.
            if (c.unicode() < 0x20)
                Fail("control character in a string");
            if (c != QLatin1Char('\\')) {
                result += c;
                continue;
            }
            if (AtEnd())
                Fail("unterminated escape");
            const char16_t e = _text.at(_pos++).unicode();
            switch (e) {
            case '"':
                result += QLatin1Char('"');
                break;
            case '\\':
                result += QLatin1Char('\\');
                break;
            case '/':
                result += QLatin1Char('/');
                break;
            case 'b':
                result += QLatin1Char('\b');
                break;
            case 'f':
                result += QLatin1Char('\f');
                break;
            case 'n':
                result += QLatin1Char('\n');
                break;
            case 'r':
                result += QLatin1Char('\r');
                break;
            case 't':
                result += QLatin1Char('\t');
                break;
            case 'u': {
                const char16_t code = ParseHexEscape();
                // A surrogate stands for nothing alone; UTF-8 would write it as "?".
                if (QChar::isLowSurrogate(code))
                    Fail("unpaired surrogate in an escape");
                result += QChar(code);
                if (QChar::isHighSurrogate(code)) {
                    if (QStringView(_text).mid(_pos, 2) != QLatin1String("\\u"))
                        Fail("unpaired surrogate in an escape");
                    _pos += 2;
                    const char16_t low = ParseHexEscape();
                    if (!QChar::isLowSurrogate(low))
                        Fail("unpaired surrogate in an escape");
                    result += QChar(low);
                }
                break;
            }
            default:
                Fail("invalid escape");
            }
        }
    }

    // By hand: a regular expression would look at the whole rest of the text for each number.
    JsonValue ParseNumber() {
        const qsizetype start = _pos;
        if (Peek() == QLatin1Char('-'))
            ++_pos;
        // A leading zero stands alone. In "[012]" the number ends after the 0, and ParseArray then
        // refuses the 1 for want of a comma or bracket.
        if (Peek() == QLatin1Char('0'))
            ++_pos;
        else
            SkipDigits();
        if (Peek() == QLatin1Char('.')) {
            // A point needs a digit after it, so "1." fails in SkipDigits, and so does an exponent
            // without digits.
            ++_pos;
            SkipDigits();
        }
        if (Peek() == QLatin1Char('e') || Peek() == QLatin1Char('E')) {
            ++_pos;
            if (Peek() == QLatin1Char('+') || Peek() == QLatin1Char('-'))
                ++_pos;
            SkipDigits();
        }
        // Keeps the exact spelling, so 1.50 is written back as 1.50 and large numbers lose no
        // digits.
        return JsonValue::NumberText(_text.mid(start, _pos - start));
    }

    // One digit or more.
    void SkipDigits() {
        const auto isDigit = [this] {
            return Peek() >= QLatin1Char('0') && Peek() <= QLatin1Char('9');
        };
        // This first test makes a lone "-" an error; the loop then stops by itself at the end of
        // the text, where Peek gives the null character.
        if (!isDigit())
            Fail("invalid number");
        while (isDigit())
            ++_pos;
    }

    const QString& _text;
    const qsizetype _maxValues;
    qsizetype _pos = 0;
    qsizetype _values = 0;
};

} // namespace

QString Write(const JsonValue& value) {
    QString out;
    WriteValue(out, value, 0);
    return out;
}

JsonValue Parse(const QString& text, qsizetype maxValues) {
    // The temporary Parser lives until the document is returned, well within the life of the text
    // it refers to.
    return Parser(text, maxValues).ParseDocument();
}

} // namespace Json
