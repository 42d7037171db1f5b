// Costs of exporting accounts: one QR picture encoded as PNG, and a folder export of many
// accounts with owner-only atomic files. They say why the export writes off the UI thread.
#include "services/AccountExporter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString Link(int n) {
    return QStringLiteral("otpauth://totp/Example%3auser%1%40example.com?secret="
                          "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP&issuer=Example&digits=6&period=30")
        .arg(n);
}

void BM_QrPicturePng(benchmark::State& state) {
    const QString link = Link(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(AccountExporter::QrPicture(link));
}
BENCHMARK(BM_QrPicturePng)->Unit(benchmark::kMillisecond);

// Half of the accounts share a name, so the batch also names files apart.
void BM_FolderExport(benchmark::State& state) {
    std::vector<AccountExporter::Entry> entries;
    for (int i = 0; i < state.range(0); ++i)
        entries.push_back({QStringLiteral("user%1").arg(i / 2), Link(i)});
    QTemporaryDir dir;
    for (auto _ : state) {
        if (AccountExporter::WriteQrPictures(dir.path(), entries) !=
            static_cast<int>(entries.size()))
            state.SkipWithError("a file was not written");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FolderExport)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
