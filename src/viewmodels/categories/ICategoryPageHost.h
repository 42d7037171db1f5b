#pragma once

// What the category page needs of the window around it: the account page, which it reloads
// after it changed accounts. The main view model fills it in.
class ICategoryPageHost {
public:
    virtual ~ICategoryPageHost() = default;

    // Reloads the account page; throws what that load throws ("Locked"). UI thread.
    virtual void ReloadAccountList() = 0;
};
