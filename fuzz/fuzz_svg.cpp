// Any text through the SVG sanitiser and the shape-to-path converter. What the sanitiser lets
// through must be well-formed and keep no link to outside the text, so sanitising it again
// changes nothing.
#include "utils/SvgParser.h"
#include "utils/SvgSanitizer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const std::optional<QString> safe = SvgSanitizer::Sanitize(text)) {
        const std::optional<QString> again = SvgSanitizer::Sanitize(*safe);
        if (!again || *again != *safe)
            std::abort();
    }

    SvgParser::ParseSvgContent(text);
    SvgParser::CleanColor(text);
    if (const std::optional<SvgParser::Matrix> matrix = SvgParser::ParseTransform(text))
        SvgParser::ApplyTransformToPath(text, *matrix);
    SvgParser::ApplyTransformToPath(text, SvgParser::Matrix{2, 0.5, -0.5, 2, 10, -3});
    return 0;
}
