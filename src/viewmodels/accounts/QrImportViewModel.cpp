#include "viewmodels/accounts/QrImportViewModel.h"

#include "viewmodels/NamedChoices.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/accounts/QrImportReader.h"

#include <algorithm>

QrImportViewModel::QrImportViewModel(CategoryList categories, CategoryPtr selectedCategory,
                                     const AccountList& existingAccounts, IDialogHost* dialogs,
                                     QObject* parent)
    : ViewModelBase(parent), _categories(std::move(categories)),
      _selectedCategory(std::move(selectedCategory)), _items(new QrImportItemListModel(this)),
      _dialogs(dialogs) {
    for (const AccountPtr& account : existingAccounts) {
        _existingSecretKeys.insert(QrImportReader::BuildSecretKey(*account));
        _existingNameKeys.insert(QrImportReader::BuildNameKey(*account));
    }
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

QString QrImportViewModel::SummaryText() const {
    return QrImportReader::SummaryOf(_items->Items());
}

bool QrImportViewModel::CanImport() const {
    return !IsBusy() && std::any_of(_items->Items().begin(), _items->Items().end(),
                                    [](const QrImportItemViewModel* row) {
                                        return row->CanSelect() && row->IsSelected();
                                    });
}

bool QrImportViewModel::CanSelectAll() const {
    return !IsBusy() &&
           std::any_of(_items->Items().begin(), _items->Items().end(),
                       [](const QrImportItemViewModel* row) { return row->CanSelect(); });
}

QVariant QrImportViewModel::SelectAllStateValue() const {
    return _selectAllState ? QVariant(*_selectAllState) : QVariant();
}

void QrImportViewModel::SetSelectAllStateValue(const QVariant& value) {
    SetSelectAllState(value.isValid() && !value.isNull() ? std::optional<bool>(value.toBool())
                                                         : std::nullopt);
}

void QrImportViewModel::SetSelectAllState(std::optional<bool> value) {
    if (!SetField(_selectAllState, value, QStringLiteral("SelectAllState")))
        return;
    if (!_isUpdatingSelectAllState)
        ApplySelectAll(value);
}

void QrImportViewModel::ToggleSelectAll() {
    if (CanSelectAll())
        SetSelectAllState(_selectAllState != true);
}

void QrImportViewModel::ApplySelectAll(std::optional<bool> state) {
    if (!state)
        return;
    _isUpdatingSelectAllState = true;
    StartUnobserved("Ticking every QR row", [&] {
        for (QrImportItemViewModel* row : _items->Items()) {
            if (row->CanSelect())
                row->SetIsSelected(*state);
        }
    });
    _isUpdatingSelectAllState = false;
    UpdateSelectAllState();
    RaisePropertyChanged(QStringLiteral("SummaryText"));
    RaisePropertyChanged(QStringLiteral("CanImport"));
}

void QrImportViewModel::UpdateSelectAllState() {
    int selectable = 0;
    int ticked = 0;
    for (const QrImportItemViewModel* row : _items->Items()) {
        if (!row->CanSelect())
            continue;
        ++selectable;
        ticked += row->IsSelected() ? 1 : 0;
    }
    if (selectable == 0 || ticked == 0)
        ShowSelectAllState(false);
    else if (ticked == selectable)
        ShowSelectAllState(true);
    else
        ShowSelectAllState(std::nullopt);
}

void QrImportViewModel::ShowSelectAllState(std::optional<bool> state) {
    if (_selectAllState == state)
        return;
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

void QrImportViewModel::SetStatusText(const QString& value) {
    SetField(_statusText, value, QStringLiteral("StatusText"));
}

void QrImportViewModel::AnnounceCounts() {
    RaisePropertyChanged(QStringLiteral("SummaryText"));
    RaisePropertyChanged(QStringLiteral("CanImport"));
    RaisePropertyChanged(QStringLiteral("CanSelectAll"));
}

QFuture<void> QrImportViewModel::AddImagesAsync(const QrImportImageSources& sources) {
    if (sources.isEmpty())
        return QtFuture::makeReadyFuture();
    if (++_pendingBatches == 1) {
        RaisePropertyChanged(QStringLiteral("IsBusy"));
        AnnounceCounts();
    }
    SetStatusText(QStringLiteral(""));
    QrImportReader::BatchSteps steps;
    steps.RowOf = [this](const QString& sourceFile, const QString& rawText, AccountPtr account) {
        return CreateParsedOrDuplicate(sourceFile, rawText, std::move(account));
    };
    steps.Append = [this](const QList<QrImportItemViewModel*>& rows) {
        for (QrImportItemViewModel* row : rows)
            connect(row, &QrImportItemViewModel::SelectionChanged, this,
                    &QrImportViewModel::OnItemSelectionChanged);
        _items->Append(rows);
    };
    steps.Fail = [this](const QString& message) { SetStatusText(message); };
    steps.Finished = [this] {
        if (--_pendingBatches == 0)
            RaisePropertyChanged(QStringLiteral("IsBusy"));
        UpdateSelectAllState();
        AnnounceCounts();
    };
    return QrImportReader::RunBatch(this, sources, std::move(steps));
}

void QrImportViewModel::SelectImages() {
    if (_dialogs != nullptr)
        QrImportReader::PickPictures(*_dialogs, this, [this](const QrImportImageSources& sources) {
            AddImagesAsync(sources);
        });
}

void QrImportViewModel::Clear() {
    for (QrImportItemViewModel* row : _items->Items())
        disconnect(row, &QrImportItemViewModel::SelectionChanged, this, nullptr);
    _items->Clear();
    _importSecretKeys.clear();
    _importNameKeys.clear();
    SetStatusText(QStringLiteral(""));
    ShowSelectAllState(false);
    AnnounceCounts();
}

QrImportItemViewModel* QrImportViewModel::CreateParsedOrDuplicate(const QString& sourceFile,
                                                                  const QString& rawText,
                                                                  AccountPtr account) {
    const QString secretKey = QrImportReader::BuildSecretKey(*account);
    const QString nameKey = QrImportReader::BuildNameKey(*account);
    const bool stored =
        _existingSecretKeys.contains(secretKey) || _existingNameKeys.contains(nameKey);
    const bool imported =
        _importSecretKeys.contains(secretKey) || _importNameKeys.contains(nameKey);
    _importSecretKeys.insert(secretKey);
    _importNameKeys.insert(nameKey);
    if (stored)
        return QrImportItemViewModel::CreateDuplicate(
            sourceFile, rawText, std::move(account),
            QrImportReader::Text("Lang.QrImport.Detail.AlreadyExists", "Already exists"));
    if (imported)
        return QrImportItemViewModel::CreateDuplicate(
            sourceFile, rawText, std::move(account),
            QrImportReader::Text("Lang.QrImport.Detail.DuplicateInImport", "Duplicate in import"));
    return QrImportItemViewModel::CreateParsed(sourceFile, rawText, std::move(account));
}

AccountList QrImportViewModel::BuildAccountsForImport() const {
    return QrImportReader::AccountsOf(_items->Items(),
                                      _selectedCategory ? _selectedCategory->Name() : QString());
}

QVariant QrImportViewModel::Import() const {
    return QVariant::fromValue(BuildAccountsForImport());
}
