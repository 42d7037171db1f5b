#pragma once

// What a page may ask of the main window's navigation, so pages need not know the main view
// model. Called on the UI thread.
class INavigation {
public:
    virtual ~INavigation() = default;
    virtual void NavigateToAccountList() = 0;
    virtual void NavigateToBackup() = 0;
    virtual void NavigateToTimeSettings() = 0;
    // Asks the window to open the QR import.
    virtual void RequestQrImport() = 0;
};
