#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QVariantList>

class CategoryRepository;
class IAccountService;
class MainViewModel;
class OperationLogRepository;
class SettingsRepository;

// The category page: one row per category with the number of its accounts.
class CategoryListViewModel : public ViewModelBase {
    Q_OBJECT
    // One {Name, Description, AccountCount} map per category, in stored order.
    Q_PROPERTY(QVariantList Categories READ Categories NOTIFY CategoriesChanged)
    Q_PROPERTY(bool IsManualSortMode READ IsManualSortMode NOTIFY IsManualSortModeChanged)
    Q_PROPERTY(bool IsMultiSelectMode READ IsMultiSelectMode NOTIFY IsMultiSelectModeChanged)

public:
    // Keeps the main view model to reload the account list after its changes.
    CategoryListViewModel(CategoryRepository& categoryRepository, IAccountService& accountService,
                          MainViewModel& mainViewModel,
                          OperationLogRepository& operationLogRepository,
                          SettingsRepository& settingsRepository, QObject* parent = nullptr);

    // Reads the sort setting, the categories and every account (throws "Locked" while the
    // store is locked) and rebuilds the rows.
    void LoadAsync();
    // Redoes the texts computed in code.
    void OnLanguageChanged();

    const QVariantList& Categories() const { return _categories; }
    bool IsManualSortMode() const { return _isManualSortMode; }
    bool IsMultiSelectMode() const { return _isMultiSelectMode; }

signals:
    void CategoriesChanged();
    void IsManualSortModeChanged();
    void IsMultiSelectModeChanged();

private:
    CategoryRepository& _categoryRepository;
    IAccountService& _accountService;
    MainViewModel& _mainViewModel;
    OperationLogRepository& _operationLogRepository;
    SettingsRepository& _settingsRepository;
    QVariantList _categories;
    bool _isManualSortMode = false;
    bool _isMultiSelectMode = false;
};
