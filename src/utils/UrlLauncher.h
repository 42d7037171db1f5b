#pragma once

#include <QString>

// Opens a web link in the desktop's browser.
namespace UrlLauncher {

// Only absolute http and https links are opened: first through the desktop's handler,
// then through xdg-open with the link as its one argument (never through a shell).
// True when something was started to open it.
bool TryOpen(const QString& url);

// Whether TryOpen would accept the link at all.
bool IsOpenable(const QString& url);

} // namespace UrlLauncher
