#pragma once

#include <QString>

// The SVG icons the views show, named by image URLs that the QML module's image provider
// "icons" answers: "image://icons/<key>/<revision>". The key stands for the SVG text; the
// revision changes with BumpRevision (on a theme switch), so a view that reads an icon's URL
// again asks for a new picture in the new theme's colours. Safe from any thread: the provider
// may be asked from a loading thread.
namespace IconImages {

inline constexpr char ProviderId[] = "icons";

// The key of the SVG text (the hex SHA-1 of it), remembered for SvgFor; null for blank text.
QString Register(const QString& svg);
// The icon's URL at the current revision; the empty text for a null key.
QString Url(const QString& key);
// The SVG text behind a provider's image id ("<key>/<revision>"); null when not registered.
QString SvgFor(const QString& imageId);
void BumpRevision();

} // namespace IconImages
