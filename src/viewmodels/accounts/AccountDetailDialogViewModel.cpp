/*
 * Passes the account's change notices on under the same names, filtered by IsShown; the account
 * must not be null, as it is used at once.
 */
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"

namespace {

bool IsShown(const QString& name) {
    static const QStringList shown{QStringLiteral("Name"),   QStringLiteral("Issuer"),
                                   QStringLiteral("Secret"), QStringLiteral("Type"),
                                   QStringLiteral("Digits"), QStringLiteral("Period")};
    return shown.contains(name);
}

} // namespace

AccountDetailDialogViewModel::AccountDetailDialogViewModel(AccountPtr account, QObject* parent)
    : ViewModelBase(parent), _account(std::move(account)) {
    // With this object as context, the connection ends when the dialog's view model is destroyed,
    // even if the account lives on.
    connect(_account.get(), &ObservableObject::PropertyChanged, this, [this](const QString& name) {
        if (IsShown(name))
            RaisePropertyChanged(name);
    });
}

QString AccountDetailDialogViewModel::Type() const {
    // Every type other than Hotp reads as "Totp".
    return _account->Type() == OtpType::Hotp ? QStringLiteral("Hotp") : QStringLiteral("Totp");
}
