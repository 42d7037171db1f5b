/*
 * Checks an entered password with the caller's validator on a background runner, then keeps it for
 * collection or reports it as wrong. Confirm starts a check, and its outcome ends in Accept or
 * Reject. An accepted password waits in _password until TakePassword moves it out.
 */
#include "viewmodels/security/PasswordDialogViewModel.h"

#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <utility>

PasswordDialogViewModel::PasswordDialogViewModel(Validator validateAsync, QObject* parent)
    : ViewModelBase(parent), _validateAsync(std::move(validateAsync)) {
    // Each built-in text is its own fallback, so it stays when the dictionary has no entry for the
    // key.
    SetTitle(UiText::GetOr(QStringLiteral("Lang.Security.PasswordDialogTitle"), _title));
    SetPrompt(UiText::GetOr(QStringLiteral("Lang.Security.PasswordDialogPrompt"), _prompt));
    SetCancelText(UiText::GetOr(QStringLiteral("Lang.Cancel"), _cancelText));
    SetConfirmText(UiText::GetOr(QStringLiteral("Lang.Security.Unlock"), _confirmText));
    // IsBusy is read straight from the runner, so the runner's changes are passed on as this
    // object's own.
    connect(&_worker, &BackgroundRunner::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsBusy")); });
}

// The check uses whatever the validator captured, which may go right after the dialog.
PasswordDialogViewModel::~PasswordDialogViewModel() = default;

void PasswordDialogViewModel::Confirm(const QString& password) {
    if (IsBusy())
        return;
    // One shared secret serves both the check and the acceptance, so what is handed out is exactly
    // what was checked.
    SharedSecret secret = MakeSecret(password);
    SetErrorMessage(QStringLiteral(""));
    if (!_validateAsync) {
        Accept(std::move(secret));
        return;
    }
    // The validator is copied into the job, so the worker thread does not touch this object's
    // fields.
    _worker.Run([validate = _validateAsync, secret] { return validate(secret->Text()); },
                [this, secret](const BackgroundOutcome<bool>& checked) {
                    StartUnobserved("Answering a password check", [&] {
                        if (checked.Failure)
                            qCWarning(lcUnobserved).noquote()
                                << "Checking a password failed:" << FailureText(checked.Failure);
                        // A validator that threw leaves no value, which counts as false and ends
                        // in Reject like a wrong password.
                        if (checked.Value.value_or(false))
                            Accept(secret);
                        else
                            Reject();
                    });
                });
}

void PasswordDialogViewModel::Accept(SharedSecret password) {
    // Stored before the signal, so that a handler of accepted can already call TakePassword.
    _password = std::move(password);
    emit accepted();
}

void PasswordDialogViewModel::Reject() {
    SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordIncorrect"),
                                  QStringLiteral("密码错误")));
    emit rejected();
}

SharedSecret PasswordDialogViewModel::TakePassword() {
    // Leaves null behind, so a second call gets nothing and this object no longer holds the
    // secret.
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
