#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariant>

#include <functional>
#include <stdexcept>
#include <typeinfo>

namespace Utils {

// The can-execute-changed notification shared by the commands below.
class CommandNotifier : public QObject {
    Q_OBJECT

public:
    void RaiseCanExecuteChanged() { emit CanExecuteChanged(); }

signals:
    void CanExecuteChanged();
};

// A command whose action takes the command parameter as a T (`RelayCommand<>` takes none).
// The action must be given; a parameter that holds another type than T throws std::bad_cast,
// and a null parameter arrives as a default T.
template <typename T = void> class RelayCommand : public CommandNotifier {
public:
    explicit RelayCommand(std::function<void(T)> execute,
                          std::function<bool(T)> canExecute = nullptr)
        : _execute(std::move(execute)), _canExecute(std::move(canExecute)) {
        if (!_execute)
            throw std::invalid_argument("execute");
    }

    bool CanExecute(const QVariant& parameter) const {
        return !_canExecute || _canExecute(Parameter(parameter));
    }
    void Execute(const QVariant& parameter) { _execute(Parameter(parameter)); }

private:
    static T Parameter(const QVariant& parameter) {
        if (parameter.isNull())
            return T{};
        if (parameter.metaType() != QMetaType::fromType<T>())
            throw std::bad_cast();
        return parameter.value<T>();
    }

    std::function<void(T)> _execute;
    std::function<bool(T)> _canExecute;
};

template <> class RelayCommand<void> : public CommandNotifier {
public:
    explicit RelayCommand(std::function<void()> execute, std::function<bool()> canExecute = nullptr)
        : _execute(std::move(execute)), _canExecute(std::move(canExecute)) {
        if (!_execute)
            throw std::invalid_argument("execute");
    }

    // The parameter is ignored.
    bool CanExecute(const QVariant&) const { return !_canExecute || _canExecute(); }
    void Execute(const QVariant&) { _execute(); }

private:
    std::function<void()> _execute;
    std::function<bool()> _canExecute;
};

} // namespace Utils
