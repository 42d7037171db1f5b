/*
 * Exercises ContinueOn with promises the tests finish by hand, looking at both what the callback
 * did and the state of the future it returns. The contexts belong to the test's thread, so a
 * callback due there needs that thread to handle events, which QTRY_VERIFY and processEvents do.
 */
#include "viewmodels/ContinueOn.h"

#include <QPromise>
#include <QTest>
#include <QThread>

#include <memory>
#include <stdexcept>

class ContinueOnTest : public QObject {
    Q_OBJECT

private slots:
    void workRunsOnTheContextsThreadWithTheResult() {
        QObject context;
        QPromise<int> promise;
        promise.start();
        QThread* ranOn = nullptr;
        int seen = 0;
        QFuture<void> continued =
            ContinueOn(&context, promise.future(), [&](const QFuture<int>& finished) {
                ranOn = QThread::currentThread();
                seen = finished.result();
            });
        std::unique_ptr<QThread> worker(QThread::create([&] {
            promise.addResult(7);
            promise.finish();
        }));
        worker->start();
        // Blocks without handling events, so the promise is already finished from the worker's
        // side before QTRY_VERIFY lets the callback be delivered here.
        worker->wait();
        QTRY_VERIFY(continued.isFinished());
        QCOMPARE(ranOn, context.thread());
        QCOMPARE(seen, 7);
        QVERIFY(!continued.isCanceled());
    }

    void failureOfTheWorkReachesTheReturnedFuture() {
        QObject context;
        QPromise<void> promise;
        promise.start();
        // Finished before ContinueOn is called, so this also covers attaching to a future that is
        // already done.
        promise.finish();
        QFuture<void> continued = ContinueOn(&context, promise.future(), [](const QFuture<void>&) {
            throw std::runtime_error("refused");
        });
        QTRY_VERIFY(continued.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, continued.waitForFinished());
    }

    // The context dies while the future finishes on another thread: the work never runs and the
    // program goes on (a continuation with a context crashed here).
    void contextDestroyedFirstCancelsWithoutRunning() {
        for (int round = 0; round < 200; ++round) {
            auto context = std::make_unique<QObject>();
            QPromise<int> promise;
            promise.start();
            bool ran = false;
            QFuture<void> continued = ContinueOn(context.get(), promise.future(),
                                                 [&](const QFuture<int>&) { ran = true; });
            std::unique_ptr<QThread> worker(QThread::create([&] {
                promise.addResult(1);
                promise.finish();
            }));
            worker->start();
            // Not synchronised with the worker: destruction may fall before, during or after
            // finish(), and the 200 rounds vary that timing.
            context.reset();
            worker->wait();
            // Gives a wrongly queued callback its chance to run; without it, the check of ran
            // could pass too early.
            QCoreApplication::processEvents();
            QVERIFY(!ran);
            QVERIFY(continued.isCanceled());
        }
    }
};

QTEST_GUILESS_MAIN(ContinueOnTest)
#include "tst_continueon.moc"
