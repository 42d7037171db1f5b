#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

// A command without parameter for buttons bound to view-model work.
//
// The work is either started and not awaited (the view models' "...Async" operations, which
// report their own failures) or a synchronous action. Either way an error thrown by the work
// stops here: it must never reach Qt's event loop or QML, where it would end the program.
class RelayCommand : public QObject {
    Q_OBJECT
    // For QML: `enabled: vm.SaveCommand.IsEnabled` follows RaiseCanExecuteChanged.
    Q_PROPERTY(bool IsEnabled READ IsEnabled NOTIFY CanExecuteChanged)

public:
    struct StartedNotAwaited {};
    // Marks the constructor of work that is started and not awaited.
    static constexpr StartedNotAwaited Async{};

    RelayCommand(StartedNotAwaited, std::function<void()> execute,
                 std::function<bool()> canExecute = nullptr, QObject* parent = nullptr);
    explicit RelayCommand(std::function<void()> execute, std::function<bool()> canExecute = nullptr,
                          QObject* parent = nullptr);

    // The parameter is ignored; asks the enabling test anew on every call.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter = QVariant()) const;
    // The parameter is ignored. Does nothing for a command built without work.
    Q_INVOKABLE void Execute(const QVariant& parameter = QVariant());
    // Tells bound controls to ask CanExecute again; the owner calls it when the inputs of its
    // enabling test change.
    void RaiseCanExecuteChanged();

    bool IsEnabled() const { return CanExecute(); }

signals:
    void CanExecuteChanged();

private:
    void ExecuteAsync();

    std::function<void()> _execute;
    std::function<void()> _executeSync;
    std::function<bool()> _canExecute;
};
