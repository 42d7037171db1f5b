/*
 * Vets a link as an absolute http or https URL with a host, then hands it to the desktop; check
 * and launch parse the same trimmed text in the same strict mode, so they agree on the URL.
 */
#include "utils/UrlLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace UrlLauncher {

bool IsOpenable(const QString& url) {
    if (url.trimmed().isEmpty())
        return false;
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.isRelative() && !parsed.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool TryOpen(const QString& url) {
    if (!IsOpenable(url))
        return false;
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (QDesktopServices::openUrl(parsed))
        return true;
    // True means only that xdg-open was started, not that it opened the link.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {parsed.toString(QUrl::FullyEncoded)});
}

} // namespace UrlLauncher
