#include "viewmodels/accounts/AccountItemViewModel.h"

#include "services/IOtpService.h"

AccountItemViewModel::AccountItemViewModel(AccountPtr account, QObject* parent)
    : ViewModelBase(parent), _account(std::move(account)) {}

void AccountItemViewModel::SetAccount(AccountPtr account) {
    _account = std::move(account);
    emit AccountChanged();
}

void AccountItemViewModel::UpdateCode(const IOtpService& otpService) {
    QString code = QStringLiteral("");
    int remaining = 0;
    if (_account->Type() == OtpType::Totp) {
        try {
            std::tie(code, remaining) = otpService.GetTotpWithRemaining(
                _account->Secret(), _account->Digits(), _account->Period());
        } catch (...) {
            // A secret that gives no code leaves the card without one.
            code = QStringLiteral("");
            remaining = 0;
        }
    }
    SetField(_code, code, QStringLiteral("Code"));
    SetField(_remainingSeconds, remaining, QStringLiteral("RemainingSeconds"));
}
