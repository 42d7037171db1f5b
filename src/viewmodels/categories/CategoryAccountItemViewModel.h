#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"

class CategoryListViewModel;

// One account row of a category card: the account's name and issuer ("Not Set" when empty),
// its pin, and its removal from the category. The account is the page's listing of it, read
// without its secret: changes are saved through the page, which stores the full account.
// UI thread only.
class CategoryAccountItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName NOTIFY DisplayNameChanged)
    Q_PROPERTY(QString DisplayIssuer READ DisplayIssuer NOTIFY DisplayIssuerChanged)
    Q_PROPERTY(bool IsFavorite READ IsFavorite WRITE SetIsFavorite NOTIFY IsFavoriteChanged)

public:
    CategoryAccountItemViewModel(AccountPtr account, CategoryListViewModel& parent,
                                 QObject* owner = nullptr);

    const AccountPtr& Account() const { return _account; }
    // A newer listing of the same account, after the page loaded again.
    void SetAccount(AccountPtr account);

    QString DisplayName() const;
    QString DisplayIssuer() const;
    bool IsFavorite() const { return _account->IsFavorite(); }
    // Pins or unpins the account at once and saves it through the page, which puts the pin
    // back and reports when the save fails. Setting the current value does nothing.
    void SetIsFavorite(bool value);

    // Takes the account out of its category, through the page; failures are reported there.
    Q_INVOKABLE void RemoveFromCategory();
    // The "Not Set" texts follow the language.
    void OnLanguageChanged();

signals:
    void DisplayNameChanged();
    void DisplayIssuerChanged();
    void IsFavoriteChanged();

private:
    void Follow();

    AccountPtr _account;
    CategoryListViewModel& _parent;
};
