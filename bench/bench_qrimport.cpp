// Costs of reading QR pictures for an import: a photo-like and a clean picture through our
// decoder beside zxing-cpp's own ReadBarcodes on the same pixels with the same options, and a batch
// of twenty pictures on the worker pool beside the same pictures one after another, with the
// longest time the UI thread went without running its timer while the batch ran.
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
#include <string>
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

// A 1024 by 768 white picture with the code drawn straight at its middle, as a screenshot.
QImage Clean(int n) {
    QImage clean(1024, 768, QImage::Format_RGB32);
    clean.fill(Qt::white);
    QPainter painter(&clean);
    painter.drawImage(QPoint(512 - 170, 384 - 170), QrCodeGenerator::Generate(Link(n), 340, 340));
    painter.end();
    return clean;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// zxing-cpp's own entry point on the picture's pixels as they are in memory, with the options
// our decoder passes: what a decode would cost without our layer.
bool ReferenceFinds(const QImage& picture, const std::string& text) {
    static const auto hints = ZXing::DecodeHints()
                                  .setFormats(ZXing::BarcodeFormat::QRCode)
                                  .setTryHarder(true)
                                  .setTryRotate(true);
    constexpr auto format =
        Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ZXing::ImageFormat::BGRX : ZXing::ImageFormat::XRGB;
    const ZXing::Results results =
        ZXing::ReadBarcodes(ZXing::ImageView(picture.constBits(), picture.width(), picture.height(),
                                             format, int(picture.bytesPerLine())),
                            hints);
    return results.size() == 1 && results.front().text() == text;
}

// One iteration decodes the picture once with our decoder and once with the reference, the
// order alternating so that the machine's load falls on both alike; the iteration time is ours,
// the counters are medians over the pairs.
void BM_DecodeBesideReadBarcodes(benchmark::State& state, QImage (*picture)(int)) {
    const QImage image = picture(0);
    const QString link = Link(0);
    const std::string linkText = link.toStdString();
    std::vector<double> ours, reference, ratio;
    bool oursFirst = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        qint64 oursNs = 0;
        qint64 referenceNs = 0;
        bool found = true;
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (turn == 0) == oursFirst;
            timer.start();
            found = (oursNow ? QrCodeDecoder::DecodeQrTexts(image) == QStringList{link}
                             : ReferenceFinds(image, linkText)) &&
                    found;
            (oursNow ? oursNs : referenceNs) = timer.nsecsElapsed();
        }
        if (!found) {
            state.SkipWithError("code not found");
            break;
        }
        oursFirst = !oursFirst;
        ours.push_back(double(oursNs));
        reference.push_back(double(referenceNs));
        ratio.push_back(double(oursNs) / double(referenceNs));
        state.SetIterationTime(double(oursNs) / 1e9);
    }
    if (ours.empty())
        return;
    state.counters["ours_ns"] = Median(ours);
    state.counters["zxing_ns"] = Median(reference);
    state.counters["ratio"] = Median(ratio);
}
BENCHMARK_CAPTURE(BM_DecodeBesideReadBarcodes, photo, Photo)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_DecodeBesideReadBarcodes, clean, Clean)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
