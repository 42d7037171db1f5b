#include "viewmodels/categories/CategoryListViewModel.h"

#include "data/CategoryRepository.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/IAccountService.h"

#include <QVariantMap>

CategoryListViewModel::CategoryListViewModel(CategoryRepository& categoryRepository,
                                             IAccountService& accountService,
                                             MainViewModel& mainViewModel,
                                             OperationLogRepository& operationLogRepository,
                                             SettingsRepository& settingsRepository,
                                             QObject* parent)
    : ViewModelBase(parent), _categoryRepository(categoryRepository),
      _accountService(accountService), _mainViewModel(mainViewModel),
      _operationLogRepository(operationLogRepository), _settingsRepository(settingsRepository) {}

void CategoryListViewModel::LoadAsync() {
    const bool manual =
        _settingsRepository.GetValueAsync(SettingKeys::CategoryManualSortMode) == u"true";
    const CategoryList categories = _categoryRepository.GetAllAsync();
    const AccountList accounts = _accountService.GetAllAccountsAsync();
    SetField(_isManualSortMode, manual, QStringLiteral("IsManualSortMode"));
    QVariantList rows;
    for (const CategoryPtr& category : categories) {
        const auto count =
            std::count_if(accounts.cbegin(), accounts.cend(), [&](const AccountPtr& account) {
                return account->Group() == category->Name();
            });
        rows.append(QVariantMap{{QStringLiteral("Name"), category->Name()},
                                {QStringLiteral("Description"), category->Description()},
                                {QStringLiteral("AccountCount"), static_cast<int>(count)}});
    }
    _categories = rows;
    RaisePropertyChanged(QStringLiteral("Categories"));
}

void CategoryListViewModel::OnLanguageChanged() {
    // The multi-select caption is computed by a converter from this flag.
    RaisePropertyChanged(QStringLiteral("IsMultiSelectMode"));
}
