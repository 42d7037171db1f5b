/*
 * Holds the rows, mode, format and status of an export form and keeps them consistent with each
 * other. Rows report a changed tick to their parent, which announces a new SelectedCount that is
 * counted afresh on each read. Setters raise the signals of the derived properties as well, and a
 * change of mode may also change the format.
 */
#include "viewmodels/accounts/ExportAccountViewModel.h"

#include "viewmodels/RelayCommand.h"
#include "viewmodels/ShortText.h"

#include <algorithm>

ExportAccountItem::ExportAccountItem(AccountPtr account, ExportAccountViewModel* parent)
    : ViewModelBase(parent), _parent(parent), _account(std::move(account)) {}

QString ExportAccountItem::Issuer() const {
    const QString& issuer = _account->Issuer();
    // Turns a null issuer into an empty, non-null string, so readers of the row do not meet a
    // null.
    return issuer.isNull() ? QStringLiteral("") : issuer;
}

QString ExportAccountItem::DisplayName() const {
    return ShortText(Name(), DisplayLength);
}

QString ExportAccountItem::DisplayIssuer() const {
    return ShortText(Issuer(), DisplayLength);
}

void ExportAccountItem::SetIsSelected(bool value) {
    // Only a real change notifies; setting the same value again stays silent.
    if (SetField(_isSelected, value, QStringLiteral("IsSelected")))
        _parent->NotifySelectionChanged();
}

ExportAccountViewModel::ExportAccountViewModel(const AccountList& accounts, QObject* parent)
    : ViewModelBase(parent) {
    // The view model is the parent of its rows, so they are destroyed with it.
    for (const AccountPtr& account : accounts)
        _accounts.append(new ExportAccountItem(account, this));
    // Rows start ticked. They go through the setter once the list is complete, so a count taken on
    // a notification covers all rows.
    for (ExportAccountItem* row : std::as_const(_accounts))
        row->SetIsSelected(true);
    _setSingleModeCommand =
        new RelayCommand([this] { SetExportMode(ExportMode::Single); }, nullptr, this);
    _setBatchModeCommand =
        new RelayCommand([this] { SetExportMode(ExportMode::Batch); }, nullptr, this);
    _notifySelectionChangedCommand =
        new RelayCommand([this] { NotifySelectionChanged(); }, nullptr, this);
}

QList<QObject*> ExportAccountViewModel::AccountRows() const {
    return {_accounts.cbegin(), _accounts.cend()};
}

void ExportAccountViewModel::SetExportMode(::ExportMode value) {
    if (!SetField(_exportMode, value, QStringLiteral("ExportMode")))
        return;
    // These properties are derived from the mode and have no field of their own, so bindings learn
    // of the change only through these calls.
    RaisePropertyChanged(QStringLiteral("IsSingleMode"));
    RaisePropertyChanged(QStringLiteral("IsBatchMode"));
    RaisePropertyChanged(QStringLiteral("CanSelectFormat"));
    // Comes last, when the new mode is already stored, because the check reads it.
    UpdateFormatAvailability();
}

void ExportAccountViewModel::SetSelectedFormat(ExportFormat value) {
    if (!SetField(_selectedFormat, value, QStringLiteral("SelectedFormat")))
        return;
    RaisePropertyChanged(QStringLiteral("IsQrCodeFormat"));
    RaisePropertyChanged(QStringLiteral("IsUrlFormat"));
}

void ExportAccountViewModel::SetIsBusy(bool value) {
    SetField(_isBusy, value, QStringLiteral("IsBusy"));
}

void ExportAccountViewModel::SetStatusMessage(const QString& value, MessageType kind) {
    SetField(_statusMessage, value, QStringLiteral("StatusMessage"));
    SetField(_statusKind, kind, QStringLiteral("StatusKind"));
}

int ExportAccountViewModel::SelectedCount() const {
    return static_cast<int>(
        std::count_if(_accounts.cbegin(), _accounts.cend(),
                      [](const ExportAccountItem* row) { return row->IsSelected(); }));
}

void ExportAccountViewModel::NotifySelectionChanged() {
    RaisePropertyChanged(QStringLiteral("SelectedCount"));
}

void ExportAccountViewModel::UpdateFormatAvailability() {
    // Batch mode does not go with links: switching to batch with Url selected changes the format
    // to QrCode. Switching back to single leaves it at QrCode.
    if (IsBatchMode() && IsUrlFormat())
        SetSelectedFormat(ExportFormat::QrCode);
}

AccountList ExportAccountViewModel::GetSelectedAccounts() const {
    // Keeps the order of the rows; with nothing ticked the list is empty, not an error.
    AccountList selected;
    for (const ExportAccountItem* row : _accounts) {
        if (row->IsSelected())
            selected.push_back(row->Account());
    }
    return selected;
}
