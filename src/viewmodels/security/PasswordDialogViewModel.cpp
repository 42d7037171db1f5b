#include "viewmodels/security/PasswordDialogViewModel.h"

#include "utils/BackgroundWork.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <memory>
#include <utility>

PasswordDialogViewModel::PasswordDialogViewModel(Validator validateAsync, QObject* parent)
    : ViewModelBase(parent), _validateAsync(std::move(validateAsync)) {
    SetTitle(UiText::GetOr(QStringLiteral("Lang.Security.PasswordDialogTitle"), _title));
    SetPrompt(UiText::GetOr(QStringLiteral("Lang.Security.PasswordDialogPrompt"), _prompt));
    SetCancelText(UiText::GetOr(QStringLiteral("Lang.Cancel"), _cancelText));
    SetConfirmText(UiText::GetOr(QStringLiteral("Lang.Security.Unlock"), _confirmText));
}

PasswordDialogViewModel::~PasswordDialogViewModel() {
    // The check uses whatever the validator captured, which may go right after the dialog.
    _worker.waitForDone();
}

void PasswordDialogViewModel::Confirm(const QString& password) {
    if (_isBusy)
        return;
    SharedSecret secret = MakeSecret(password);
    SetErrorMessage(QStringLiteral(""));
    if (!_validateAsync) {
        Accept(std::move(secret));
        return;
    }
    SetIsBusy(true);
    auto accepted = std::make_shared<bool>(false);
    RunInBackground(
        _worker, this,
        [validate = _validateAsync, secret, accepted] { *accepted = validate(secret->Text()); },
        [this, secret, accepted](std::exception_ptr failure) {
            SetIsBusy(false);
            if (failure)
                qCWarning(lcUnobserved).noquote()
                    << "Checking a password failed:" << FailureText(failure);
            if (!failure && *accepted)
                Accept(secret);
            else
                Reject();
        });
}

void PasswordDialogViewModel::Accept(SharedSecret password) {
    _password = std::move(password);
    emit accepted();
}

void PasswordDialogViewModel::Reject() {
    SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordIncorrect"),
                                  QStringLiteral("密码错误")));
    emit rejected();
}

SharedSecret PasswordDialogViewModel::TakePassword() {
    return std::exchange(_password, nullptr);
}

void PasswordDialogViewModel::SetTitle(const QString& value) {
    SetField(_title, value, QStringLiteral("Title"));
}

void PasswordDialogViewModel::SetPrompt(const QString& value) {
    SetField(_prompt, value, QStringLiteral("Prompt"));
}

void PasswordDialogViewModel::SetCancelText(const QString& value) {
    SetField(_cancelText, value, QStringLiteral("CancelText"));
}

void PasswordDialogViewModel::SetConfirmText(const QString& value) {
    SetField(_confirmText, value, QStringLiteral("ConfirmText"));
}

void PasswordDialogViewModel::SetErrorMessage(const QString& value) {
    SetField(_errorMessage, value, QStringLiteral("ErrorMessage"));
}

void PasswordDialogViewModel::SetAllowCancel(bool value) {
    SetField(_allowCancel, value, QStringLiteral("AllowCancel"));
}

void PasswordDialogViewModel::SetIsBusy(bool value) {
    SetField(_isBusy, value, QStringLiteral("IsBusy"));
}
