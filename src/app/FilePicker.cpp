#include "app/FilePicker.h"

#include "viewmodels/Unobserved.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QWindow>

#include <utility>

namespace {

// "QR pictures (*.png *.jpg)", as the picker lists a type.
QString NameFilter(const FileTypeFilter& filter) {
    return filter.Name + QStringLiteral(" (") + filter.Patterns.join(u' ') + u')';
}

// "csv" for "*.csv": the suffix a typed name without one gets. None when the type's first
// pattern is not of that form.
QString DefaultSuffix(const FileTypeFilter& type) {
    const QString pattern = type.Patterns.value(0);
    if (!pattern.startsWith(QStringLiteral("*.")))
        return {};
    const QString suffix = pattern.mid(2);
    const bool plain = !suffix.isEmpty() && !suffix.contains(u'*') && !suffix.contains(u'?') &&
                       !suffix.contains(u'[');
    return plain ? suffix : QString();
}

// Qt's dialog asks the working folder, not the folder it shows, whether a typed relative name is
// a folder: with a default suffix, the name of a subfolder typed and accepted became a file
// "name.suffix" beside it instead of opening it. Here it opens, as for a name typed elsewhere.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // Absent when the desktop's own dialog is in use; that one resolves names itself.
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = name != nullptr ? name->text() : QString();
        if (!typed.isEmpty() && !typed.startsWith(u'~') && QDir::isRelativePath(typed)) {
            const QFileInfo target(directory().absoluteFilePath(typed));
            if (target.isDir()) {
                setDirectory(target.absoluteFilePath());
                name->clear();
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

FilePicker::~FilePicker() {
    for (const QPointer<QFileDialog>& dialog : std::as_const(_open)) {
        if (dialog == nullptr)
            continue;
        // Closed without an answer: the callbacks belong to a window that is going away.
        QObject::disconnect(dialog, &QDialog::finished, nullptr, nullptr);
        delete dialog;
    }
}

QString FilePicker::StartFolder() const {
    if (!_lastFolder.isEmpty() && QFileInfo(_lastFolder).isDir())
        return _lastFolder;
    return QDir::homePath();
}

void FilePicker::PickOpenFiles(QWindow* owner, const QString& title,
                               const QList<FileTypeFilter>& filters, bool multiple,
                               std::function<void(const QStringList&)> done) {
    auto* dialog = new QFileDialog(nullptr, title, StartFolder());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList nameFilters;
    for (const FileTypeFilter& filter : filters)
        nameFilters.append(NameFilter(filter));
    dialog->setNameFilters(nameFilters);
    Open(dialog, owner, std::move(done));
}

void FilePicker::PickSaveFile(QWindow* owner, const QString& title, const QString& suggestedName,
                              const FileTypeFilter& type,
                              std::function<void(const QString&)> done) {
    auto* dialog = new SaveFileDialog(nullptr, title, StartFolder());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(NameFilter(type));
    dialog->setDefaultSuffix(DefaultSuffix(type));
    dialog->selectFile(suggestedName);
    Open(dialog, owner,
         [done = std::move(done)](const QStringList& paths) { done(paths.value(0)); });
}

void FilePicker::PickFolder(QWindow* owner, const QString& title,
                            std::function<void(const QString&)> done) {
    auto* dialog = new QFileDialog(nullptr, title, StartFolder());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    Open(dialog, owner,
         [done = std::move(done)](const QStringList& paths) { done(paths.value(0)); });
}

void FilePicker::Open(QFileDialog* dialog, QWindow* owner,
                      std::function<void(const QStringList&)> done) {
    const bool answersFolders = dialog->fileMode() == QFileDialog::Directory;
    dialog->setWindowModality(Qt::WindowModal);
    if (owner != nullptr) {
        // The program's windows are no widgets, so the dialog has no parent widget: its own
        // window names the owner, which the window manager, the desktop's dialog and Qt's
        // modality all follow.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(owner);
    }
    _open.append(dialog);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this, dialog, answersFolders, done = std::move(done)](int result) {
                         Finish(dialog, answersFolders, result == QDialog::Accepted, done);
                     });
    // Not exec(): a nested event loop under Qt Quick would run the pages' timers and bindings
    // inside this call.
    dialog->open();
}

void FilePicker::Finish(QFileDialog* dialog, bool answersFolders, bool accepted,
                        const std::function<void(const QStringList&)>& done) {
    // A dialog can be finished again before it is gone; its answer counts once.
    QObject::disconnect(dialog, &QDialog::finished, nullptr, nullptr);
    QStringList paths;
    if (accepted)
        for (const QString& path : dialog->selectedFiles())
            if (!path.isEmpty())
                paths.append(QFileInfo(path).absoluteFilePath());
    _open.removeAll(dialog);
    dialog->deleteLater();
    if (!paths.isEmpty())
        _lastFolder = answersFolders ? paths.first() : QFileInfo(paths.first()).absolutePath();
    StartUnobserved("Handling a closed picker", [&] { done(paths); });
}
