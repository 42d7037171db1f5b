// The account list recomputes every time-based code once a second; this measures that
// tick for 1,000 accounts next to the cost of one bare HMAC-SHA1.
#include "data/DatabaseContext.h"
#include "data/SettingsRepository.h"
#include "services/NtpTimeProvider.h"
#include "services/OtpService.h"
#include "services/TimeService.h"
#include "utils/Base32.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

constexpr int AccountCount = 1000;

// Secrets as people store them: 20 random bytes in Base32, a few of them written in
// lower-case groups.
QList<QString> MakeSecrets() {
    QList<QString> secrets;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < AccountCount; ++i) {
        QByteArray key(20, '\0');
        for (char& b : key)
            b = static_cast<char>(random->bounded(256));
        QString secret = Base32::Encode(key);
        if (i % 10 == 0)
            secret = secret.toLower().replace(QLatin1Char('='), QString());
        secrets.append(secret);
    }
    return secrets;
}

void BM_TickOfThousandAccounts(benchmark::State& state) {
    // The real clock in system mode; the settings are never read, so the data folder
    // only has to exist somewhere harmless.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    const DatabaseContext context;
    SettingsRepository settings(context);
    NtpTimeProvider ntp;
    TimeService clock(settings, ntp);
    const OtpService otpService(clock);
    const IOtpService& service = otpService;
    const QList<QString> secrets = MakeSecrets();

    for (auto _ : state) {
        for (const QString& secret : secrets) {
            auto pair = service.GetTotpWithRemaining(secret, 6, 30);
            benchmark::DoNotOptimize(pair);
        }
    }
    state.SetItemsProcessed(state.iterations() * AccountCount);
}
BENCHMARK(BM_TickOfThousandAccounts)->Unit(benchmark::kMicrosecond);

void BM_BareHmacSha1(benchmark::State& state) {
    const unsigned char key[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    unsigned char message[8] = {0, 0, 0, 0, 3, 0x5F, 0x1A, 0x2B};
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        HMAC(EVP_sha1(), key, sizeof key, message, sizeof message, hash, &length);
        benchmark::DoNotOptimize(hash);
        ++message[7];
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareHmacSha1)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
