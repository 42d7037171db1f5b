#pragma once

#include "viewmodels/ContinueOn.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What a piece of background work came to: the value it returned, or what it threw (kept as it
// was thrown, so that its type and message reach the owner).
template <typename T> struct BackgroundOutcome {
    std::optional<T> Value;
    std::exception_ptr Failure;

    // The value; throws what the work threw.
    const T& Get() const {
        if (Failure)
            std::rethrow_exception(Failure);
        return *Value;
    }
};

template <> struct BackgroundOutcome<void> {
    std::exception_ptr Failure;

    // Throws what the work threw.
    void Get() const {
        if (Failure)
            std::rethrow_exception(Failure);
    }
};

// Runs a view model's work off the UI thread on threads of its own and hands each outcome back on
// the view model's thread, counting the pieces under way so that the view model can show a busy
// state.
//
// The owner keeps the runner as its last member, so that the runner goes first: when it goes, it
// waits for the work still running (its pool's destructor does), which may use the owner's members
// and the services it was given, and an outcome that has not been handed back by then never is.
// Create it and call it on the owner's thread.
class BackgroundRunner : public QObject {
    Q_OBJECT

public:
    enum class Order {
        // One piece at a time, in the order they were started: for work that must not overlap.
        OneAtATime,
        // Side by side, on as many threads as there are cores: a slow piece holds up no other.
        SideBySide,
    };

    explicit BackgroundRunner(Order order);

    // Whether work started here has not been handed back yet.
    bool IsBusy() const { return _running > 0; }

    // Runs `work()` on a worker thread, then `done(const BackgroundOutcome<R>&)` here with what it
    // returned or threw. Busy from now until just before `done`, which may start the next piece.
    // The returned future finishes after `done`, carrying what `done` threw (a caller that drops
    // it catches in `done`), and is cancelled when the runner went first. Throws when the work
    // cannot be started; it then never runs.
    template <typename Work, typename Done> QFuture<void> Run(Work work, Done done) {
        using Result = std::invoke_result_t<const Work&>;
        QFuture<BackgroundOutcome<Result>> running =
            QtConcurrent::run(&_pool, [work = std::move(work)] {
                BackgroundOutcome<Result> outcome;
                try {
                    if constexpr (std::is_void_v<Result>)
                        work();
                    else
                        outcome.Value.emplace(work());
                } catch (...) {
                    outcome.Failure = std::current_exception();
                }
                return outcome;
            });
        return HandBack(std::move(running),
                        [done = std::move(done)](QFuture<BackgroundOutcome<Result>> finished) {
                            done(finished.result());
                        });
    }

    // Busy until `future` (work that runs elsewhere) finishes, then
    // `done(const BackgroundOutcome<void>&)` here with what the future carried; returns as Run.
    template <typename Done> QFuture<void> Await(QFuture<void> future, Done done) {
        return HandBack(std::move(future), [done = std::move(done)](QFuture<void> finished) {
            BackgroundOutcome<void> outcome;
            try {
                finished.waitForFinished();
            } catch (...) {
                outcome.Failure = std::current_exception();
            }
            done(outcome);
        });
    }

signals:
    void IsBusyChanged();

private:
    template <typename T, typename Handle>
    QFuture<void> HandBack(QFuture<T> future, Handle handle) {
        QFuture<void> handled =
            ContinueOn(this, std::move(future),
                       [this, handle = std::move(handle)](QFuture<T> finished) mutable {
                           Lower();
                           handle(std::move(finished));
                       });
        Raise();
        return handled;
    }
    void Raise();
    void Lower();

    QThreadPool _pool;
    int _running = 0;
};
