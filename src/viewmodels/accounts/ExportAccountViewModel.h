#pragma once

#include "models/Account.h"
#include "services/IMessageService.h"
#include "viewmodels/ViewModelBase.h"

#include <QList>
#include <QString>

class ExportAccountViewModel;
class RelayCommand;

enum class ExportMode : int { Single = 0, Batch = 1 };
enum class ExportFormat : int { QrCode = 0, Url = 1 };

// One tickable row of the export dialog's account list. It reads the caller's account at every
// read and never changes it. UI thread only.
class ExportAccountItem : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString Issuer READ Issuer CONSTANT)
    Q_PROPERTY(QString DisplayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString DisplayIssuer READ DisplayIssuer CONSTANT)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)

public:
    // Longer names and issuers are shown as this many UTF-16 units and "...".
    static constexpr int DisplayLength = 30;

    // Unticked until the view model ticks it.
    ExportAccountItem(AccountPtr account, ExportAccountViewModel* parent);

    const AccountPtr& Account() const { return _account; }
    QString Name() const { return _account->Name(); }
    // "" for an account without issuer.
    QString Issuer() const;
    QString DisplayName() const;
    QString DisplayIssuer() const;
    bool IsSelected() const { return _isSelected; }
    // A change announces IsSelected here, then SelectedCount on the parent.
    void SetIsSelected(bool value);

signals:
    void IsSelectedChanged();

private:
    bool _isSelected = false;
    ExportAccountViewModel* _parent;
    AccountPtr _account;
};

// The export dialog's state: the accounts offered (all ticked at start), the mode (one account
// or several), the format (QR picture or link text, only QR in batch mode), the busy flag and
// status line of a running export. It writes nothing; the dialog does. UI thread only.
class ExportAccountViewModel : public ViewModelBase {
    Q_OBJECT
    // The rows, one per account in the given order; fixed after construction.
    Q_PROPERTY(QList<QObject*> Accounts READ AccountRows CONSTANT)
    Q_PROPERTY(int ExportMode READ ExportModeValue NOTIFY ExportModeChanged)
    Q_PROPERTY(bool IsSingleMode READ IsSingleMode NOTIFY IsSingleModeChanged)
    Q_PROPERTY(bool IsBatchMode READ IsBatchMode NOTIFY IsBatchModeChanged)
    Q_PROPERTY(int SelectedFormat READ SelectedFormatValue NOTIFY SelectedFormatChanged)
    Q_PROPERTY(bool IsQrCodeFormat READ IsQrCodeFormat NOTIFY IsQrCodeFormatChanged)
    Q_PROPERTY(bool IsUrlFormat READ IsUrlFormat NOTIFY IsUrlFormatChanged)
    Q_PROPERTY(bool CanSelectFormat READ CanSelectFormat NOTIFY CanSelectFormatChanged)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(QString StatusMessage READ StatusMessage NOTIFY StatusMessageChanged)
    // What the status line tells, a MessageType value: Info while the files are made, Success
    // once they are written; the view colours the line by it.
    Q_PROPERTY(int StatusKind READ StatusKind NOTIFY StatusKindChanged)
    Q_PROPERTY(int SelectedCount READ SelectedCount NOTIFY SelectedCountChanged)
    Q_PROPERTY(RelayCommand* SetSingleModeCommand READ SetSingleModeCommand CONSTANT)
    Q_PROPERTY(RelayCommand* SetBatchModeCommand READ SetBatchModeCommand CONSTANT)
    Q_PROPERTY(
        RelayCommand* NotifySelectionChangedCommand READ NotifySelectionChangedCommand CONSTANT)

public:
    // One row per account, every row ticked; single mode, QR format, idle.
    explicit ExportAccountViewModel(const AccountList& accounts, QObject* parent = nullptr);

    const QList<ExportAccountItem*>& Accounts() const { return _accounts; }
    QList<QObject*> AccountRows() const;

    ::ExportMode ExportMode() const { return _exportMode; }
    int ExportModeValue() const { return static_cast<int>(_exportMode); }
    // A change announces the mode and its flags, then lets a batch fall back to QR.
    void SetExportMode(::ExportMode value);
    bool IsSingleMode() const { return _exportMode == ExportMode::Single; }
    bool IsBatchMode() const { return _exportMode == ExportMode::Batch; }
    bool CanSelectFormat() const { return IsSingleMode(); }

    ExportFormat SelectedFormat() const { return _selectedFormat; }
    int SelectedFormatValue() const { return static_cast<int>(_selectedFormat); }
    // Does not look at the mode: callers choose Url only while CanSelectFormat holds.
    void SetSelectedFormat(ExportFormat value);
    bool IsQrCodeFormat() const { return _selectedFormat == ExportFormat::QrCode; }
    bool IsUrlFormat() const { return _selectedFormat == ExportFormat::Url; }

    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool value);
    // Null while there is no status line.
    const QString& StatusMessage() const { return _statusMessage; }
    int StatusKind() const { return static_cast<int>(_statusKind); }
    void SetStatusMessage(const QString& value, MessageType kind);

    // Counted afresh at every read.
    int SelectedCount() const;
    RelayCommand* SetSingleModeCommand() const { return _setSingleModeCommand; }
    RelayCommand* SetBatchModeCommand() const { return _setBatchModeCommand; }
    RelayCommand* NotifySelectionChangedCommand() const { return _notifySelectionChangedCommand; }

    void NotifySelectionChanged();
    // In batch mode a chosen link format falls back to QR.
    void UpdateFormatAvailability();
    // The ticked accounts in row order, as they are now.
    AccountList GetSelectedAccounts() const;

signals:
    void ExportModeChanged();
    void IsSingleModeChanged();
    void IsBatchModeChanged();
    void SelectedFormatChanged();
    void IsQrCodeFormatChanged();
    void IsUrlFormatChanged();
    void CanSelectFormatChanged();
    void IsBusyChanged();
    void StatusMessageChanged();
    void StatusKindChanged();
    void SelectedCountChanged();

private:
    ::ExportMode _exportMode = ExportMode::Single;
    ExportFormat _selectedFormat = ExportFormat::QrCode;
    bool _isBusy = false;
    QString _statusMessage;
    MessageType _statusKind = MessageType::Info;
    QList<ExportAccountItem*> _accounts;
    RelayCommand* _setSingleModeCommand;
    RelayCommand* _setBatchModeCommand;
    RelayCommand* _notifySelectionChangedCommand;
};
