// Costs of reading QR pictures for an import: one photo-like picture through our decoder beside
// zxing-cpp's own ReadBarcodes on the same grey buffer with the same options, and a batch of
// twenty pictures on the worker pool beside the same pictures one after another, with the longest
// time the UI thread went without running its timer while the batch ran.
#include "utils/QrCodeDecoder.h"
#include "utils/QrCodeGenerator.h"
#include "viewmodels/accounts/QrImportReader.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPainter>
#include <QPromise>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

QString Link(int n) {
    return QStringLiteral("otpauth://totp/Example:user%1@example.com?secret=JBSWY3DPEHPK3PXP&"
                          "issuer=Example")
        .arg(n);
}

// A 1024 by 768 photo-like picture: a busy background of coloured shapes and noise, the code
// scaled to an odd size and turned a little, as a phone photo of a screen comes out.
QImage Photo(int n) {
    QImage photo(1024, 768, QImage::Format_RGB32);
    QRandomGenerator random(quint32(1000 + n));
    photo.fill(QColor(120, 130, 110));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 300; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256),
                                random.bounded(60, 200)));
        painter.drawEllipse(random.bounded(1024), random.bounded(768), random.bounded(10, 120),
                            random.bounded(10, 120));
    }
    painter.translate(512 + random.bounded(-60, 60), 384 + random.bounded(-40, 40));
    painter.rotate(6 + random.bounded(0, 5));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage code = QrCodeGenerator::Generate(Link(n), 256, 256);
    painter.drawImage(QRect(-170, -170, 340, 340), code);
    painter.end();
    for (int i = 0; i < 20000; ++i) {
        const int x = random.bounded(1024);
        const int y = random.bounded(768);
        const QRgb p = photo.pixel(x, y);
        const int d = random.bounded(-30, 30);
        photo.setPixel(x, y,
                       qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                            std::clamp(qBlue(p) + d, 0, 255)));
    }
    return photo;
}

const ZXing::DecodeHints& Hints() {
    static const auto hints = ZXing::DecodeHints()
                                  .setFormats(ZXing::BarcodeFormat::QRCode)
                                  .setTryHarder(true)
                                  .setTryRotate(true);
    return hints;
}

void BM_DecodePhoto(benchmark::State& state) {
    const QImage photo = Photo(0);
    for (auto _ : state) {
        if (QrCodeDecoder::DecodeQrTexts(photo) != QStringList{Link(0)})
            state.SkipWithError("code not found");
    }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond);

// The reader alone, on the grey buffer our decoder hands it (the same weights).
void BM_ZXingReadBarcodesOnGrey(benchmark::State& state) {
    const QImage photo = Photo(0);
    std::vector<uint8_t> lum(size_t(photo.width()) * size_t(photo.height()));
    for (int y = 0; y < photo.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            lum[size_t(y) * photo.width() + x] = static_cast<uint8_t>(
                (77 * qRed(line[x]) + 150 * qGreen(line[x]) + 29 * qBlue(line[x]) + 128) >> 8);
    }
    for (auto _ : state) {
        const ZXing::Results results = ZXing::ReadBarcodes(
            ZXing::ImageView(lum.data(), photo.width(), photo.height(), ZXing::ImageFormat::Lum),
            Hints());
        if (results.size() != 1)
            state.SkipWithError("code not found");
    }
}
BENCHMARK(BM_ZXingReadBarcodesOnGrey)->Unit(benchmark::kMillisecond);

// Twenty pictures with one code each, written as PNG files as the picker hands them over.
class Pictures {
public:
    Pictures() {
        for (int n = 0; n < 20; ++n) {
            const QString path = _dir.filePath(QStringLiteral("photo%1.png").arg(n));
            Photo(n).save(path, "PNG");
            Sources.append(QrImportImageSource::FromFile(path));
        }
    }
    QrImportImageSources Sources;

private:
    QTemporaryDir _dir;
};

Pictures& TwentyPictures() {
    static Pictures pictures;
    return pictures;
}

void BM_TwentyPicturesOneAfterAnother(benchmark::State& state) {
    const QrImportImageSources& sources = TwentyPictures().Sources;
    for (auto _ : state) {
        for (const QrImportImageSource& source : sources) {
            if (QrImportReader::ReadPicture(source).Texts.size() != 1)
                state.SkipWithError("code not found");
        }
    }
}
BENCHMARK(BM_TwentyPicturesOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the UI thread's event loop, asleep between events as in the program, with a 5 ms timer
// until `done` finishes; the longest time between two ticks.
template <typename T> qint64 LongestGapUntil(const QFuture<T>& done) {
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(done);
    sinceTick.start();
    tick.start();
    if (!done.isFinished())
        loop.exec();
    return std::max(longestGap, sinceTick.elapsed());
}

// The form's batch, with the UI thread's event loop running meanwhile. Each batch is paired with
// the same twenty decoded one after another just before it, so that the ratio to the ideal
// (the sum of single decodes divided by the cores) compares runs made under the same conditions.
void BM_TwentyPicturesOnAllCores(benchmark::State& state) {
    const QrImportImageSources& sources = TwentyPictures().Sources;
    const int cores = QThread::idealThreadCount();
    qint64 longestGap = 0;
    double batchMs = 0;
    double idealMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer sequential;
        sequential.start();
        for (const QrImportImageSource& source : sources)
            QrImportReader::ReadPicture(source);
        idealMs += double(sequential.nsecsElapsed()) / 1e6 / cores;
        state.ResumeTiming();
        QElapsedTimer batch;
        batch.start();
        UnifiedAddAccountViewModel form({}, {}, {});
        QFuture<void> done = form.AddQrImagesAsync(sources);
        longestGap = std::max(longestGap, LongestGapUntil(done));
        batchMs += double(batch.nsecsElapsed()) / 1e6;
        if (form.QrItems()->Count() != 20)
            state.SkipWithError("a picture gave no row");
    }
    state.counters["cores"] = cores;
    state.counters["longest_ui_gap_ms"] = double(longestGap);
    state.counters["ratio_to_ideal"] = idealMs > 0 ? batchMs / idealMs : 0;
}

// The same event loop for 500 ms with nothing else to do: how late the machine itself runs it.
void BM_UiGapWhileIdle(benchmark::State& state) {
    qint64 longestGap = 0;
    for (auto _ : state) {
        QPromise<void> idle;
        QTimer::singleShot(500, [&] { idle.finish(); });
        longestGap = std::max(longestGap, LongestGapUntil(idle.future()));
    }
    state.counters["longest_ui_gap_ms"] = double(longestGap);
}
BENCHMARK(BM_UiGapWhileIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TwentyPicturesOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
