#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <exception>
#include <memory>
#include <utility>

// Runs `work(finished)` on the thread of `context` once `future` has finished, and not at all
// once `context` is gone; the returned future finishes after `work`, carrying what it threw, or is
// cancelled when `context` went first. QFuture::then(context, ...) of this Qt reads a destroyed
// context when the future finishes on a pool thread while the context is being destroyed; a
// watcher owned by the context is detached by its destructor under the future's own lock.
// Call it on the thread of `context`.
template <typename T, typename Work>
QFuture<void> ContinueOn(QObject* context, QFuture<T> future, Work work) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> continued = promise->future();
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, promise, work = std::move(work)]() mutable {
                         watcher->deleteLater();
                         try {
                             work(watcher->future());
                         } catch (...) {
                             promise->setException(std::current_exception());
                         }
                         promise->finish();
                     });
    watcher->setFuture(std::move(future));
    return continued;
}
