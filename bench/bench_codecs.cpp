// Costs of the link and QR codecs: a 512-pixel export, decoding a phone-sized photo, and
// reading links.
#include "utils/GoogleAuthMigrationParser.h"
#include "utils/OtpUriParser.h"
#include "utils/QrCodeDecoder.h"
#include "utils/QrCodeGenerator.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Times the QR encoder, the QR decoder and two link parsers, each on input prepared before its
// timed loop. One sample link goes into the encoder, the drawn photo and the URI parser, so the
// decode benchmark can compare what it reads with the exact text it drew. The decode and migration
// benchmarks check each result, so a quick failure does not pass as a good time.
const QString SampleUri =
    QStringLiteral("otpauth://totp/Example%3aalice%40example.com?secret=JBFHX9CSUMMI2IFV&issuer="
                   "Example&digits=8");

void BM_GenerateQr512(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QrCodeGenerator::Generate(SampleUri, 512, 512));
}
BENCHMARK(BM_GenerateQr512)->Unit(benchmark::kMillisecond);

// A code of 400 pixels on a grey, half-transparent canvas of the given size.
void BM_DecodeQrPhoto(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    QImage photo(width, height, QImage::Format_ARGB32);
    photo.fill(QColor(180, 170, 160, 200));
    {
        // The block ends the painter before the decoder reads the photo. At width 1024 the code
        // starts at (341, 256) and still fits the 768 rows.
        QPainter painter(&photo);
        painter.drawImage(width / 3, height / 3, QrCodeGenerator::Generate(SampleUri, 400, 400));
    }
    for (auto _ : state) {
        const QStringList texts = QrCodeDecoder::DecodeQrTexts(photo);
        if (texts != QStringList{SampleUri})
            state.SkipWithError("code not found");
    }
}
BENCHMARK(BM_DecodeQrPhoto)->Arg(1024)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ParseOtpUri(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(OtpUriParser::Parse(SampleUri));
}
BENCHMARK(BM_ParseOtpUri);

// An export link with ten accounts, as Google Authenticator writes one.
void BM_ParseMigrationLink(benchmark::State& state) {
    QByteArray entry = QByteArray::fromHex("0a0a48656c6c6f21deadbeef1211616c69636540"
                                           "6578616d706c652e636f6d1a074578616d706c65"
                                           "200128013002");
    QByteArray payload;
    // Ten copies of one entry, so the count below holds only if the parser keeps duplicates. A
    // single length byte is a complete protobuf varint only up to 127; the entry has 46 bytes.
    for (int i = 0; i < 10; ++i)
        payload += '\x0a' + QByteArray(1, static_cast<char>(entry.size())) + entry;
    const QString link = QStringLiteral("otpauth-migration://offline?data=") +
                         QString::fromLatin1(payload.toBase64().toPercentEncoding());
    for (auto _ : state) {
        AccountList accounts;
        QString error;
        if (!GoogleAuthMigrationParser::TryParse(link, accounts, error) || accounts.size() != 10)
            state.SkipWithError("link not read");
    }
}
BENCHMARK(BM_ParseMigrationLink);

} // namespace

BENCHMARK_MAIN();
