#include "viewmodels/BackgroundRunner.h"

#include <QPromise>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// A failure of a type of its own: the owner gets it as it was thrown, not as a generic error.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString WhatOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Refusal& refusal) {
        return QString::fromUtf8(refusal.what());
    } catch (...) {
        return QStringLiteral("(another type)");
    }
}

// The rows of a test run with work that ends well and with work that fails.
void AddSucceedsAndFails() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("succeeds") << false;
    QTest::newRow("fails") << true;
}

// A view model's shape: its members, then the runner last.
struct Owner {
    std::atomic<int> Touched = 0;
    BackgroundRunner Runner{BackgroundRunner::Order::OneAtATime};
};

} // namespace

class BackgroundRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void outcomeComesBackOnTheOwnersThread_data() { AddSucceedsAndFails(); }

    // Busy goes up when the work starts and down just before its outcome is handed over, for a
    // failure too; the work runs elsewhere, the outcome arrives here with the failure's own type.
    void outcomeComesBackOnTheOwnersThread() {
        QFETCH(bool, fails);
        BackgroundRunner runner(BackgroundRunner::Order::OneAtATime);
        QSignalSpy busy(&runner, &BackgroundRunner::IsBusyChanged);
        std::atomic<QThread*> workedOn = nullptr;
        QThread* handedOn = nullptr;
        bool busyWhenHanded = true;
        std::optional<BackgroundOutcome<int>> seen;
        const QFuture<void> handled = runner.Run(
            [&workedOn, fails] {
                workedOn = QThread::currentThread();
                if (fails)
                    throw Refusal("refused");
                return 7;
            },
            [&](const BackgroundOutcome<int>& outcome) {
                handedOn = QThread::currentThread();
                busyWhenHanded = runner.IsBusy();
                seen = outcome;
            });
        QVERIFY(runner.IsBusy());
        QCOMPARE(busy.count(), 1);
        QTRY_VERIFY(handled.isFinished());
        QVERIFY(!handled.isCanceled());
        QVERIFY(workedOn.load() != QThread::currentThread());
        QCOMPARE(handedOn, QThread::currentThread());
        QVERIFY(!busyWhenHanded);
        QVERIFY(!runner.IsBusy());
        QCOMPARE(busy.count(), 2);
        QVERIFY(seen.has_value());
        if (fails) {
            QVERIFY(!seen->Value.has_value());
            QCOMPARE(WhatOf(seen->Failure), QStringLiteral("refused"));
            QVERIFY_THROWS_EXCEPTION(Refusal, seen->Get());
        } else {
            QVERIFY(seen->Failure == nullptr);
            QCOMPARE(seen->Get(), 7);
        }
    }

    // Busy counts the pieces: it stays up from the first one started to the last one handed back.
    void busyLastsUntilTheLastPieceIsHandedBack() {
        BackgroundRunner runner(BackgroundRunner::Order::OneAtATime);
        QSignalSpy busy(&runner, &BackgroundRunner::IsBusyChanged);
        QSemaphore gate;
        int handed = 0;
        bool busyAfterFirst = false;
        runner.Run([&gate] { gate.acquire(); },
                   [&](const BackgroundOutcome<void>&) {
                       busyAfterFirst = runner.IsBusy();
                       ++handed;
                   });
        runner.Run([] {}, [&](const BackgroundOutcome<void>&) { ++handed; });
        QVERIFY(runner.IsBusy());
        gate.release();
        QTRY_COMPARE(handed, 2);
        QVERIFY(busyAfterFirst);
        QVERIFY(!runner.IsBusy());
        QCOMPARE(busy.count(), 2);
    }

    // One at a time: no two pieces overlap, and they run and come back in the order started.
    void oneAtATimeKeepsTheOrderStarted() {
        BackgroundRunner runner(BackgroundRunner::Order::OneAtATime);
        constexpr int Pieces = 16;
        std::atomic<int> inside = 0;
        std::atomic<bool> overlapped = false;
        std::mutex lock;
        QList<int> ran;
        QList<int> handed;
        QList<int> started;
        for (int piece = 0; piece < Pieces; ++piece) {
            started.append(piece);
            runner.Run(
                [&, piece] {
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    QThread::msleep(2);
                    {
                        const std::lock_guard<std::mutex> guard(lock);
                        ran.append(piece);
                    }
                    inside.fetch_sub(1);
                },
                [&handed, piece](const BackgroundOutcome<void>&) { handed.append(piece); });
        }
        QTRY_COMPARE(handed.size(), Pieces);
        QVERIFY(!overlapped);
        QCOMPARE(ran, started);
        QCOMPARE(handed, started);
    }

    // Side by side: a piece that waits for a later one is not held up behind it.
    void sideBySideHoldsNoPieceUpBehindAnother() {
        BackgroundRunner runner(BackgroundRunner::Order::SideBySide);
        QSemaphore laterStarted;
        std::optional<bool> firstSawLater;
        runner.Run([&laterStarted] { return laterStarted.tryAcquire(1, 10000); },
                   [&](const BackgroundOutcome<bool>& outcome) { firstSawLater = outcome.Get(); });
        runner.Run([&laterStarted] { laterStarted.release(); },
                   [](const BackgroundOutcome<void>&) {});
        QTRY_VERIFY_WITH_TIMEOUT(firstSawLater.has_value(), 15000);
        QVERIFY(*firstSawLater);
    }

    void ownerGoneFirstGetsNothingBack_data() {
        QTest::addColumn<bool>("stillRunning");
        QTest::newRow("work still running") << true;
        QTest::newRow("work done, not handed back") << false;
    }

    // The owner goes while its work runs or before its outcome is handed back: the runner waits
    // for the work, which may still use the owner's members, and hands nothing back afterwards.
    void ownerGoneFirstGetsNothingBack() {
        QFETCH(bool, stillRunning);
        for (int round = 0; round < 50; ++round) {
            auto owner = std::make_unique<Owner>();
            QSemaphore started;
            std::atomic<bool> finished = false;
            bool handed = false;
            const QFuture<void> handled = owner->Runner.Run(
                [&started, &finished, stillRunning, touched = &owner->Touched] {
                    started.release();
                    if (stillRunning)
                        QThread::msleep(5);
                    touched->store(1);
                    finished = true;
                },
                [&handed](const BackgroundOutcome<void>&) { handed = true; });
            started.acquire();
            // Waiting without handling events leaves the outcome queued, not handed back.
            while (!stillRunning && !finished.load())
                QThread::yieldCurrentThread();
            if (!stillRunning)
                QThread::msleep(2);
            owner.reset();
            QVERIFY(finished.load());
            QCoreApplication::processEvents();
            QVERIFY(!handed);
            QVERIFY(handled.isCanceled());
        }
    }

    // What the owner's handling throws goes to the returned future and no further.
    void aFailureOfTheHandlingGoesToTheReturnedFuture() {
        BackgroundRunner runner(BackgroundRunner::Order::OneAtATime);
        const QFuture<void> handled =
            runner.Run([] {}, [](const BackgroundOutcome<void>&) { throw Refusal("handling"); });
        QTRY_VERIFY(handled.isFinished());
        QVERIFY(!runner.IsBusy());
        QVERIFY_THROWS_EXCEPTION(Refusal, QFuture<void>(handled).waitForFinished());
    }

    void awaitIsBusyUntilTheFutureFinishes_data() { AddSucceedsAndFails(); }

    // Work that runs elsewhere keeps the owner busy too, and its failure comes back as it was.
    void awaitIsBusyUntilTheFutureFinishes() {
        QFETCH(bool, fails);
        BackgroundRunner runner(BackgroundRunner::Order::OneAtATime);
        QSignalSpy busy(&runner, &BackgroundRunner::IsBusyChanged);
        QPromise<void> elsewhere;
        elsewhere.start();
        std::optional<BackgroundOutcome<void>> seen;
        runner.Await(elsewhere.future(),
                     [&seen](const BackgroundOutcome<void>& outcome) { seen = outcome; });
        QCoreApplication::processEvents();
        QVERIFY(runner.IsBusy());
        QVERIFY(!seen.has_value());
        if (fails)
            elsewhere.setException(std::make_exception_ptr(Refusal("reload")));
        elsewhere.finish();
        QTRY_VERIFY(seen.has_value());
        QVERIFY(!runner.IsBusy());
        QCOMPARE(busy.count(), 2);
        if (fails)
            QCOMPARE(WhatOf(seen->Failure), QStringLiteral("reload"));
        else
            QVERIFY(seen->Failure == nullptr);
    }
};

QTEST_GUILESS_MAIN(BackgroundRunnerTest)
#include "tst_backgroundrunner.moc"
