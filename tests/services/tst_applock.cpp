/*
 * Checks how the application's lock follows the session of the security service, and how an idle
 * user gets locked out. For each test, init sets up the real service with a master password, a
 * wrapper that can hold or fail an unlock, and the coordinator on top of that wrapper. Tests act
 * through the coordinator and then look at the real service underneath to see whether both agree.
 * Unlocks report through a callback later on, so tests wait in the event loop for the answer. The
 * auto-lock tests give the manager a fake idle time and a 5 ms interval, so that many checks fit
 * into a short test.
 */
#include "services/AppLockCoordinator.h"
#include "services/AutoLockManager.h"
#include "services/IdleTimeProviders.h"
#include "services/ServiceErrors.h"
#include "support/ControllableSecurityService.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QString Right = QStringLiteral("correct horse");

// An idle time set by the test; counts how often the manager asks whether it can read one.
class FakeIdleTimeProvider : public IIdleTimeProvider {
public:
    bool Supported = true;
    std::chrono::milliseconds Idle = 0ms;
    // The next reading fails as the system's would.
    mutable bool FailNextReading = false;
    // The counters are mutable because the interface asks through const methods.
    mutable int SupportQueries = 0;
    // Counted apart from the support queries, so a test can show that the manager checked but did
    // not go on to read the idle time.
    mutable int Readings = 0;

    bool IsSupported() const override {
        ++SupportQueries;
        return Supported;
    }
    std::chrono::milliseconds GetIdleTime() const override {
        // Counted before the failure below, so a failed reading counts as well.
        ++Readings;
        // The exchange clears the flag as it reads it, so one reading fails and the next gives the
        // idle time again.
        if (std::exchange(FailNextReading, false))
            throw std::runtime_error("GetLastInputInfo failed");
        return Idle;
    }
};

// Counts the locks asked for and locks the session as the real coordinator does.
class CountingCoordinator : public IAppLockCoordinator {
public:
    explicit CountingCoordinator(ISecurityService& security) : _security(security) {}
    QList<LockReason> Locks;

    // Stays true after the first lock, because nothing here unlocks again.
    bool IsLocked() const override { return !Locks.isEmpty(); }
    void LockAsync(LockReason reason) override {
        Locks.append(reason);
        // Locking the session as well gives the manager the state it would find after a real lock.
        // Further entries in Locks then mean that it locks a session that is already locked.
        _security.LockAsync();
    }
    // Both stubs drop their callback without calling it, so this class suits only tests that do
    // not wait for an unlock.
    void EnsureUnlockedAsync(std::function<void()>) override {}
    void UnlockAsync(const QString&, UnlockDone) override {}

private:
    ISecurityService& _security;
};

// What an unlock reported.
struct UnlockAnswer {
    // Three outcomes are told apart once Reported is set: Unlocked for the right password, Failed
    // for a check that threw, and neither for a wrong password.
    bool Reported = false;
    bool Unlocked = false;
    bool Failed = false;
};

} // namespace

class AppLockTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> _store;
    // Each of these is built on the one before it, so they are made from top to bottom and must be
    // destroyed in the opposite order, as cleanup does.
    std::unique_ptr<ControllableSecurityService> _security;
    std::unique_ptr<AppLockCoordinator> _coordinator;

    // Starts an unlock and gives what it will report.
    std::shared_ptr<UnlockAnswer> Unlock(const QString& password) {
        // The callback shares ownership of the answer. A test that fails and returns early would
        // otherwise leave it writing to a variable that is gone.
        auto answer = std::make_shared<UnlockAnswer>();
        _coordinator->UnlockAsync(password, [answer](bool unlocked, std::exception_ptr failure) {
            // Fails the test if one unlock reports twice.
            QVERIFY(!answer->Reported);
            *answer = {true, unlocked, failure != nullptr};
        });
        return answer;
    }
    bool UnlockAndWait(const QString& password) {
        const auto answer = Unlock(password);
        // Waiting runs the event loop, so the report can arrive meanwhile. It ends in qFatal
        // because QVERIFY returns without a value, which a function returning bool cannot do. A
        // check that threw also gives false here; tests that need the difference use Unlock.
        if (!QTest::qWaitFor([&] { return answer->Reported; }, 20000))
            qFatal("The unlock never reported");
        return answer->Unlocked;
    }

private slots:
    void init() {
        _store = std::make_unique<StoreFixture>();
        // Set on the real service, below the wrapper, so preparing a test does not touch what the
        // wrapper holds, fails or counts.
        _store->security.SetMasterPasswordAsync(Right);
        _security = std::make_unique<ControllableSecurityService>(_store->security);
        _coordinator = std::make_unique<AppLockCoordinator>(*_security);
    }
    void cleanup() {
        // Comes first, because a test that failed between HoldUnlocks and ReleaseUnlocks may leave
        // a check held while the coordinator is destroyed.
        _security->ReleaseUnlocks();
        _coordinator.reset();
        _security.reset();
        _store.reset();
    }

    void startsUnlockedWhateverTheSession() {
        // The session is locked behind the coordinator's back. The coordinator keeps a state of
        // its own, which starts as unlocked and is not read from the session here.
        _store->security.LockAsync();
        QVERIFY(!_coordinator->IsLocked());
    }

    // Two callers wait through one unlock, each released once, the second after the first;
    // locking twice announces one change; a wrong password changes nothing.
    void waitersAreReleasedOnceByOneUnlock() {
        QSignalSpy changed(_coordinator.get(), &IAppLockCoordinator::IsLockedChanged);
        _coordinator->LockAsync(LockReason::Manual);
        _coordinator->LockAsync(LockReason::IdleTimeout);
        QCOMPARE(changed.count(), 1);
        QVERIFY(_coordinator->IsLocked());
        // Looked at without waiting: with no check running, the session is already locked when
        // LockAsync returns.
        QVERIFY(!_store->security.IsUnlocked());

        QStringList released;
        _coordinator->EnsureUnlockedAsync([&] { released.append(QStringLiteral("first")); });
        _coordinator->EnsureUnlockedAsync([&] { released.append(QStringLiteral("second")); });
        QVERIFY(released.isEmpty());

        QVERIFY(!UnlockAndWait(QStringLiteral("wrong")));
        QVERIFY(released.isEmpty());
        QVERIFY(_coordinator->IsLocked());
        QCOMPARE(changed.count(), 1);

        QVERIFY(UnlockAndWait(Right));
        QCOMPARE(released, (QStringList{"first", "second"}));
        QVERIFY(!_coordinator->IsLocked());
        QVERIFY(_store->security.IsUnlocked());
        QCOMPARE(changed.count(), 2);

        // Unlocking what is already unlocked still checks the password and reports success, but it
        // must not call the old waiters again or announce a change.
        QVERIFY(UnlockAndWait(Right));
        QCOMPARE(released.size(), 2);
        QCOMPARE(changed.count(), 2);
    }

    void waitingWhileUnlockedReturnsAtOnce() {
        QSignalSpy changed(_coordinator.get(), &IAppLockCoordinator::IsLockedChanged);
        int released = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++released; });
        // No event loop has run since the call, so the callback was called inside
        // EnsureUnlockedAsync itself. Callers must be ready for that.
        QCOMPARE(released, 1);
        QCOMPARE(changed.count(), 0);
    }

    // A locked session the coordinator has not been told of: the first waiter marks it locked.
    void waitingOnALockedSessionMarksTheApplicationLocked() {
        _store->security.LockAsync();
        QSignalSpy changed(_coordinator.get(), &IAppLockCoordinator::IsLockedChanged);
        int released = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++released; });
        QVERIFY(_coordinator->IsLocked());
        QCOMPARE(changed.count(), 1);
        // The waiter that caused the lock is released like any other, by the next unlock that
        // succeeds.
        QVERIFY(UnlockAndWait(Right));
        QCOMPARE(released, 1);
    }

    void aLockAfterAnUnlockWaitsForTheNextOne() {
        _coordinator->LockAsync(LockReason::Manual);
        int first = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++first; });
        QVERIFY(UnlockAndWait(Right));
        QCOMPARE(first, 1);

        _coordinator->LockAsync(LockReason::Manual);
        int second = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++second; });
        QCOMPARE(second, 0);
        QVERIFY(UnlockAndWait(Right));
        // The first waiter stays at 1: an unlock uses up its waiters, so the next one calls those
        // added since.
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
    }

    void unlockBeforeAnyLockChangesNoState() {
        QSignalSpy changed(_coordinator.get(), &IAppLockCoordinator::IsLockedChanged);
        // The password is checked even though nothing is locked, and a wrong one must not turn the
        // state to locked.
        QVERIFY(!UnlockAndWait(QStringLiteral("wrong")));
        QVERIFY(UnlockAndWait(Right));
        QVERIFY(!_coordinator->IsLocked());
        QCOMPARE(changed.count(), 0);
    }

    void withoutMasterPasswordAnyPasswordUnlocks() {
        // Takes away the password set in init on the real service directly. The lock and the
        // unlock then go through the coordinator as usual.
        _store->security.ClearMasterPasswordAsync();
        _coordinator->LockAsync(LockReason::Startup);
        QVERIFY(UnlockAndWait(QStringLiteral("")));
        QVERIFY(!_coordinator->IsLocked());
        QCOMPARE(_store->security.GetSessionPassword(), QStringLiteral(""));
    }

    // The session is changed by one thread at a time: a lock asked for while a password is being
    // checked takes effect once the check is done, after the unlock it was asked after.
    void aLockDuringACheckFollowsTheUnlock() {
        _coordinator->LockAsync(LockReason::Manual);
        int released = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++released; });
        // Holds the check inside the service, so the lock below is sure to fall into it and the
        // test does not depend on timing.
        _security->HoldUnlocks();
        const auto answer = Unlock(Right);
        // Waits until the check has reached the service. Without this the second lock could come
        // before the check and the test would show another order.
        QTRY_COMPARE(_security->Unlocks(), 1);
        _coordinator->LockAsync(LockReason::IdleTimeout);
        QVERIFY(_coordinator->IsLocked());
        int waitingForTheNext = 0;
        _coordinator->EnsureUnlockedAsync([&] { ++waitingForTheNext; });

        _security->ReleaseUnlocks();
        QTRY_VERIFY(answer->Reported);
        QVERIFY(answer->Unlocked);
        // The held unlock counts as a success and releases both waiters, also the one that joined
        // after the second lock was asked for. Then that lock takes effect, so application and
        // session end up locked.
        QCOMPARE(released, 1);
        QVERIFY(_coordinator->IsLocked());
        QVERIFY(!_store->security.IsUnlocked());
        // Tests for null, not for empty, because an empty text can itself be a session password.
        QVERIFY(_store->security.GetSessionPassword().isNull());
        QCOMPARE(waitingForTheNext, 1);
    }

    void unlocksAreCheckedOneAfterAnother() {
        _coordinator->LockAsync(LockReason::Manual);
        _security->HoldUnlocks();
        const auto wrong = Unlock(QStringLiteral("wrong"));
        const auto right = Unlock(Right);
        QTRY_COMPARE(_security->Unlocks(), 1);
        // That something does not happen cannot be waited for, so the second check gets 50 ms in
        // which it could wrongly start. The count must still be 1.
        QTest::qWait(50);
        QCOMPARE(_security->Unlocks(), 1);
        _security->ReleaseUnlocks();
        QTRY_VERIFY(right->Reported);
        // The test waited for the second answer only. That the first is there too shows that the
        // answers keep the order of the requests.
        QVERIFY(wrong->Reported && !wrong->Unlocked);
        QVERIFY(right->Unlocked);
        QVERIFY(!_coordinator->IsLocked());
    }

    void aFailingCheckIsReportedAndChangesNothing() {
        _coordinator->LockAsync(LockReason::Manual);
        _security->FailNext(ControllableSecurityService::Operation::Unlock);
        // Given as plain text, the message must match as a whole, including the text of the
        // injected exception.
        QTest::ignoreMessage(QtWarningMsg, "Checking the password failed: Injected failure");
        const auto answer = Unlock(Right);
        QTRY_VERIFY(answer->Reported);
        QVERIFY(answer->Failed);
        QVERIFY(!answer->Unlocked);
        QVERIFY(_coordinator->IsLocked());
    }

    // The first row meets every condition, with 5 minutes against 300 seconds, and locks because
    // reaching the limit is enough; 299 seconds is too short. The rows that refuse for another
    // reason use 36000 seconds, ten hours, so that the idle time cannot be what stops them.
    void autoLock_data() {
        QTest::addColumn<bool>("idleAutoLock");
        QTest::addColumn<bool>("appLock");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("idleSeconds");
        QTest::addColumn<bool>("storeUnlocked");
        QTest::addColumn<bool>("locks");
        QTest::newRow("idle exactly the limit") << true << true << true << 5 << 300 << true << true;
        QTest::newRow("app lock off still locks")
            << true << false << true << 5 << 301 << true << true;
        QTest::newRow("idle under the limit") << true << true << true << 5 << 299 << true << false;
        QTest::newRow("0 minutes never lock")
            << true << true << true << 0 << 36000 << true << false;
        QTest::newRow("negative minutes never lock")
            << true << true << true << -1 << 36000 << true << false;
        QTest::newRow("idle auto-lock off") << false << true << true << 5 << 36000 << true << false;
        QTest::newRow("no idle detection") << true << true << false << 5 << 36000 << true << false;
        QTest::newRow("store already locked")
            << true << true << true << 5 << 36000 << false << false;
    }
    // An idle user is locked once, not at every check.
    void autoLock() {
        QFETCH(bool, idleAutoLock);
        QFETCH(bool, appLock);
        QFETCH(bool, supported);
        QFETCH(int, minutes);
        QFETCH(int, idleSeconds);
        QFETCH(bool, storeUnlocked);
        QFETCH(bool, locks);
        QVERIFY(_store->security.UnlockAsync(Right));
        if (!storeUnlocked)
            _store->security.LockAsync();
        // The provider and the coordinator are declared before the manager, so they outlive it.
        FakeIdleTimeProvider idle;
        idle.Supported = supported;
        idle.Idle = std::chrono::seconds(idleSeconds);
        CountingCoordinator coordinator(_store->security);
        AutoLockManager manager(idle, _store->security, coordinator, nullptr, 5ms);
        // The arguments are app lock, idle auto-lock, minutes, while the table lists the idle
        // column first. Both are bool, so the compiler would not notice a swap.
        manager.UpdateConfiguration(appLock, idleAutoLock, minutes);

        // Enough checks to have locked more than once.
        if (idleAutoLock)
            QTRY_VERIFY(idle.SupportQueries >= 5);
        else
            QTest::qWait(100);
        // With idle auto-lock on, at least five checks have been made by now, so a single entry
        // shows that the later ones did not lock again. With it off there may be no queries to
        // count, hence the fixed wait.
        QCOMPARE(coordinator.Locks.size(), locks ? 1 : 0);
        if (locks)
            QCOMPARE(coordinator.Locks.first(), LockReason::IdleTimeout);
        // The idle time is read only once everything else allows a lock.
        if (!supported || minutes <= 0 || !storeUnlocked)
            QCOMPARE(idle.Readings, 0);
    }

    void nothingLocksUntilConfigured() {
        QVERIFY(_store->security.UnlockAsync(Right));
        FakeIdleTimeProvider idle;
        // Long enough for any limit the other tests use, so only the absent configuration can hold
        // the lock back.
        idle.Idle = 24h;
        CountingCoordinator coordinator(_store->security);
        AutoLockManager manager(idle, _store->security, coordinator, nullptr, 5ms);
        QTest::qWait(100);
        QVERIFY(coordinator.Locks.isEmpty());
    }

    void aFailingIdleReadingIsLoggedAndTriedAgain() {
        QVERIFY(_store->security.UnlockAsync(Right));
        FakeIdleTimeProvider idle;
        idle.Idle = 10min;
        idle.FailNextReading = true;
        CountingCoordinator coordinator(_store->security);
        QTest::ignoreMessage(QtWarningMsg,
                             "Checking the idle time failed: GetLastInputInfo failed");
        AutoLockManager manager(idle, _store->security, coordinator, nullptr, 5ms);
        manager.UpdateConfiguration(false, true, 5);
        QTRY_COMPARE(coordinator.Locks.size(), 1);
        // One reading failed and a later one led to the lock, so a failure must not stop the
        // checks. The app lock is off here, which does not hinder the idle lock.
        QVERIFY(idle.Readings >= 2);
    }

    // The real coordinator under the manager: the idle lock locks the session and the
    // application, and the lock screen's unlock opens both again.
    void idleLockThroughTheCoordinator() {
        QVERIFY(_store->security.UnlockAsync(Right));
        FakeIdleTimeProvider idle;
        idle.Idle = 5min;
        AutoLockManager manager(idle, *_security, *_coordinator, nullptr, 5ms);
        manager.UpdateConfiguration(true, true, 5);
        QTRY_VERIFY(_coordinator->IsLocked());
        QVERIFY(!_store->security.IsUnlocked());
        // The user is active again before the unlock. If the idle time stayed at 5 minutes, the
        // next check could lock again before the last line looks.
        idle.Idle = 0ms;
        QVERIFY(UnlockAndWait(Right));
        QVERIFY(!_coordinator->IsLocked());
    }

    // The counter has 32 bits and starts again at 0, so the difference must be taken in unsigned
    // 32-bit arithmetic: 0x100 - 0xFFFFFF00 gives 0x200, or 512 ms. In a wider or signed type the
    // same step would come out negative and an idle user would look active.
    void idleTimeAcrossTheTickCounterWrap_data() {
        QTest::addColumn<quint32>("lastInput");
        QTest::addColumn<quint32>("now");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::newRow("no wrap") << 1000u << 61000u << qint64(60000);
        QTest::newRow("input just now") << 5000u << 5000u << qint64(0);
        QTest::newRow("across the wrap") << 0xFFFFFF00u << 0x100u << qint64(0x200);
        QTest::newRow("input at the top") << 0xFFFFFFFFu << 0u << qint64(1);
    }
    void idleTimeAcrossTheTickCounterWrap() {
        QFETCH(quint32, lastInput);
        QFETCH(quint32, now);
        QFETCH(qint64, elapsedMs);
        QCOMPARE(qint64(ElapsedOnTickCounter(lastInput, now).count()), elapsedMs);
    }

    void unsupportedIdleTimeProvider() {
        const UnsupportedIdleTimeProvider provider;
        QVERIFY(!provider.IsSupported());
        // Caught by hand because the text of the error is checked along with its type. QFAIL
        // returns from the test and does not throw, so the handler below cannot swallow it.
        try {
            provider.GetIdleTime();
            QFAIL("No failure");
        } catch (const NotSupportedError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Idle time detection is not supported on this platform."));
        }
    }
};

QTEST_GUILESS_MAIN(AppLockTest)
#include "tst_applock.moc"
