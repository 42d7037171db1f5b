/*
 * Passes an entered password to the app-lock coordinator and turns the answer into an error text
 * or the passwordAccepted signal. The busy flag goes up before the call and comes down in
 * OnUnlockChecked, which both the coordinator's callback and the catch block reach.
 */
#include "viewmodels/security/LockScreenViewModel.h"

#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <QPointer>

LockScreenViewModel::LockScreenViewModel(IAppLockCoordinator& appLockCoordinator, QObject* parent)
    : ViewModelBase(parent), _appLockCoordinator(appLockCoordinator) {}

void LockScreenViewModel::UnlockAsync(const QString& password) {
    if (_isBusy)
        return;
    SetIsBusy(true);
    try {
        // The answer may come after this object is deleted, so the callback holds a weak pointer
        // and drops the answer then.
        _appLockCoordinator.UnlockAsync(
            password, [self = QPointer(this)](bool unlocked, std::exception_ptr failure) {
                if (self != nullptr)
                    self->OnUnlockChecked(unlocked, failure);
            });
    } catch (...) {
        // Called from QML: nothing may be thrown back. (The coordinator logs its own failures.)
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcUnobserved).noquote() << "Unlocking failed:" << FailureText(failure);
        OnUnlockChecked(false, failure);
    }
}

void LockScreenViewModel::OnUnlockChecked(bool unlocked, const std::exception_ptr& failure) {
    // Lowered before the outcome is looked at, so a new attempt is possible after a wrong password
    // or a failure too.
    SetIsBusy(false);
    // A failure is looked at first: it shows its own text and not the wrong-password one, whatever
    // unlocked says.
    if (failure) {
        SetErrorMessage(FailureText(failure));
    } else if (unlocked) {
        SetErrorMessage(QStringLiteral(""));
        emit passwordAccepted();
    } else {
        SetErrorMessage(UiText::GetOr(QStringLiteral("Lang.Security.PasswordIncorrect"),
                                      QStringLiteral("Password Incorrect")));
    }
}

void LockScreenViewModel::OnPasswordEdited() {
    SetErrorMessage(QStringLiteral(""));
}

void LockScreenViewModel::SetErrorMessage(const QString& value) {
    SetField(_errorMessage, value, QStringLiteral("ErrorMessage"));
}

void LockScreenViewModel::SetIsBusy(bool value) {
    SetField(_isBusy, value, QStringLiteral("IsBusy"));
}
