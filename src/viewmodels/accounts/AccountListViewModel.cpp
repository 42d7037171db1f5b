#include "viewmodels/accounts/AccountListViewModel.h"

#include "data/CategoryRepository.h"
#include "services/IAccountService.h"
#include "services/IOtpService.h"
#include "viewmodels/Unobserved.h"

AccountListViewModel::AccountListViewModel(IAccountService& accountService, IOtpService& otpService,
                                           CategoryRepository& categoryRepository, QObject* parent)
    : ViewModelBase(parent), _accountService(accountService), _otpService(otpService),
      _categoryRepository(categoryRepository) {
    connect(&_categoryRepository, &CategoryRepository::CategoriesChanged, this,
            [this] { StartUnobserved("Reloading the categories", [this] { LoadCategories(); }); });
    _refreshTimer.setInterval(1000);
    connect(&_refreshTimer, &QTimer::timeout, this, &AccountListViewModel::UpdateCodes);
}

void AccountListViewModel::LoadAsync() {
    const AccountList accounts = _accountService.GetAllAccountsAsync();
    QList<AccountItemViewModel*> previous;
    previous.swap(_accounts);
    for (const AccountPtr& account : accounts)
        _accounts.append(new AccountItemViewModel(account, this));
    UpdateCodes();
    RaisePropertyChanged(QStringLiteral("Accounts"));
    // The views let go of the old cards when told of the new ones.
    for (AccountItemViewModel* item : std::as_const(previous))
        item->deleteLater();
    LoadCategories();
    _refreshTimer.start();
}

void AccountListViewModel::AddAccountAsync(const AccountPtr& account) {
    _accountService.AddAccountAsync(*account);
    auto* item = new AccountItemViewModel(account, this);
    item->UpdateCode(_otpService);
    _accounts.append(item);
    RaisePropertyChanged(QStringLiteral("Accounts"));
}

void AccountListViewModel::UpdateAccountAsync(const AccountPtr& account) {
    _accountService.UpdateAccountAsync(*account);
    for (AccountItemViewModel* item : std::as_const(_accounts)) {
        if (item->Id() == account->Id()) {
            item->SetAccount(account);
            item->UpdateCode(_otpService);
        }
    }
}

void AccountListViewModel::DeleteAccountAsync(AccountItemViewModel* item) {
    _accountService.DeleteAccountAsync(item->Id());
    const QUuid id = item->Id();
    for (qsizetype i = _accounts.size() - 1; i >= 0; --i) {
        if (_accounts[i]->Id() == id)
            _accounts.takeAt(i)->deleteLater();
    }
    RaisePropertyChanged(QStringLiteral("Accounts"));
}

void AccountListViewModel::RefreshIconColors() {
    // The cards draw no issuer icons yet, so there is nothing to redraw.
}

QList<QObject*> AccountListViewModel::AccountObjects() const {
    return {_accounts.cbegin(), _accounts.cend()};
}

void AccountListViewModel::LoadCategories() {
    QStringList names;
    for (const CategoryPtr& category : _categoryRepository.GetAllAsync())
        names.append(category->Name());
    SetField(_categories, names, QStringLiteral("Categories"));
}

void AccountListViewModel::UpdateCodes() {
    for (AccountItemViewModel* item : std::as_const(_accounts))
        item->UpdateCode(_otpService);
}
