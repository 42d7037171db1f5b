// The icon renderer on a theme switch: the account page's 200 cards (issuers of the 27 built-in
// providers) and the provider page's 27 cards ask the image provider for their 64-pixel icons
// after each page has emptied the cache, as the two pages do one after the other. Beside it, a
// request the cache answers, through the image provider and through FromSvgString, and making
// one icon safe. Apart from drawing, the shape-to-path converter on deeply nested text.
#include "data/BuiltInServiceProviders.h"
#include "utils/SvgImageHelper.h"
#include "utils/SvgParser.h"
#include "utils/SvgSanitizer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int CardCount = 200;
constexpr int IconSide = 64;

// The image provider's id of an icon, as the views ask for it.
QString ImageId(int id) {
    return SvgImageHelper::ImageUrl(id, IconSide, IconSide).mid(17);
}

void BM_ThemeSwitch(benchmark::State& state) {
    const auto& builtIns = BuiltInServiceProviders::All();
    std::vector<int> providers;
    for (const BuiltInServiceProvider& provider : builtIns)
        providers.push_back(SvgImageHelper::Register(provider.SvgContent));
    std::vector<int> cards;
    for (int i = 0; i < CardCount; ++i) {
        const auto match = BuiltInServiceProviders::MatchByName(
            builtIns[static_cast<std::size_t>(i) % builtIns.size()].Name);
        cards.push_back(SvgImageHelper::Register(match->first));
    }
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        SvgImageHelper::SetDarkMode(dark);
        SvgImageHelper::ClearCache();
        for (const int id : cards)
            benchmark::DoNotOptimize(SvgImageHelper::RequestImage(ImageId(id)));
        SvgImageHelper::ClearCache();
        for (const int id : providers)
            benchmark::DoNotOptimize(SvgImageHelper::RequestImage(ImageId(id)));
    }
    SvgImageHelper::SetDarkMode(false);
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond);

void BM_CacheHitThroughTheImageProvider(benchmark::State& state) {
    const QString id =
        ImageId(SvgImageHelper::Register(BuiltInServiceProviders::All()[0].SvgContent));
    SvgImageHelper::RequestImage(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(SvgImageHelper::RequestImage(id));
}
BENCHMARK(BM_CacheHitThroughTheImageProvider)->Unit(benchmark::kMicrosecond);

void BM_CacheHit(benchmark::State& state) {
    const QString& svg = BuiltInServiceProviders::All()[0].SvgContent;
    SvgImageHelper::FromSvgString(svg, IconSide, IconSide, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(SvgImageHelper::FromSvgString(svg, IconSide, IconSide, true));
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

void BM_Sanitize(benchmark::State& state) {
    const QString& svg = BuiltInServiceProviders::All()[0].SvgContent;
    for (auto _ : state)
        benchmark::DoNotOptimize(SvgSanitizer::Sanitize(svg));
}
BENCHMARK(BM_Sanitize)->Unit(benchmark::kMicrosecond);

// About 880 KB of groups with a line break after each tag: chains of groups nested as deep as
// the argument, one after the other. Chains at the nesting limit take the XML route with every
// line break read under a full stack of open elements; a single chain past it is refused there
// and searched by the fallback.
void BM_ConvertNestedGroups(benchmark::State& state) {
    const auto depth = static_cast<qsizetype>(state.range(0));
    const QString chain = QStringLiteral("<g>\n").repeated(depth) +
                          QStringLiteral("<path d=\"M1 1\"/>") +
                          QStringLiteral("</g>\n").repeated(depth);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">");
    while (svg.size() < 880 * 1024)
        svg += chain;
    svg += QStringLiteral("</svg>");
    for (auto _ : state)
        benchmark::DoNotOptimize(SvgParser::ParseSvgContent(svg));
}
BENCHMARK(BM_ConvertNestedGroups)
    ->Arg(SvgSanitizer::MaxDepth - 2)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
