#pragma once

#include "models/Account.h"
#include "services/AccountExporter.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/accounts/ExportAccountViewModel.h"

#include <QObject>
#include <QString>

#include <vector>

class IDialogHost;

// What the export dialog does with its buttons: ticking all rows or none, choosing the format,
// and the export itself, which asks for a file or a folder through the host's pickers, writes
// the files off the UI thread with AccountExporter and reports through the host's message
// window. One ticked account goes to a file the user names; several go as QR pictures into a
// folder the user picks. UI thread only; nothing throws out of it.
class ExportAccountDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(ExportAccountViewModel* ViewModel READ ViewModel CONSTANT)

public:
    // How long the success line shows before a one-file export closes the dialog.
    static constexpr int SuccessDelayMs = 1500;

    // Single mode for exactly one account, batch mode otherwise.
    ExportAccountDialogModel(const AccountList& accounts, IDialogHost& dialogs,
                             QObject* parent = nullptr);

    ExportAccountViewModel* ViewModel() const { return _viewModel; }

    Q_INVOKABLE void OnExportClick();
    Q_INVOKABLE void OnQrCodeFormatClick();
    // Only while the format can be chosen (single mode).
    Q_INVOKABLE void OnUrlFormatClick();
    Q_INVOKABLE void OnSelectAllClick();
    Q_INVOKABLE void OnDeselectAllClick();

signals:
    // A finished export: the dialog closes with `result` (true).
    void CloseRequested(bool result);

private:
    // What a file write running off the UI thread reports back.
    struct Outcome {
        QString Error;
        int Written = 0;
    };

    void ExportOneFile(const AccountExporter::Entry& entry, ExportFormat format);
    void ExportToFolder(std::vector<AccountExporter::Entry> entries);
    // Runs `write` off the UI thread and hands its outcome to `done` here.
    template <typename Write, typename Done> void RunWrite(Write write, Done done);
    void ShowFailure(const QString& message);
    void FinishOneFile();
    void BecomeIdle();

    ExportAccountViewModel* _viewModel;
    IDialogHost& _dialogs;
    // Last, so that it goes first and waits for a write still running.
    BackgroundRunner _writes{BackgroundRunner::Order::OneAtATime};
};
