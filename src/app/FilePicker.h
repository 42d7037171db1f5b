#pragma once

#include "viewmodels/IDialogHost.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWindow;

// The file and folder pickers: Qt Widgets' file dialog (the desktop's own where the platform
// offers one), modal over a window of the program. A picker starts in the folder of the last
// answer given to one during this run, else in the user's home; never in the working folder,
// which is only wherever the program happened to be started from.
//
// Needs a QApplication. UI thread only; throws nothing. Every `done` runs once on the UI thread
// after its picker has closed, with absolute local paths (none when the user cancelled); a
// failure inside it is logged, never thrown on. A picker still open when this object goes is
// closed without an answer.
class FilePicker {
public:
    FilePicker() = default;
    ~FilePicker();
    FilePicker(const FilePicker&) = delete;
    FilePicker& operator=(const FilePicker&) = delete;

    // Existing files of the given types; several only when `multiple`.
    void PickOpenFiles(QWindow* owner, const QString& title, const QList<FileTypeFilter>& filters,
                       bool multiple, std::function<void(const QStringList&)> done);
    // A file to write, named `suggestedName` to begin with. A typed name without a suffix gets
    // the type's; a typed absolute path (or "~/...") is taken as it is, one relative to the
    // folder shown. Overwriting an existing file needs the user's confirmation.
    void PickSaveFile(QWindow* owner, const QString& title, const QString& suggestedName,
                      const FileTypeFilter& type, std::function<void(const QString&)> done);
    // An existing folder.
    void PickFolder(QWindow* owner, const QString& title, std::function<void(const QString&)> done);

private:
    // Where the next picker starts.
    QString StartFolder() const;
    // Shows `dialog` (set up, owned from here on) modal over `owner` and hands its answer to
    // `done`. The next picker starts in the folder answered, or in the folder of the file
    // answered.
    void Open(QFileDialog* dialog, QWindow* owner, std::function<void(const QStringList&)> done);
    // The dialog has closed: hands its answer, if any, to `done` and lets the dialog go.
    void Finish(QFileDialog* dialog, bool answersFolders, bool accepted,
                const std::function<void(const QStringList&)>& done);

    QString _lastFolder;
    QList<QPointer<QFileDialog>> _open;
};
