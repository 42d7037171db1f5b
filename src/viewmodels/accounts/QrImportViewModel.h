#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/accounts/QrImportBatch.h"

#include <QFuture>
#include <QStringList>
#include <QVariant>

#include <optional>

class IDialogHost;

// The QR import window's model: pictures read into rows, duplicates among the stored accounts and
// within the import itself, a three-state select-all box kept in step with the rows' ticks, and
// the accounts to import into a chosen category. The rows are those of a QrImportBatch that
// counts repeats within the import as duplicates.
//
// UI thread only; pictures are read on the worker pool while IsBusy is true. Nothing throws out
// of it: a picture that stops a batch says why in StatusText.
class QrImportViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QStringList CategoryNames READ CategoryNames CONSTANT)
    // The row of the categories, -1 for none.
    Q_PROPERTY(int SelectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex
                   NOTIFY SelectedCategoryChanged)
    Q_PROPERTY(QrImportItemListModel* Items READ Items CONSTANT)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(QString StatusText READ StatusText NOTIFY StatusTextChanged)
    Q_PROPERTY(QString SummaryText READ SummaryText NOTIFY SummaryTextChanged)
    Q_PROPERTY(bool CanImport READ CanImport NOTIFY CanImportChanged)
    Q_PROPERTY(bool CanSelectAll READ CanSelectAll NOTIFY CanSelectAllChanged)
    // true, false, or undefined while some but not all selectable rows are ticked.
    Q_PROPERTY(QVariant SelectAllState READ SelectAllStateValue WRITE SetSelectAllStateValue NOTIFY
                   SelectAllStateChanged)

public:
    QrImportViewModel(CategoryList categories, CategoryPtr selectedCategory,
                      const AccountList& existingAccounts, IDialogHost* dialogs = nullptr,
                      QObject* parent = nullptr);

    const CategoryList& Categories() const { return _categories; }
    QStringList CategoryNames() const;
    const CategoryPtr& SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(const CategoryPtr& value);
    int SelectedCategoryIndex() const;
    void SetSelectedCategoryIndex(int value);
    QrImportItemListModel* Items() const { return _batch->Items(); }
    bool IsBusy() const { return _batch->IsBusy(); }
    const QString& StatusText() const { return _batch->StatusText(); }
    QString SummaryText() const { return _batch->SummaryText(); }
    bool CanImport() const;
    bool CanSelectAll() const;
    std::optional<bool> SelectAllState() const { return _selectAllState; }
    // The user's box: true ticks every selectable row, false unticks them, none changes nothing.
    void SetSelectAllState(std::optional<bool> value);
    QVariant SelectAllStateValue() const;
    void SetSelectAllStateValue(const QVariant& value);

    QFuture<void> AddImagesAsync(const QrImportImageSources& sources);
    // The picture picker over the window: several pictures of the five picture types.
    Q_INVOKABLE void SelectImages();
    Q_INVOKABLE void Clear();
    // A press on the select-all box: ticks all unless all are ticked, then unticks all.
    Q_INVOKABLE void ToggleSelectAll();
    AccountList BuildAccountsForImport() const;
    // The accounts to import, as the window returns them (also an empty list).
    Q_INVOKABLE QVariant Import() const;

signals:
    void SelectedCategoryChanged();
    void IsBusyChanged();
    void StatusTextChanged();
    void SummaryTextChanged();
    void CanImportChanged();
    void CanSelectAllChanged();
    void SelectAllStateChanged();

private:
    void OnItemSelectionChanged();
    void ApplySelectAll(std::optional<bool> state);
    void UpdateSelectAllState();
    // Shows the state the rows are in, without ticking or unticking a row.
    void ShowSelectAllState(std::optional<bool> state);
    void AnnounceCounts();

    CategoryList _categories;
    CategoryPtr _selectedCategory;
    QrImportBatch* _batch;
    bool _isUpdatingSelectAllState = false;
    std::optional<bool> _selectAllState = false;
};
