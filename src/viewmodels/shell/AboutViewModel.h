#pragma once

#include "viewmodels/IPage.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

// The About page: the program's name, version, web page and licence.
class AboutViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)
    Q_PROPERTY(QString GitHubRepoUrl READ GitHubRepoUrl CONSTANT)
    Q_PROPERTY(RelayCommand* OpenGitHubRepoCommand READ OpenGitHubRepoCommand CONSTANT)

public:
    // The project's web page.
    static inline const QString ProjectWebAddress = QStringLiteral("https://tolvane.org");

    explicit AboutViewModel(QObject* parent = nullptr);

    // The page loads nothing and follows language and theme through its bindings alone.
    PageEntry Page() const override;

    QString Title() const { return QStringLiteral("关于"); }
    QString GitHubRepoUrl() const { return ProjectWebAddress; }
    RelayCommand* OpenGitHubRepoCommand() const { return _openGitHubRepoCommand; }

    // Opens the web page in the desktop's browser; nothing is shown when that fails.
    void OpenGitHubRepo();

private:
    RelayCommand* _openGitHubRepoCommand;
};
