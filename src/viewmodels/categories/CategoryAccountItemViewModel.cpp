/*
 * Mirrors a shared account object as one row. The row keeps no copy of the name, issuer or pin:
 * its getters read the account, and Follow turns the account's change signals into the row's own.
 * Saving and removal are left to the listener of the row's signals.
 */
#include "viewmodels/categories/CategoryAccountItemViewModel.h"

#include "viewmodels/UiText.h"

#include <utility>

namespace {

QString OrNotSet(const QString& text) {
    return text.isEmpty() ? UiText::Get(QStringLiteral("Lang.NotSet")) : text;
}

} // namespace

CategoryAccountItemViewModel::CategoryAccountItemViewModel(AccountPtr account, QObject* owner)
    : ViewModelBase(owner), _account(std::move(account)) {
    Follow();
}

void CategoryAccountItemViewModel::SetAccount(AccountPtr account) {
    // The old account is held until the end, for the disconnect and the comparisons below.
    const AccountPtr previous = std::exchange(_account, std::move(account));
    if (previous == _account)
        return;
    // Without this the row would go on reacting to changes of an account it no longer shows.
    disconnect(previous.get(), nullptr, this, nullptr);
    Follow();
    // The new account sends no signal for values that already differ, so the row compares them and
    // raises only what changed.
    if (previous->Name() != _account->Name())
        RaisePropertyChanged(QStringLiteral("DisplayName"));
    if (previous->Issuer() != _account->Issuer())
        RaisePropertyChanged(QStringLiteral("DisplayIssuer"));
    if (previous->IsFavorite() != _account->IsFavorite())
        RaisePropertyChanged(QStringLiteral("IsFavorite"));
}

QString CategoryAccountItemViewModel::DisplayName() const {
    return OrNotSet(_account->Name());
}

QString CategoryAccountItemViewModel::DisplayIssuer() const {
    return OrNotSet(_account->Issuer());
}

void CategoryAccountItemViewModel::SetIsFavorite(bool value) {
    if (value == _account->IsFavorite())
        return;
    // The account changes before the signal goes out, so a listener reads the new pin from it.
    _account->SetIsFavorite(value);
    emit FavoriteToggled(this);
}

void CategoryAccountItemViewModel::RemoveFromCategory() {
    emit RemoveFromCategoryRequested(this);
}

void CategoryAccountItemViewModel::OnLanguageChanged() {
    RaisePropertyChanged(QStringLiteral("DisplayName"));
    RaisePropertyChanged(QStringLiteral("DisplayIssuer"));
}

void CategoryAccountItemViewModel::Follow() {
    // An account listed in two cards (two categories of one name) is one object: a pin set on
    // one row shows on the other.
    connect(_account.get(), &ObservableObject::PropertyChanged, this,
            [this](const QString& property) {
                if (property == u"Name")
                    RaisePropertyChanged(QStringLiteral("DisplayName"));
                else if (property == u"Issuer")
                    RaisePropertyChanged(QStringLiteral("DisplayIssuer"));
                else if (property == u"IsFavorite")
                    RaisePropertyChanged(QStringLiteral("IsFavorite"));
            });
}
