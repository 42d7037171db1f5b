#pragma once

#include "services/IMessageService.h"
#include "viewmodels/ContinueOn.h"

#include <QFuture>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcUnobserved)

// The text a failure shows to the user and leaves in the log: an exception's own message (service
// messages never carry a secret or a code), else a generic one.
QString FailureText(const std::exception_ptr& failure);
// The text a failure shows to the user: for a record that turned out to be gone, the dictionary's
// sentence in the current language; else FailureText.
QString ShownFailureText(const std::exception_ptr& failure);

// Runs work that is started and not awaited. Such work reports what the user must see itself;
// any other failure stops here with a warning in the log naming `what`, because an exception that
// reached Qt's event loop or QML would end the program.
template <typename Work> void StartUnobserved(const char* what, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        qCWarning(lcUnobserved).noquote()
            << what << "failed:" << FailureText(std::current_exception());
    }
}

// Runs a load that is started before the store is opened and runs again once it is: on a first
// run it fails as expected, so its failure is only logged as info.
template <typename Work> void StartBeforeStoreOpens(const char* what, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        qCInfo(lcUnobserved).noquote()
            << what << "waits for the store:" << FailureText(std::current_exception());
    }
}

// Runs an action the user started: a failure is logged like unobserved work and shown to the user
// as an error toast with its shown text ("Locked"). Returns whether the action finished.
template <typename Work>
bool RunUserAction(IMessageService* messages, const char* what, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcUnobserved).noquote() << what << "failed:" << FailureText(failure);
        if (messages != nullptr) {
            try {
                messages->ShowError(ShownFailureText(failure));
            } catch (...) {
                qCWarning(lcUnobserved) << "showing a failure failed";
            }
        }
        return false;
    }
}

// Reports the failure of an action the user started that finishes later, as RunUserAction does,
// once `future` has finished: on the thread of `context`, and not at all when `context` is gone.
template <typename T>
void ReportWhenFailed(QFuture<T> future, QObject* context, IMessageService* messages,
                      const char* what) {
    ContinueOn(context, std::move(future), [messages, what](QFuture<T> finished) {
        RunUserAction(messages, what, [&] { finished.waitForFinished(); });
    });
}
