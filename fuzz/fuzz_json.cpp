// The JSON reader on any text, and the writer and reader together: what the reader takes, the
// writer must write so that the reader gives back the same document.
#include "utils/Json.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Every string of the document, member names included, must survive UTF-8: a lone surrogate
// would come out as "?".
void CheckStrings(const JsonValue& value) {
    const auto check = [](const QString& text) {
        if (QString::fromUtf8(text.toUtf8()) != text)
            std::abort();
    };
    if (value.GetKind() == JsonValue::Kind::String)
        check(value.Lexeme());
    for (const auto& [name, member] : value.Members()) {
        check(name);
        CheckStrings(member);
    }
    for (const JsonValue& element : value.Elements())
        CheckStrings(element);
}

void Check(const QString& text) {
    JsonValue document;
    try {
        document = Json::Parse(text);
    } catch (const JsonError&) {
        return;
    }
    CheckStrings(document);
    const QString written = Json::Write(document);
    JsonValue again;
    try {
        again = Json::Parse(written);
    } catch (const JsonError&) {
        std::abort(); // the writer wrote something its own reader refuses
    }
    if (Json::Write(again) != written)
        std::abort();
}

} // namespace

// The first byte picks how the rest is read as text: as UTF-8, the way files are read, or
// as Latin-1, which reaches every control character and byte value unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    Check(data[0] & 1 ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length));
    return 0;
}
