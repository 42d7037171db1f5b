/*
 * Runs a task on a pool thread and its continuation on the context's thread. An exception of the
 * task travels as the future's ordinary result, which a watcher owned by the context passes on.
 */
#include "utils/BackgroundWork.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcBackground, "tolvane.background", QtWarningMsg)

void RunInBackground(QThreadPool& pool, QObject* context, std::function<void()> work,
                     std::function<void(std::exception_ptr failure)> finished) {
    // Owned by the context, so that a context that goes first takes the continuation with it.
    auto* watcher = new QFutureWatcher<std::exception_ptr>(context);
    // Connected before setFuture, so that a task that ends at once is not missed.
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, context, [watcher, finished = std::move(finished)] {
            // Deletion waits for the event loop, so the watcher can still give its result below,
            // and it goes away even when `finished` throws.
            watcher->deleteLater();
            try {
                finished(watcher->result());
            } catch (const std::exception& error) {
                qCWarning(lcBackground, "Finishing background work failed: %s", error.what());
            } catch (...) {
                qCWarning(lcBackground, "Finishing background work failed");
            }
        });
    watcher->setFuture(QtConcurrent::run(&pool, [work = std::move(work)] {
        try {
            work();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    }));
}
