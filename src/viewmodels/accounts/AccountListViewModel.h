#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/accounts/AccountItemViewModel.h"

#include <QList>
#include <QStringList>
#include <QTimer>

class CategoryRepository;
class IAccountService;
class IOtpService;

// The account page: one card per account with its live code.
class AccountListViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> Accounts READ AccountObjects NOTIFY AccountsChanged)
    Q_PROPERTY(QStringList Categories READ Categories NOTIFY CategoriesChanged)
    Q_PROPERTY(bool IsSelectionMode READ IsSelectionMode NOTIFY IsSelectionModeChanged)

public:
    AccountListViewModel(IAccountService& accountService, IOtpService& otpService,
                         CategoryRepository& categoryRepository, QObject* parent = nullptr);

    // Reads every account (throws "Locked" while the store is locked), rebuilds the cards and
    // the categories, computes the codes and starts the one-second code refresh.
    void LoadAsync();
    // Stores the account and adds its card; the store's errors reach the caller.
    void AddAccountAsync(const AccountPtr& account);
    // Stores the changed account and updates the card with its Id.
    void UpdateAccountAsync(const AccountPtr& account);
    // Deletes the item's account and removes its card.
    void DeleteAccountAsync(AccountItemViewModel* item);
    // Makes the cards draw their issuer icons again for a new theme.
    void RefreshIconColors();

    const QList<AccountItemViewModel*>& Accounts() const { return _accounts; }
    QList<QObject*> AccountObjects() const;
    const QStringList& Categories() const { return _categories; }
    bool IsSelectionMode() const { return _isSelectionMode; }
    bool IsRefreshing() const { return _refreshTimer.isActive(); }

signals:
    void AccountsChanged();
    void CategoriesChanged();
    void IsSelectionModeChanged();

private:
    void LoadCategories();
    void UpdateCodes();

    IAccountService& _accountService;
    IOtpService& _otpService;
    CategoryRepository& _categoryRepository;
    QList<AccountItemViewModel*> _accounts;
    QStringList _categories;
    bool _isSelectionMode = false;
    QTimer _refreshTimer;
};
