#pragma once

#include "services/IAppLockCoordinator.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

#include <exception>

// The lock screen that covers the application while it is locked: hands the entered password to
// the app-lock coordinator and says when it is wrong. The password is never a property: the view
// hands it over on unlock and empties its box once the password is accepted.
class LockScreenViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(
        QString ErrorMessage READ ErrorMessage WRITE SetErrorMessage NOTIFY ErrorMessageChanged)
    // A password is being checked: the view keeps the unlock button off until it ends.
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)

public:
    explicit LockScreenViewModel(IAppLockCoordinator& appLockCoordinator,
                                 QObject* parent = nullptr);

    // The unlock button and Enter in the box: the password goes to the coordinator unchanged,
    // the empty one too. Accepted: the error goes and passwordAccepted tells the view to empty
    // its box. Wrong: ErrorMessage says so and the box keeps what was typed. A check that fails
    // shows its failure there. Ignored while a check runs.
    Q_INVOKABLE void UnlockAsync(const QString& password);
    // The box's text was edited: an old error goes.
    Q_INVOKABLE void OnPasswordEdited();

    const QString& ErrorMessage() const { return _errorMessage; }
    void SetErrorMessage(const QString& value);
    bool IsBusy() const { return _isBusy; }

signals:
    void ErrorMessageChanged();
    void IsBusyChanged();
    // The password opened the store: the view empties its box. (In lower case: QML's Connections
    // finds no handler for a signal that starts in upper case.)
    void passwordAccepted();

private:
    void OnUnlockChecked(bool unlocked, const std::exception_ptr& failure);
    void SetIsBusy(bool value);

    IAppLockCoordinator& _appLockCoordinator;
    QString _errorMessage = QStringLiteral("");
    bool _isBusy = false;
};
