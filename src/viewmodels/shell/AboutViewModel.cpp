/*
 * Supplies the About page's sidebar entry and a command that opens the project's web page in the
 * browser.
 */
#include "viewmodels/shell/AboutViewModel.h"

#include "utils/UrlLauncher.h"

AboutViewModel::AboutViewModel(QObject* parent)
    : ViewModelBase(parent),
      _openGitHubRepoCommand(new RelayCommand([this] { OpenGitHubRepo(); }, nullptr, this)) {}

// MainViewModel shows the built-in label first and replaces it with the text found under the key
// each time a language is applied.
PageEntry AboutViewModel::Page() const {
    // The glyph: a circled letter i.
    return {
        QStringLiteral("Lang.Nav.About"), QStringLiteral("关于"),
        QStringLiteral(
            "M2.5 12 a9.5 9.5 0 1 0 19 0 a9.5 9.5 0 1 0 -19 0zM4.3 12 a7.7 7.7 0 1 0 15.4 0 a7.7 "
            "7.7 0 1 0 -15.4 0zM10.7 7.9 a1.3 1.3 0 1 0 2.6 0 a1.3 1.3 0 1 0 -2.6 0zM11.7 "
            "10.4H12.3a0.6 0.6 0 0 1 0.6 0.6V16.4a0.6 0.6 0 0 1 -0.6 0.6H11.7a0.6 0.6 0 0 1 -0.6 "
            "-0.6V11a0.6 0.6 0 0 1 0.6 -0.6z"),
        ModuleViewUrl(QStringLiteral("shell/AboutPage"))};
}

void AboutViewModel::OpenGitHubRepo() {
    UrlLauncher::TryOpen(GitHubRepoUrl());
}
