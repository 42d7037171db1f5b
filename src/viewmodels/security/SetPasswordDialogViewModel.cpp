/*
 * Checks a new master password typed twice and holds the accepted one until it is collected. The
 * constructor fills in the dialog's texts from the UI language. Confirm then either sets an error
 * message and keeps the dialog waiting, or stores the password and emits accepted, after which
 * TakePassword hands it over.
 */
#include "viewmodels/security/SetPasswordDialogViewModel.h"

#include "services/ISecurityService.h"
#include "viewmodels/UiText.h"

#include <utility>

SetPasswordDialogViewModel::SetPasswordDialogViewModel(QObject* parent) : ViewModelBase(parent) {
    // Each text passes its present value as the fallback, so the fields must already hold usable
    // wording here.
    SetTitle(UiText::GetOr(QStringLiteral("Lang.Security.SetMasterPasswordTitle"), _title));
    SetNewPasswordPrompt(
        UiText::GetOr(QStringLiteral("Lang.Security.NewPasswordPrompt"), _newPasswordPrompt));
    SetConfirmPasswordPrompt(UiText::GetOr(QStringLiteral("Lang.Security.ConfirmPasswordPrompt"),
                                           _confirmPasswordPrompt));
    SetCancelText(UiText::GetOr(QStringLiteral("Lang.Cancel"), _cancelText));
    SetConfirmText(UiText::GetOr(QStringLiteral("Lang.Save"), _confirmText));
}

void SetPasswordDialogViewModel::Confirm(const QString& newPassword, const QString& confirmation) {
    // Cleared first, so an attempt that passes does not leave the previous refusal showing.
    SetErrorMessage(QStringLiteral(""));
    // Trimming serves this test only: blanks alone are refused, but " abc " is kept with its
    // spaces.
    if (newPassword.trimmed().isEmpty()) {
        SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordEmpty"),
                                      QStringLiteral("密码不能为空")));
        return;
    }
    // The password hash reads no further: a longer one would also accept what merely begins
    // the same, so it is refused here, before the secrets move to it.
    if (newPassword.toUtf8().size() > ISecurityService::MaxMasterPasswordBytes) {
        SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordTooLong"),
                                      QStringLiteral("密码太长：UTF-8 编码下最多 72 字节")));
        return;
    }
    // An exact comparison, so case and spaces count: "abc" and "abc " differ.
    if (newPassword != confirmation) {
        SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordMismatch"),
                                      QStringLiteral("两次输入的密码不一致")));
        return;
    }
    // Stored before the signal, because a directly connected slot runs inside the emit and may
    // take the password there.
    _password = MakeSecret(newPassword);
    emit accepted();
}

SharedSecret SetPasswordDialogViewModel::TakePassword() {
    // Leaves null behind, so a second call, or one before a successful Confirm, yields null.
    return std::exchange(_password, nullptr);
}

void SetPasswordDialogViewModel::SetTitle(const QString& value) {
    SetField(_title, value, QStringLiteral("Title"));
}

void SetPasswordDialogViewModel::SetNewPasswordPrompt(const QString& value) {
    SetField(_newPasswordPrompt, value, QStringLiteral("NewPasswordPrompt"));
}

void SetPasswordDialogViewModel::SetConfirmPasswordPrompt(const QString& value) {
    SetField(_confirmPasswordPrompt, value, QStringLiteral("ConfirmPasswordPrompt"));
}

void SetPasswordDialogViewModel::SetCancelText(const QString& value) {
    SetField(_cancelText, value, QStringLiteral("CancelText"));
}

void SetPasswordDialogViewModel::SetConfirmText(const QString& value) {
    SetField(_confirmText, value, QStringLiteral("ConfirmText"));
}

void SetPasswordDialogViewModel::SetErrorMessage(const QString& value) {
    SetField(_errorMessage, value, QStringLiteral("ErrorMessage"));
}
