#pragma once

#include <QString>

// What a page may ask of the main window's navigation, so pages need not know the main view
// model. Called on the UI thread.
class INavigation {
public:
    virtual ~INavigation() = default;
    // Shows the page whose sidebar label is the UI text `labelKey` ("Lang.Nav.Backup"), as if the
    // user had chosen it; nothing happens when no page has that label.
    virtual void NavigateTo(const QString& labelKey) = 0;
    // Asks the window to open the QR import.
    virtual void RequestQrImport() = 0;
};
