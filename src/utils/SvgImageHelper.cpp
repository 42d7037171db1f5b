/*
 * Draws SVG texts as pictures, keeps the pictures for reuse and serves them by URL. Register gives
 * a text a number, ImageUrl builds a URL from that number, a size and the generation, and
 * RequestImage reads the part after the provider name back and draws through FromSvgString. The
 * picture cache and the registry share one mutex, while the dark mode and the generation are
 * atomics outside it. Changing the mode or clearing the cache raises the generation, so URLs built
 * afterwards differ from earlier ones.
 */
#include "utils/SvgImageHelper.h"

#include "utils/SvgSanitizer.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace {

// Svg is the text as the caller gave it, before any dark adaptation, so Dark is what keeps the
// light and the dark picture of one icon apart.
struct CacheKey {
    QString Svg;
    int Width;
    int Height;
    bool Dark;

    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.Svg, key.Width, key.Height, key.Dark);
}

// The cache holds every picture drawn until ClearCache; the registry every text ever shown.
struct State {
    QMutex Lock;
    QHash<CacheKey, QImage> Cache;
    QHash<QString, int> IdsBySvg;
    // The index is the id. Entries are only ever appended, so an id stays valid until the process
    // ends.
    QStringList SvgsById;
};

State& Shared() {
    static State state;
    return state;
}

std::atomic<bool> DarkMode{false};
std::atomic<quint64> CurrentGeneration{0};

bool IsBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The letters, digits, signs and separators of SVG path data.
bool IsPathData(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') ||
               QStringView(u"MmZzLlHhVvCcSsQqTtAaEe.,+- \t\r\n\f").contains(c);
    });
}

bool IsHexColor(const QString& color) {
    if (color.size() != 4 && color.size() != 7)
        return false;
    if (color.front() != u'#')
        return false;
    return std::all_of(color.cbegin() + 1, color.cend(),
                       [](QChar c) { return QStringView(u"0123456789abcdefABCDEF").contains(c); });
}

bool IsColorName(const QString& color) {
    const bool letters = !color.isEmpty() && std::all_of(color.cbegin(), color.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
    return letters && QColor::isValidColorName(color);
}

// The fills AdaptForDarkMode turns white.
constexpr std::array<const char16_t*, 5> DarkFills = {u"#000000", u"#000", u"black", u"#181717",
                                                      u"#191C1F"};

// Keeps a short colour from matching the start of a longer one: "#000" in "fill:#0000FF" is
// followed by "0", so that fill is left alone.
bool EndsStyleValue(QChar c) {
    return c.isSpace() || QStringView(u";\"'}").contains(c);
}

QImage Render(const QString& svg, int width, int height) {
    const std::optional<QString> safe = SvgSanitizer::Sanitize(svg);
    if (!safe)
        return {};
    QSvgRenderer renderer(safe->toUtf8());
    if (!renderer.isValid())
        return {};
    const QRectF box = renderer.viewBoxF();
    // Also false for NaN.
    if (!(box.width() > 0) || !(box.height() > 0))
        return {};
    // The smaller ratio fits both sides: a 24 x 12 box in 48 x 48 gives min(2, 4) = 2, so it is
    // drawn 48 x 24, starting 12 pixels down.
    const auto scale = std::min(static_cast<float>(width / box.width()),
                                static_cast<float>(height / box.height()));
    const QSizeF drawn(box.width() * scale, box.height() * scale);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(
        &painter,
        QRectF(QPointF((width - drawn.width()) / 2, (height - drawn.height()) / 2), drawn));
    return image;
}

} // namespace

QImage SvgImageHelper::FromSvgString(const QString& svgContent, int width, int height,
                                     bool adaptDarkMode) {
    if (IsBlank(svgContent) || width < 1 || height < 1)
        return {};
    // Read once, so the key and the drawing agree even if the mode changes meanwhile.
    const bool dark = adaptDarkMode && IsDarkMode();
    CacheKey key{svgContent, width, height, dark};
    State& state = Shared();
    {
        const QMutexLocker locker(&state.Lock);
        const auto found = state.Cache.constFind(key);
        if (found != state.Cache.cend())
            return *found;
    }
    // Drawn without the lock, so a slow picture does not hold up other threads. A failure is not
    // cached and is tried again on the next call.
    QImage image = Render(dark ? AdaptForDarkMode(svgContent) : svgContent, width, height);
    if (image.isNull())
        return {};
    const QMutexLocker locker(&state.Lock);
    // Drawn twice at once: the first picture stays.
    if (!state.Cache.contains(key))
        state.Cache.insert(std::move(key), image);
    return image;
}

// Registered texts and their ids stay, so URLs handed out earlier still resolve.
void SvgImageHelper::ClearCache() {
    State& state = Shared();
    {
        const QMutexLocker locker(&state.Lock);
        state.Cache.clear();
    }
    ++CurrentGeneration;
}

int SvgImageHelper::CacheSize() {
    State& state = Shared();
    const QMutexLocker locker(&state.Lock);
    return static_cast<int>(state.Cache.size());
}

QString SvgImageHelper::WrapPathDataAsSvg(const QString& pathData, const QString& color) {
    // The default black is in DarkFills and is written below as a double-quoted attribute, the
    // form AdaptForDarkMode replaces, so such icons turn white in dark mode.
    const QString fill = color.isEmpty() ? QStringLiteral("#000000") : color;
    // Both go into the markup unescaped, so they are checked first: neither test lets a quote or
    // an angle bracket through.
    if (!IsPathData(pathData) || !(IsHexColor(fill) || IsColorName(fill)))
        return {};
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") +
           QStringLiteral(R"(<path d=")") + pathData + QStringLiteral(R"(" fill=")") + fill +
           QStringLiteral(R"("/></svg>)");
}

bool SvgImageHelper::IsFullSvg(const QString& content) {
    if (content.isEmpty())
        return false;
    const QStringView rest = QStringView(content).trimmed();
    const auto begins = [&](QStringView start) {
        return rest.startsWith(start, Qt::CaseInsensitive);
    };
    return begins(u"<svg") || begins(u"<?xml") || begins(u"<!DOCTYPE svg") ||
           (begins(u"<!--") && rest.contains(u"<svg", Qt::CaseInsensitive));
}

QString SvgImageHelper::AdaptForDarkMode(const QString& svg) {
    QString text = svg;
    // The closing quote is part of the search, so "#000" does not match the start of "#000000".
    for (const char16_t* fill : DarkFills)
        text.replace(QStringLiteral("fill=\"") + QString::fromUtf16(fill) + u'"',
                     QStringLiteral("fill=\"#FFFFFF\""));
    const QString white = QStringLiteral("#FFFFFF");
    // The search goes on from just after the last hit, which lies before the replaced value, so
    // the change of length does not matter.
    for (qsizetype at = text.indexOf(u"fill:"); at >= 0; at = text.indexOf(u"fill:", at + 1)) {
        const qsizetype value = at + 5;
        for (const char16_t* fill : DarkFills) {
            const QStringView black(fill);
            const qsizetype end = value + black.size();
            if (QStringView(text).sliced(value).startsWith(black) &&
                (end == text.size() || EndsStyleValue(text[end]))) {
                text.replace(value, black.size(), white);
                break;
            }
        }
    }
    return text;
}

bool SvgImageHelper::IsDarkMode() {
    return DarkMode.load();
}

void SvgImageHelper::SetDarkMode(bool dark) {
    // The old value comes back from exchange, so setting the same mode again leaves the generation
    // as it is.
    if (DarkMode.exchange(dark) != dark)
        ++CurrentGeneration;
}

// A text seen before gets its old number. Blank text gets -1, which ImageUrl turns into an empty
// URL.
int SvgImageHelper::Register(const QString& svgContent) {
    if (IsBlank(svgContent))
        return -1;
    State& state = Shared();
    const QMutexLocker locker(&state.Lock);
    const auto found = state.IdsBySvg.constFind(svgContent);
    if (found != state.IdsBySvg.cend())
        return *found;
    const auto id = static_cast<int>(state.SvgsById.size());
    state.SvgsById.append(svgContent);
    state.IdsBySvg.insert(svgContent, id);
    return id;
}

QString SvgImageHelper::ImageUrl(int id, int width, int height) {
    if (id < 0)
        return QStringLiteral("");
    // Id 3 at 24 x 24 in generation 2 ends in "3/24x24/2". Qt Quick caches pictures by URL, so a
    // new generation makes it ask again.
    return QStringLiteral("image://%1/%2/%3x%4/%5")
        .arg(QLatin1String(ProviderId))
        .arg(id)
        .arg(width)
        .arg(height)
        .arg(Generation());
}

QImage SvgImageHelper::RequestImage(const QString& imageId) {
    const QStringList parts = imageId.split(u'/');
    // The third part, the generation, must be there but its value is not read.
    if (parts.size() != 3)
        return {};
    const QStringList size = parts[1].split(u'x');
    bool idRead = false;
    bool widthRead = false;
    bool heightRead = false;
    const int id = parts[0].toInt(&idRead);
    const int width = size.value(0).toInt(&widthRead);
    const int height = size.value(1).toInt(&heightRead);
    if (!idRead || !widthRead || !heightRead || size.size() != 2 || width > MaxSide ||
        height > MaxSide)
        return {};
    // The text is copied out and the lock released before FromSvgString, which takes the same
    // non-recursive mutex and would otherwise deadlock.
    QString svg;
    {
        State& state = Shared();
        const QMutexLocker locker(&state.Lock);
        if (id < 0 || id >= state.SvgsById.size())
            return {};
        svg = state.SvgsById.at(id);
    }
    return FromSvgString(svg, width, height, true);
}

quint64 SvgImageHelper::Generation() {
    return CurrentGeneration.load();
}
