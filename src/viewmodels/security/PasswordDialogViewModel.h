#pragma once

#include "utils/SecretText.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

#include <functional>

// The dialog that asks for the existing master password and lets the caller check it before the
// dialog closes. Its texts start in the current language; the caller may replace them before
// showing it. The password is never a property: the view hands it over on confirm and empties
// its box when the dialog closes.
class PasswordDialogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle NOTIFY TitleChanged)
    Q_PROPERTY(QString Prompt READ Prompt WRITE SetPrompt NOTIFY PromptChanged)
    Q_PROPERTY(QString CancelText READ CancelText WRITE SetCancelText NOTIFY CancelTextChanged)
    Q_PROPERTY(QString ConfirmText READ ConfirmText WRITE SetConfirmText NOTIFY ConfirmTextChanged)
    Q_PROPERTY(
        QString ErrorMessage READ ErrorMessage WRITE SetErrorMessage NOTIFY ErrorMessageChanged)
    Q_PROPERTY(bool AllowCancel READ AllowCancel WRITE SetAllowCancel NOTIFY AllowCancelChanged)
    // A check is running: the view keeps the confirm button off until it ends.
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)

public:
    // Whether the entered password is right. Runs on a worker thread of the dialog's own; a
    // throw counts as a wrong password.
    using Validator = std::function<bool(const QString& password)>;

    // Without a validator every password, the empty one included, is accepted as entered.
    explicit PasswordDialogViewModel(Validator validateAsync = nullptr, QObject* parent = nullptr);
    // Waits for a check still running.
    ~PasswordDialogViewModel() override;

    // The confirm button: accepts the password (signal accepted) when there is no validator or
    // it says yes; otherwise shows the incorrect-password text and emits rejected. Ignored while
    // a check runs.
    Q_INVOKABLE void Confirm(const QString& password);
    // The accepted password, handed out once; null before Accepted and afterwards.
    SharedSecret TakePassword();

    const QString& Title() const { return _title; }
    void SetTitle(const QString& value);
    const QString& Prompt() const { return _prompt; }
    void SetPrompt(const QString& value);
    const QString& CancelText() const { return _cancelText; }
    void SetCancelText(const QString& value);
    const QString& ConfirmText() const { return _confirmText; }
    void SetConfirmText(const QString& value);
    const QString& ErrorMessage() const { return _errorMessage; }
    void SetErrorMessage(const QString& value);
    bool AllowCancel() const { return _allowCancel; }
    void SetAllowCancel(bool value);
    bool IsBusy() const { return _worker.IsBusy(); }

signals:
    void TitleChanged();
    void PromptChanged();
    void CancelTextChanged();
    void ConfirmTextChanged();
    void ErrorMessageChanged();
    void AllowCancelChanged();
    void IsBusyChanged();
    // The dialog closes with a result; TakePassword gives the password. (In lower case: QML's
    // Connections finds no handler for a signal that starts in upper case.)
    void accepted();
    // The password was wrong: the view empties its box, the dialog stays open.
    void rejected();

private:
    void Accept(SharedSecret password);
    void Reject();

    Validator _validateAsync;
    QString _title = QStringLiteral("主密码");
    QString _prompt = QStringLiteral("请输入主密码");
    QString _cancelText = QStringLiteral("取消");
    QString _confirmText = QStringLiteral("解锁");
    QString _errorMessage = QStringLiteral("");
    bool _allowCancel = true;
    SharedSecret _password;
    // Runs the checks; last, so that it goes first and waits for a check still running.
    BackgroundRunner _worker{BackgroundRunner::Order::OneAtATime};
};
