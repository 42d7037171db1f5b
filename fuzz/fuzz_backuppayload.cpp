// The whole-store payload on any text: what the reader takes as a payload must come back the
// same after a trip through the writer and the reader. Local times are those of a zone with
// daylight saving time, so that its repeated autumn hour is met too.
#include "services/BackupPayload.h"
#include "utils/Json.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool SameAccount(const Account& a, const Account& b) {
    return a.Id() == b.Id() && a.Name() == b.Name() && a.Issuer() == b.Issuer() &&
           a.Secret() == b.Secret() && a.Type() == b.Type() && a.Digits() == b.Digits() &&
           a.Period() == b.Period() && a.Counter() == b.Counter() &&
           a.SortOrder() == b.SortOrder() &&
           a.CreatedAt().ToUniversalTime() == b.CreatedAt().ToUniversalTime() &&
           a.UpdatedAt().ToUniversalTime() == b.UpdatedAt().ToUniversalTime() &&
           a.Group() == b.Group() && a.Icon() == b.Icon() && a.IsFavorite() == b.IsFavorite();
}

bool SameSettings(const Settings& a, const Settings& b) {
    return a.Theme() == b.Theme() && a.Language() == b.Language() &&
           a.RefreshPeriod() == b.RefreshPeriod() && a.AutoLockMinutes() == b.AutoLockMinutes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<BackupPayload> payload;
    try {
        payload = BackupPayload::FromJson(text);
    } catch (const JsonError&) {
        return 0;
    }
    if (!payload)
        return 0;

    const QString written = payload->ToJson();
    std::optional<BackupPayload> back;
    try {
        back = BackupPayload::FromJson(written);
    } catch (const JsonError&) {
        std::abort(); // the writer wrote a payload its own reader refuses
    }
    if (!back || back->Accounts.has_value() != payload->Accounts.has_value() ||
        bool(back->Settings) != bool(payload->Settings))
        std::abort();
    if (payload->Accounts) {
        if (back->Accounts->size() != payload->Accounts->size())
            std::abort();
        for (size_t i = 0; i < payload->Accounts->size(); ++i)
            if (!SameAccount(*(*payload->Accounts)[i], *(*back->Accounts)[i]))
                std::abort();
    }
    if (payload->Settings && !SameSettings(*payload->Settings, *back->Settings))
        std::abort();
    if (back->ToJson() != written)
        std::abort();
    return 0;
}
