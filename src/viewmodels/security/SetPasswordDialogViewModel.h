#pragma once

#include "utils/SecretText.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

// The dialog that asks for a new master password twice. Its texts start in the current language;
// the caller may replace them before showing it. The passwords are never properties: the view
// hands them over on confirm and empties its boxes when the dialog closes.
class SetPasswordDialogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle NOTIFY TitleChanged)
    Q_PROPERTY(QString NewPasswordPrompt READ NewPasswordPrompt WRITE SetNewPasswordPrompt NOTIFY
                   NewPasswordPromptChanged)
    Q_PROPERTY(QString ConfirmPasswordPrompt READ ConfirmPasswordPrompt WRITE
                   SetConfirmPasswordPrompt NOTIFY ConfirmPasswordPromptChanged)
    Q_PROPERTY(QString CancelText READ CancelText WRITE SetCancelText NOTIFY CancelTextChanged)
    Q_PROPERTY(QString ConfirmText READ ConfirmText WRITE SetConfirmText NOTIFY ConfirmTextChanged)
    Q_PROPERTY(
        QString ErrorMessage READ ErrorMessage WRITE SetErrorMessage NOTIFY ErrorMessageChanged)

public:
    explicit SetPasswordDialogViewModel(QObject* parent = nullptr);

    // The confirm button: a blank new password or a confirmation that differs (letter case
    // counts) shows its error and keeps the dialog open; otherwise the new password, exactly as
    // typed, is accepted (signal accepted). No rule on length or strength.
    Q_INVOKABLE void Confirm(const QString& newPassword, const QString& confirmation);
    // The accepted password, handed out once; null before Accepted and afterwards.
    SharedSecret TakePassword();

    const QString& Title() const { return _title; }
    void SetTitle(const QString& value);
    const QString& NewPasswordPrompt() const { return _newPasswordPrompt; }
    void SetNewPasswordPrompt(const QString& value);
    const QString& ConfirmPasswordPrompt() const { return _confirmPasswordPrompt; }
    void SetConfirmPasswordPrompt(const QString& value);
    const QString& CancelText() const { return _cancelText; }
    void SetCancelText(const QString& value);
    const QString& ConfirmText() const { return _confirmText; }
    void SetConfirmText(const QString& value);
    const QString& ErrorMessage() const { return _errorMessage; }
    void SetErrorMessage(const QString& value);

signals:
    void TitleChanged();
    void NewPasswordPromptChanged();
    void ConfirmPasswordPromptChanged();
    void CancelTextChanged();
    void ConfirmTextChanged();
    void ErrorMessageChanged();
    // The dialog closes with a result; TakePassword gives the password. (In lower case: QML's
    // Connections finds no handler for a signal that starts in upper case.)
    void accepted();

private:
    QString _title = QStringLiteral("设置主密码");
    QString _newPasswordPrompt = QStringLiteral("请输入新密码");
    QString _confirmPasswordPrompt = QStringLiteral("请再次输入新密码");
    QString _cancelText = QStringLiteral("取消");
    QString _confirmText = QStringLiteral("保存");
    QString _errorMessage = QStringLiteral("");
    SharedSecret _password;
};
