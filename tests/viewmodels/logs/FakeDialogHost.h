#pragma once

#include "viewmodels/IDialogHost.h"

// A dialog host whose save picker answers with `Answer` (empty: cancelled) and remembers what it
// was asked; it opens no dialog and no other picker.
class FakeDialogHost : public IDialogHost {
public:
    QString Answer;
    int Picks = 0;
    QString Title;
    QString SuggestedName;
    FileTypeFilter Type;

    bool ShowDialog(const QString&, QObject* model, std::function<void(const QVariant&)>) override {
        delete model;
        return false;
    }
    void ShowMessage(const QString&, const QString&, std::function<void()>) override {}
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {}
    void PickOpenFiles(const QString&, const QList<FileTypeFilter>&, bool,
                       std::function<void(const QStringList&)>) override {}
    void PickSaveFile(const QString& title, const QString& suggestedName,
                      const FileTypeFilter& type,
                      std::function<void(const QString&)> done) override {
        ++Picks;
        Title = title;
        SuggestedName = suggestedName;
        Type = type;
        done(Answer);
    }
    void PickFolder(const QString&, std::function<void(const QString&)>) override {}
};
