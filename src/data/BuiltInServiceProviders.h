#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>

// One provider of the catalogue: display name (also the match key), a complete SVG document
// and the brand colour ("#" and six upper-case hexadecimal digits).
struct BuiltInServiceProvider {
    QString Name;
    QString SvgContent;
    QString Color;
};

// The well-known services the program ships with; copied into the provider table at first
// start and used to give accounts an icon by their issuer.
class BuiltInServiceProviders {
public:
    static constexpr std::size_t Count = 27;

    // Built on first use and never changed; the index is the seeded sort order.
    static const std::array<BuiltInServiceProvider, Count>& All();

    // The (SvgContent, Color) of the first entry whose name equals, contains or is contained
    // in `name` after both are lower-cased and stripped of spaces; nothing for a blank name.
    // A name of fewer than three characters is contained only as a word of its own (no letter or
    // digit right before or after it), so "Twitter X" gives X and "Dropbox" does not.
    static std::optional<std::pair<QString, QString>> MatchByName(const QString& name);

private:
    static QString Svg(const QString& pathData, const QString& fill);
    static QString Normalize(const QString& name);
};
