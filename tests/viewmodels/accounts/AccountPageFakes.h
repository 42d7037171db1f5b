/*
 * Stands in for the dialogs, clipboard and toasts of an account page and records each use in
 * public lists that a test reads. Dialogs and confirmations stay open until the test calls the
 * stored callback, whereas messages and file pickers are answered before the call returns.
 */
#pragma once

#include "services/Clipboard.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "viewmodels/IDialogHost.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

// Records what the page opens; the test closes each window with the result it wants.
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

    // Entries are never removed here, so the latest is at the back. Copy a callback out before
    // calling it if it may open another dialog, because push_back can move the stored ones.
    std::vector<Dialog> Dialogs;
    std::vector<Question> Questions;
    QStringList Messages;
    // False: every dialog view fails to load, as one that does not exist yet.
    bool ViewsExist = true;

    // Takes over the model either way: on false it is already deleted and closed is never called.
    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant&)> closed) override {
        if (!ViewsExist) {
            delete model;
            return false;
        }
        // The parent keeps the model alive after its dialog is closed, so a test can still inspect
        // it.
        model->setParent(&_windows);
        Dialogs.push_back({view, model, std::move(closed)});
        return true;
    }
    void ShowMessage(const QString& title, const QString& message,
                     std::function<void()> closed) override {
        Messages.append(title + u'|' + message);
        if (closed)
            closed();
    }
    void ShowConfirm(const QString& title, const QString& message,
                     std::function<void(bool)> answered) override {
        Questions.push_back({title, message, std::move(answered)});
    }
    // The pickers answer at once with an empty choice; done must be callable, as it is not
    // checked.
    void PickOpenFiles(const QString&, const QList<FileTypeFilter>&, bool,
                       std::function<void(const QStringList&)> done) override {
        done({});
    }
    void PickSaveFile(const QString&, const QString&, const FileTypeFilter&,
                      std::function<void(const QString&)> done) override {
        done({});
    }
    void PickFolder(const QString&, std::function<void(const QString&)> done) override { done({}); }

private:
    // Declared last and so destroyed first: the models go while the lists and their callbacks
    // still exist.
    QObject _windows;
};

// With Exists set to false, SetText fails and records nothing.
class FakeClipboard : public IClipboard {
public:
    QStringList Texts;
    bool Exists = true;

    bool SetText(const QString& text) override {
        if (!Exists)
            return false;
        Texts.append(text);
        return true;
    }
};

// Reports a fixed 30 seconds and ignores the setters; nothing is ever cleared, only the requests
// are listed.
class RecordingClipboardClear : public IClipboardClearService {
public:
    QStringList Scheduled;

    bool IsEnabled() const override { return true; }
    void SetIsEnabled(bool) override {}
    int DelaySeconds() const override { return 30; }
    void SetDelaySeconds(int) override {}
    void ScheduleClear(const QString& code) override { Scheduled.append(code); }
    void CancelScheduledClear() override {}
};

// Toasts as "success:text", "error:text" and so on.
class RecordingMessages : public IMessageService {
public:
    // One list for all four kinds keeps the order in which they were shown.
    QStringList Shown;

    void ShowWarning(const QString& message) override { Shown.append("warning:" + message); }
    void ShowSuccess(const QString& message) override { Shown.append("success:" + message); }
    void ShowError(const QString& message) override { Shown.append("error:" + message); }
    void ShowInfo(const QString& message) override { Shown.append("info:" + message); }
};
