// Any text through the otpauth reader; whatever it reads must survive a trip through the
// writer and back unchanged.
#include "utils/OtpUriParser.h"
#include "utils/OtpUrlGenerator.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The result is dropped on purpose: this call only has to return. It stands outside the try,
    // so an exception of any type ends the run.
    OtpUriParser::ParseQuery(text);

    AccountPtr account;
    try {
        account = OtpUriParser::Parse(text);
    } catch (const std::invalid_argument&) {
        // Refusing the text this way is a normal outcome; another exception type would escape and
        // count as a failure.
        return 0;
    }
    // Null and empty differ here: an empty but non-null string passes.
    if (account->Name().isNull() || account->Issuer().isNull() || account->Secret().isNull())
        std::abort();

    // No try here: if the reader refuses the writer's own link, the exception escapes and fails
    // the run.
    const AccountPtr back = OtpUriParser::Parse(OtpUrlGenerator::Generate(*account));
    // Only the moving factor in use is compared: the period for TOTP, the counter otherwise.
    const bool totp = account->Type() == OtpType::Totp;
    if (back->Name() != account->Name() || back->Issuer() != account->Issuer() ||
        back->Secret() != account->Secret() || back->Type() != account->Type() ||
        back->Digits() != account->Digits() || (totp && back->Period() != account->Period()) ||
        (!totp && back->Counter() != account->Counter()))
        std::abort();
    return 0;
}
