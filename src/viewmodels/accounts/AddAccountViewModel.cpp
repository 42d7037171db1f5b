/*
 * Fills an account form from an existing account and turns the form back into an account. Load
 * shows the fields, picks the matching category and provider, and stores in _kept what the form
 * cannot show. BuildAccount copies _kept onto the checked result, and Save wraps that result for
 * QML.
 */
#include "viewmodels/accounts/AddAccountViewModel.h"

#include <algorithm>

AddAccountViewModel::AddAccountViewModel(QObject* parent) : AccountFormViewModel(parent) {}

void AddAccountViewModel::Load(const Account& account) {
    ShowFields(account);
    if (!account.Group().isEmpty()) {
        const auto match = std::find_if(
            Categories().cbegin(), Categories().cend(),
            [&](const CategoryPtr& category) { return category->Name() == account.Group(); });
        // A group that matches no category clears the selection.
        SetSelectedCategory(match == Categories().cend() ? nullptr : *match);
    }
    if (!account.Issuer().isEmpty()) {
        const ServiceProviderPtr provider = ProviderNamed(account.Issuer());
        ShowProvider(provider ? provider : CustomProviderSentinel());
    }
    // Aggregate initialization: the values must stay in the order of Kept's fields.
    _kept = Kept{account.Id(),        account.IsFavorite(), account.Counter(),
                 account.SortOrder(), account.Icon(),       account.CreatedAt()};
}

QVariant AddAccountViewModel::Save() {
    const AccountPtr account = BuildAccount();
    return account ? QVariant::fromValue(account) : QVariant();
}

AccountPtr AddAccountViewModel::BuildAccount() {
    AccountPtr account = BuildCheckedAccount();
    if (!account)
        return nullptr;
    // Without an earlier Load these values stay as BuildCheckedAccount set them.
    if (_kept) {
        account->SetId(_kept->Id);
        account->SetIsFavorite(_kept->IsFavorite);
        account->SetCounter(_kept->Counter);
        account->SetSortOrder(_kept->SortOrder);
        account->SetIcon(_kept->Icon);
        account->SetCreatedAt(_kept->CreatedAt);
    }
    account->SetUpdatedAt(DateTime::UtcNow());
    return account;
}
