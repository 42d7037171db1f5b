#include "viewmodels/shell/AboutViewModel.h"

#include "utils/UrlLauncher.h"

AboutViewModel::AboutViewModel(QObject* parent)
    : ViewModelBase(parent),
      _openGitHubRepoCommand(new RelayCommand([this] { OpenGitHubRepo(); }, nullptr, this)) {}

void AboutViewModel::OpenGitHubRepo() {
    UrlLauncher::TryOpen(GitHubRepoUrl());
}
