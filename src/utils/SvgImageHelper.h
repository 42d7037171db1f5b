#pragma once

#include <QImage>
#include <QString>

// The one renderer of SVG icons: a provider's icon, an issuer's icon on an account card, an
// entry of an icon picker. Icon text is either a whole SVG document or the path data of one
// 24 by 24 drawing, filled with a separate colour. Every text is made safe (SvgSanitizer) before
// it is drawn, from memory only.
//
// Views get icons through the image provider "svgicons": ImageUrl names a registered text at a
// pixel size and the current generation. The generation goes up when the cache is cleared and
// when the theme switches, so a view that reads its icon's URL again asks for a new picture.
//
// Everything here is safe from any thread: the cache and the registry are locked, the theme
// flag is atomic.
class SvgImageHelper {
public:
    // The image provider's name in "image://svgicons/...".
    static constexpr const char* ProviderId = "svgicons";
    // The largest side a URL may ask for.
    static constexpr int MaxSide = 1024;

    // The SVG drawn into a transparent width-by-height picture, keeping its aspect ratio and
    // centred; with adaptDarkMode in the dark theme, its black fills are drawn white first.
    // Pictures are cached by the whole text, the size and the effective dark flag. A null image
    // for blank text, a size below one pixel, text that the sanitiser refuses or that does not
    // draw (nothing is cached then).
    static QImage FromSvgString(const QString& svgContent, int width = 64, int height = 64,
                                bool adaptDarkMode = true);
    // Empties the cache and starts a new generation.
    static void ClearCache();
    static int CacheSize();

    // A document of one path: <svg xmlns="…" viewBox="0 0 24 24"><path d="P" fill="C"/></svg>
    // with the colour "#000000" when none is given. Null (no icon) when the path data has a
    // character outside the path alphabet or the colour is neither "#rgb", "#rrggbb" nor a
    // colour name, which could otherwise end the attribute and add markup.
    static QString WrapPathDataAsSvg(const QString& pathData, const QString& color = QString());
    // Whether the text is a whole document rather than path data: after leading white space it
    // begins with "<svg", "<?xml" or "<!DOCTYPE svg", or with "<!--" and holds "<svg" somewhere
    // (letters in any case).
    static bool IsFullSvg(const QString& content);
    // The text with its black fills white: the attribute forms fill="#000000", "#000", "black",
    // "#181717" and "#191C1F", and the same values as a whole style value after "fill:" (ended by
    // ";", a quote, "}", white space or the end; "fill:#000080" stays). Case-sensitive.
    static QString AdaptForDarkMode(const QString& svg);
    // Whether a UI application runs in the dark theme; the application tells (SetDarkMode).
    static bool IsDarkMode();
    // Called by the UI application when the theme in effect changes, and with false when it
    // ends; a change starts a new generation.
    static void SetDarkMode(bool dark);

    // A number standing for the text, the same for the same text for the life of the process;
    // -1 for blank text.
    static int Register(const QString& svgContent);
    // "image://svgicons/<id>/<width>x<height>/<generation>", or the empty text for id -1.
    static QString ImageUrl(int id, int width, int height);
    // What the image provider answers for "<id>/<width>x<height>/<generation>": the registered
    // text drawn by FromSvgString with dark adaptation; null for an id or size it cannot read.
    static QImage RequestImage(const QString& imageId);
    static quint64 Generation();
};
