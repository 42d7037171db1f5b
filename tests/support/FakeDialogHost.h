#pragma once

#include "viewmodels/IDialogHost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// Keeps what a page opens instead of showing it; a test closes a dialog with a result, answers
// a question, and lines up the files the open-file picker returns (none: cancelled). The dialog
// models live as long as the host, as they would live until their window is gone.
class FakeDialogHost : public IDialogHost {
public:
    struct Dialog {
        QString View;
        QObject* Model;
        std::function<void(const QVariant&)> Closed;
    };
    struct Question {
        QString Title;
        QString Message;
        std::function<void(bool)> Answered;
    };
    struct Pick {
        QString Title;
        QList<FileTypeFilter> Filters;
        bool Multiple;
    };

    std::vector<Dialog> Dialogs;
    std::vector<Question> Questions;
    // "title|message" of every message window.
    QStringList Messages;
    // Runs while a message window is shown, before it is closed.
    std::function<void()> WhileMessageShows;
    // False: every dialog view fails to load, as one that does not exist yet.
    bool ViewsExist = true;
    // What the next open-file pickers return, in turn; cancelled when none is left.
    QList<QStringList> PickedFiles;
    std::vector<Pick> Picks;
    // The save and folder pickers asked for, as "save|title|suggested name|type name|pattern" and
    // "folder|title"; they answer with these paths (empty: cancelled).
    QStringList PathPicks;
    QString SavePath;
    QString FolderPath;

    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant&)> closed) override {
        if (!ViewsExist) {
            delete model;
            return false;
        }
        model->setParent(&_windows);
        Dialogs.push_back({view, model, std::move(closed)});
        return true;
    }
    void ShowMessage(const QString& title, const QString& message,
                     std::function<void()> closed) override {
        Messages.append(title + u'|' + message);
        if (WhileMessageShows)
            WhileMessageShows();
        if (closed)
            closed();
    }
    void ShowConfirm(const QString& title, const QString& message,
                     std::function<void(bool)> answered) override {
        Questions.push_back({title, message, std::move(answered)});
    }
    void PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters, bool multiple,
                       std::function<void(const QStringList&)> done) override {
        Picks.push_back({title, filters, multiple});
        done(PickedFiles.isEmpty() ? QStringList() : PickedFiles.takeFirst());
    }
    void PickSaveFile(const QString& title, const QString& suggestedName,
                      const FileTypeFilter& type,
                      std::function<void(const QString&)> done) override {
        PathPicks.append(
            QStringList{"save", title, suggestedName, type.Name, type.Patterns.join(' ')}.join(
                '|'));
        done(SavePath);
    }
    void PickFolder(const QString& title, std::function<void(const QString&)> done) override {
        PathPicks.append("folder|" + title);
        done(FolderPath);
    }

    // The form of the newest dialog.
    template <typename T> T* Model() const {
        return Dialogs.empty() ? nullptr : qobject_cast<T*>(Dialogs.back().Model);
    }
    // Closes the newest dialog as its window does: with `result`, or none after Cancel.
    void Close(const QVariant& result = QVariant()) {
        Dialog dialog = std::move(Dialogs.back());
        Dialogs.pop_back();
        dialog.Closed(result);
    }

private:
    QObject _windows;
};
