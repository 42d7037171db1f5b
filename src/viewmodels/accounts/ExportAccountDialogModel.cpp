/*
 * Drives an export from the button click to the closing of the dialog. OnExportClick marks the
 * view model busy, turns the ticked accounts into name and link pairs, and asks for a file or a
 * folder. The picker's callback starts the write through RunWrite, whose outcome leads to a
 * success or failure report. The busy flag stays set across all these callbacks, and BecomeIdle is
 * the one place that clears it, so each way an export can end has to reach it. Callbacks hold the
 * model through a QPointer, because the dialog may be gone when they run.
 */
#include "viewmodels/accounts/ExportAccountDialogModel.h"

#include "utils/OtpUrlGenerator.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace {

QString Text(const char* key) {
    return UiText::Get(QLatin1String(key));
}

AccountExporter::Entry EntryOf(const Account& account) {
    return {account.Name(), OtpUrlGenerator::Generate(account)};
}

} // namespace

ExportAccountDialogModel::ExportAccountDialogModel(const AccountList& accounts,
                                                   IDialogHost& dialogs, QObject* parent)
    : QObject(parent), _viewModel(new ExportAccountViewModel(accounts, this)), _dialogs(dialogs) {
    // An empty list also gets batch mode, since only a count of exactly 1 means single.
    _viewModel->SetExportMode(accounts.size() == 1 ? ExportMode::Single : ExportMode::Batch);
}

void ExportAccountDialogModel::OnQrCodeFormatClick() {
    _viewModel->SetSelectedFormat(ExportFormat::QrCode);
}

void ExportAccountDialogModel::OnUrlFormatClick() {
    if (_viewModel->CanSelectFormat())
        _viewModel->SetSelectedFormat(ExportFormat::Url);
}

void ExportAccountDialogModel::OnSelectAllClick() {
    for (ExportAccountItem* row : _viewModel->Accounts())
        row->SetIsSelected(true);
    // Each row that changed has already notified through its setter. This call also covers the
    // case where no row changed.
    _viewModel->NotifySelectionChanged();
}

void ExportAccountDialogModel::OnDeselectAllClick() {
    for (ExportAccountItem* row : _viewModel->Accounts())
        row->SetIsSelected(false);
    _viewModel->NotifySelectionChanged();
}

void ExportAccountDialogModel::OnExportClick() {
    // A second click while a picker, a write or a closing message is pending must not start
    // another export.
    if (_viewModel->IsBusy())
        return;
    const AccountList accounts = _viewModel->GetSelectedAccounts();
    // Checked before the busy flag is set, so this return has nothing to undo.
    if (accounts.empty()) {
        _dialogs.ShowMessage(Text("Lang.Export.Title"), Text("Lang.Export.NoAccountSelected"));
        return;
    }
    _viewModel->SetIsBusy(true);
    _viewModel->SetStatusMessage(Text("Lang.Export.Generating"), MessageType::Info);
    // Links are made here, where the accounts live; only the file work leaves the UI thread.
    std::vector<AccountExporter::Entry> entries;
    // All links are made before any picker opens. One account that fails here stops the whole
    // export, and nothing has been written yet.
    try {
        for (const AccountPtr& account : accounts)
            entries.push_back(EntryOf(*account));
    } catch (const std::exception& error) {
        ShowFailure(QString::fromUtf8(error.what()));
        return;
    }
    const ExportFormat format = _viewModel->SelectedFormat();
    // The number of ticked rows decides, not the mode: in a batch of three with one row ticked,
    // the user names a single file.
    if (entries.size() == 1)
        ExportOneFile(entries.front(), format);
    else if (format == ExportFormat::QrCode)
        ExportToFolder(std::move(entries));
    else
        // A link file holds one account; the view offers links in single mode only.
        BecomeIdle();
}

void ExportAccountDialogModel::ExportOneFile(const AccountExporter::Entry& entry,
                                             ExportFormat format) {
    const bool qr = format == ExportFormat::QrCode;
    const QString title = Text(qr ? "Lang.Export.SaveQrCode" : "Lang.Export.SaveUrl");
    const QString suggested =
        qr ? AccountExporter::QrFileName(entry.Name) : AccountExporter::LinkFileName(entry.Name);
    const FileTypeFilter type =
        qr ? FileTypeFilter{Text("Lang.Export.PngImage"), {QStringLiteral("*.png")}}
           : FileTypeFilter{Text("Lang.Export.TextFile"), {QStringLiteral("*.txt")}};
    // The entry is captured by value, because the caller's vector may be gone by the time the user
    // has chosen a path.
    _dialogs.PickSaveFile(title, suggested, type,
                          [self = QPointer(this), entry, qr](const QString& path) {
                              if (self == nullptr)
                                  return;
                              // An empty path means that no file was chosen; the dialog becomes
                              // usable again without a message.
                              if (path.isEmpty()) {
                                  self->BecomeIdle();
                                  return;
                              }
                              // The write captures only copies and does not touch the model,
                              // because it runs off the UI thread.
                              self->RunWrite(
                                  [path, entry, qr] {
                                      if (qr)
                                          AccountExporter::WriteQrPicture(path, entry.Link);
                                      else
                                          AccountExporter::WriteLinkFile(path, entry.Link);
                                      return 1;
                                  },
                                  [self](const Outcome& outcome) {
                                      // The test is for null, not empty: a successful write leaves
                                      // Error null, while an exception with an empty message still
                                      // gives a non-null string and counts as a failure.
                                      if (outcome.Error.isNull())
                                          self->FinishOneFile();
                                      else
                                          self->ShowFailure(outcome.Error);
                                  });
                          });
}

void ExportAccountDialogModel::ExportToFolder(std::vector<AccountExporter::Entry> entries) {
    _dialogs.PickFolder(
        Text("Lang.Export.SelectFolder"),
        [self = QPointer(this), entries = std::move(entries)](const QString& folder) {
            if (self == nullptr)
                return;
            if (folder.isEmpty()) {
                self->BecomeIdle();
                return;
            }
            // The entries are copied into the write, not moved, so `total` is right whichever
            // argument is evaluated first.
            self->RunWrite(
                [folder, entries] { return AccountExporter::WriteQrPictures(folder, entries); },
                [self, total = entries.size()](const Outcome& outcome) {
                    if (!outcome.Error.isNull()) {
                        self->ShowFailure(outcome.Error);
                        return;
                    }
                    const QString summary =
                        UiText::Format(Text("Lang.Export.BatchSuccess"),
                                       {QString::number(outcome.Written), QString::number(total)});
                    // The files are written: the dialog behind the summary no longer says
                    // "Generating...".
                    self->_viewModel->SetStatusMessage(summary, MessageType::Success);
                    // Closing waits for the message's callback, so the summary is not cut short.
                    // The model is checked again there, because it may have gone in the meantime.
                    self->_dialogs.ShowMessage(Text("Lang.Export.Title"), summary, [self] {
                        if (self == nullptr)
                            return;
                        self->BecomeIdle();
                        emit self->CloseRequested(true);
                    });
                });
        });
}

// The body can stay in this source file because the calls to it are here too.
template <typename Write, typename Done>
void ExportAccountDialogModel::RunWrite(Write write, Done done) {
    _writes.Run(
        [write = std::move(write)] {
            Outcome outcome;
            // A standard exception is turned into text inside the background work, so `done`
            // handles success and failure through one Outcome.
            try {
                outcome.Written = write();
            } catch (const std::exception& error) {
                outcome.Error = QString::fromUtf8(error.what());
            }
            return outcome;
        },
        [done = std::move(done)](const BackgroundOutcome<Outcome>& finished) {
            StartUnobserved("Finishing an export", [&] { done(finished.Get()); });
        });
}

// Logs the failure and shows it. The dialog stays busy until the message's callback runs, so no
// new export starts behind the message.
void ExportAccountDialogModel::ShowFailure(const QString& message) {
    qCWarning(lcExport).noquote() << "Exporting accounts failed:" << message;
    _dialogs.ShowMessage(Text("Lang.Export.Failed"), message, [self = QPointer(this)] {
        if (self != nullptr)
            self->BecomeIdle();
    });
}

void ExportAccountDialogModel::FinishOneFile() {
    _viewModel->SetStatusMessage(Text("Lang.Export.Success"), MessageType::Success);
    // With `this` as context, the timer's call is dropped if the model is destroyed during the
    // delay. The busy flag stays set until then, so the success line is not replaced by another
    // export.
    QTimer::singleShot(SuccessDelayMs, this, [this] {
        emit CloseRequested(true);
        BecomeIdle();
    });
}

// The null string removes the status line together with the busy state.
void ExportAccountDialogModel::BecomeIdle() {
    _viewModel->SetIsBusy(false);
    _viewModel->SetStatusMessage(QString(), MessageType::Info);
}
