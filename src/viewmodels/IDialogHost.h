#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// One named file type of a picker: "QR pictures" with {"*.png", "*.jpg"}.
struct FileTypeFilter {
    QString Name;
    QStringList Patterns;
};

// What a page may open over the main window: its own modal dialogs, the message and confirm
// windows, and the file pickers. The main window implements it; tests fake it and drive the
// dialog models directly. Every callback runs exactly once on the UI thread, after the window or
// picker has closed, however it was closed; a failure inside it is logged, never thrown on.
class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // Opens the dialog view at `view` (a path under the views without suffix, such as
    // "backup/ExportBackupDialog") bound to `model` as its `vm`. The dialog window owns the model
    // from then on. `closed` gets the window's `result` property (invalid when the dialog set
    // none, as after Cancel). Returns false, with `model` deleted and `closed` not called, when the
    // view cannot be created.
    virtual bool ShowDialog(const QString& view, QObject* model,
                            std::function<void(const QVariant& result)> closed) = 0;
    // A message with one button.
    virtual void ShowMessage(const QString& title, const QString& message,
                             std::function<void()> closed = nullptr) = 0;
    // A yes-or-no question: true only after Confirm.
    virtual void ShowConfirm(const QString& title, const QString& message,
                             std::function<void(bool confirmed)> answered) = 0;

    // The open-file picker: the chosen local paths, none when cancelled.
    virtual void PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters,
                               bool multiple, std::function<void(const QStringList&)> done) = 0;
    // The save-file picker: the chosen local path, empty when cancelled.
    virtual void PickSaveFile(const QString& title, const QString& suggestedName,
                              const FileTypeFilter& type,
                              std::function<void(const QString&)> done) = 0;
    // The folder picker: the chosen folder's local path, empty when cancelled.
    virtual void PickFolder(const QString& title, std::function<void(const QString&)> done) = 0;
};
