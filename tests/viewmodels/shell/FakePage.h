#pragma once

#include "viewmodels/IPage.h"
#include "viewmodels/ViewModelBase.h"

#include <functional>
#include <utility>

// A page that counts what the window asked of it and runs the given reactions (which may throw);
// it is its own view model.
class FakePage : public ViewModelBase, public IPage {
public:
    explicit FakePage(PageEntry entry) : _entry(std::move(entry)) {}

    std::function<void()> OnLoad;
    std::function<void()> OnLanguage;
    std::function<void()> OnTheme;
    int Loads = 0;
    int LanguageChanges = 0;
    int ThemeChanges = 0;
    IDialogHost* DialogHost = nullptr;

    PageEntry Page() const override { return _entry; }
    QFuture<void> Load() override {
        ++Loads;
        Run(OnLoad);
        return QtFuture::makeReadyFuture();
    }
    void OnLanguageChanged() override {
        ++LanguageChanges;
        Run(OnLanguage);
    }
    void OnThemeChanged() override {
        ++ThemeChanges;
        Run(OnTheme);
    }
    void SetDialogHost(IDialogHost& host) override { DialogHost = &host; }

private:
    static void Run(const std::function<void()>& reaction) {
        if (reaction)
            reaction();
    }

    PageEntry _entry;
};
