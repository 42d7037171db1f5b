#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"

// One account row of a category card: the account's name and issuer ("Not Set" when empty),
// its pin, and its removal from the category. The account is the page's listing of it, read
// without its secret: the row asks by signal for its changes to be saved, and whoever owns the
// rows stores the full account. UI thread only.
class CategoryAccountItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName NOTIFY DisplayNameChanged)
    Q_PROPERTY(QString DisplayIssuer READ DisplayIssuer NOTIFY DisplayIssuerChanged)
    Q_PROPERTY(bool IsFavorite READ IsFavorite WRITE SetIsFavorite NOTIFY IsFavoriteChanged)

public:
    explicit CategoryAccountItemViewModel(AccountPtr account, QObject* owner = nullptr);

    const AccountPtr& Account() const { return _account; }
    // A newer listing of the same account, after the page loaded again.
    void SetAccount(AccountPtr account);

    QString DisplayName() const;
    QString DisplayIssuer() const;
    bool IsFavorite() const { return _account->IsFavorite(); }
    // Pins or unpins the account at once and emits FavoriteToggled. Setting the current value
    // does nothing.
    void SetIsFavorite(bool value);

    // Asks for the account to be taken out of its category: emits RemoveFromCategoryRequested.
    Q_INVOKABLE void RemoveFromCategory();
    // The "Not Set" texts follow the language.
    void OnLanguageChanged();

signals:
    void DisplayNameChanged();
    void DisplayIssuerChanged();
    void IsFavoriteChanged();
    // The user changed the pin of this row's account, which now holds it: to be saved, or put
    // back when the save fails.
    void FavoriteToggled(CategoryAccountItemViewModel* row);
    void RemoveFromCategoryRequested(CategoryAccountItemViewModel* row);

private:
    void Follow();

    AccountPtr _account;
};
