#include "viewmodels/RelayCommand.h"

#include <QDebug>

#include <exception>

RelayCommand::RelayCommand(StartedNotAwaited, std::function<void()> execute,
                           std::function<bool()> canExecute, QObject* parent)
    : QObject(parent), _execute(std::move(execute)), _canExecute(std::move(canExecute)) {}

RelayCommand::RelayCommand(std::function<void()> execute, std::function<bool()> canExecute,
                           QObject* parent)
    : QObject(parent), _executeSync(std::move(execute)), _canExecute(std::move(canExecute)) {}

bool RelayCommand::CanExecute(const QVariant&) const {
    if (!_canExecute)
        return true;
    try {
        return _canExecute();
    } catch (const std::exception& error) {
        // Bindings ask this too; a failing test disables the command instead of ending the program.
        qWarning("Command enabling test failed: %s", error.what());
    } catch (...) {
        qWarning("Command enabling test failed with an unknown error");
    }
    return false;
}

void RelayCommand::Execute(const QVariant&) {
    if (_execute) {
        ExecuteAsync();
        return;
    }
    if (!_executeSync)
        return;
    try {
        _executeSync();
    } catch (const std::exception& error) {
        // A synchronous action is expected not to fail; say so for whoever debugs it.
        qWarning("Command failed: %s", error.what());
    } catch (...) {
        qWarning("Command failed with an unknown error");
    }
}

void RelayCommand::ExecuteAsync() {
    // Work started and not awaited reports its own failures; nobody observes the rest.
    try {
        _execute();
    } catch (...) {
    }
}

void RelayCommand::RaiseCanExecuteChanged() {
    emit CanExecuteChanged();
}
