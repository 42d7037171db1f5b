/*
 * Adds a category choice, a select-all box and the import conditions to a QrImportBatch, which
 * holds the rows. Signals of the batch become property notifications here, and the user's actions
 * are passed on to it. Box and rows influence each other: a change of the box by the user ticks
 * rows, and a ticked row changes the box. _isUpdatingSelectAllState is set while either side is
 * being written by code, so that one change does not set off the other again.
 */
#include "viewmodels/accounts/QrImportViewModel.h"

#include "viewmodels/NamedChoices.h"
#include "viewmodels/Unobserved.h"

QrImportViewModel::QrImportViewModel(CategoryList categories, CategoryPtr selectedCategory,
                                     const AccountList& existingAccounts, IDialogHost* dialogs,
                                     QObject* parent)
    : ViewModelBase(parent), _categories(std::move(categories)),
      _selectedCategory(std::move(selectedCategory)),
      _batch(new QrImportBatch(existingAccounts, QrImportBatch::Repeats::AreDuplicates, dialogs,
                               this)) {
    // CanImport and CanSelectAll follow IsBusy.
    connect(_batch, &QrImportBatch::IsBusyChanged, this, [this] {
        RaisePropertyChanged(QStringLiteral("IsBusy"));
        AnnounceCounts();
    });
    connect(_batch, &QrImportBatch::StatusTextChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("StatusText")); });
    connect(_batch, &QrImportBatch::RowSelectionChanged, this,
            &QrImportViewModel::OnItemSelectionChanged);
    // The new rows alter both the ticked and the selectable count, so the box is worked out again
    // along with the notifications.
    connect(_batch, &QrImportBatch::BatchFinished, this, [this] {
        UpdateSelectAllState();
        AnnounceCounts();
    });
}

QStringList QrImportViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

void QrImportViewModel::SetSelectedCategory(const CategoryPtr& value) {
    if (_selectedCategory == value)
        return;
    _selectedCategory = value;
    RaisePropertyChanged(QStringLiteral("SelectedCategoryIndex"));
}

int QrImportViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void QrImportViewModel::SetSelectedCategoryIndex(int value) {
    SetSelectedCategory(RecordAt(_categories, value));
}

bool QrImportViewModel::CanImport() const {
    return !IsBusy() && _batch->Count().Ticked > 0;
}

bool QrImportViewModel::CanSelectAll() const {
    return !IsBusy() && _batch->Count().Selectable > 0;
}

QVariant QrImportViewModel::SelectAllStateValue() const {
    return _selectAllState ? QVariant(*_selectAllState) : QVariant();
}

// An undefined or null value from QML becomes the mixed state, which ticks and unticks nothing.
void QrImportViewModel::SetSelectAllStateValue(const QVariant& value) {
    SetSelectAllState(value.isValid() && !value.isNull() ? std::optional<bool>(value.toBool())
                                                         : std::nullopt);
}

void QrImportViewModel::SetSelectAllState(std::optional<bool> value) {
    if (!SetField(_selectAllState, value, QStringLiteral("SelectAllState")))
        return;
    // Rows follow only a change made by the user; while ShowSelectAllState is writing the box,
    // they must stay as they are.
    if (!_isUpdatingSelectAllState)
        ApplySelectAll(value);
}

void QrImportViewModel::ToggleSelectAll() {
    // Comparing the optional with true makes the mixed state count as not ticked: false and mixed
    // both go to true, and only true goes to false.
    if (CanSelectAll())
        SetSelectAllState(_selectAllState != true);
}

void QrImportViewModel::ApplySelectAll(std::optional<bool> state) {
    if (!state)
        return;
    // Silences OnItemSelectionChanged for each row, so the box does not flicker through the mixed
    // state and the counts are announced once at the end. This needs the lambda to run before
    // StartUnobserved returns, as do its captures by reference.
    _isUpdatingSelectAllState = true;
    StartUnobserved("Ticking every QR row", [&] {
        for (QrImportItemViewModel* row : Items()->Items()) {
            if (row->CanSelect())
                row->SetIsSelected(*state);
        }
    });
    _isUpdatingSelectAllState = false;
    // Worked out from the rows rather than taken from the request: if no row could be ticked, the
    // box falls back to false.
    UpdateSelectAllState();
    RaisePropertyChanged(QStringLiteral("SummaryText"));
    RaisePropertyChanged(QStringLiteral("CanImport"));
}

void QrImportViewModel::UpdateSelectAllState() {
    const QrImportBatch::Counts counts = _batch->Count();
    // Zero is tested first, because without any rows 0 == 0 would show the box as ticked. With
    // three selectable rows, 0 ticks give false, 2 give the mixed state and 3 give true.
    if (counts.Ticked == 0)
        ShowSelectAllState(false);
    else if (counts.Ticked == counts.Selectable)
        ShowSelectAllState(true);
    else
        ShowSelectAllState(std::nullopt);
}

void QrImportViewModel::ShowSelectAllState(std::optional<bool> state) {
    if (_selectAllState == state)
        return;
    // Keeps SetSelectAllState from ticking rows if a binding writes the value back during the
    // notification.
    _isUpdatingSelectAllState = true;
    StartUnobserved("Showing the select-all box",
                    [&] { SetField(_selectAllState, state, QStringLiteral("SelectAllState")); });
    _isUpdatingSelectAllState = false;
}

void QrImportViewModel::OnItemSelectionChanged() {
    if (_isUpdatingSelectAllState)
        return;
    UpdateSelectAllState();
    RaisePropertyChanged(QStringLiteral("SummaryText"));
    RaisePropertyChanged(QStringLiteral("CanImport"));
}

void QrImportViewModel::AnnounceCounts() {
    RaisePropertyChanged(QStringLiteral("SummaryText"));
    RaisePropertyChanged(QStringLiteral("CanImport"));
    RaisePropertyChanged(QStringLiteral("CanSelectAll"));
}

QFuture<void> QrImportViewModel::AddImagesAsync(const QrImportImageSources& sources) {
    return _batch->AddImagesAsync(sources);
}

void QrImportViewModel::SelectImages() {
    _batch->SelectImages();
}

void QrImportViewModel::Clear() {
    _batch->Clear();
    ShowSelectAllState(false);
    AnnounceCounts();
}

// The category is handed over at this moment, so a choice made after the pictures were read still
// applies to all rows.
AccountList QrImportViewModel::BuildAccountsForImport() const {
    return _batch->BuildAccounts(_selectedCategory);
}

QVariant QrImportViewModel::Import() const {
    return QVariant::fromValue(BuildAccountsForImport());
}
