/*
 * Runs the lock screen view model over an AppLockCoordinator, which reaches the store's security
 * service through a wrapper that can hold, count or fail unlocks. Each test starts locked with a
 * master password set, triggers a check and then compares the view model's error and signal with
 * the coordinator's lock state.
 */
#include "services/AppLockCoordinator.h"
#include "support/ControllableSecurityService.h"
#include "support/StoreFixture.h"
#include "viewmodels/security/LockScreenViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString Right = QStringLiteral("correct horse");

} // namespace

// The lock screen over a locked store: the password goes to the coordinator, a wrong one shows
// the error until the user types again, a right one unlocks and empties the box.
class LockScreenViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> _store;
    std::unique_ptr<ControllableSecurityService> _security;
    std::unique_ptr<AppLockCoordinator> _coordinator;
    std::unique_ptr<LockScreenViewModel> _vm;

    // Spins the event loop until the check ends. On a timeout the macro leaves only this helper,
    // so the calling test still runs on.
    void Unlock(const QString& password) {
        _vm->UnlockAsync(password);
        QTRY_VERIFY_WITH_TIMEOUT(!_vm->IsBusy(), 20000);
    }

private slots:
    void init() {
        _store = std::make_unique<StoreFixture>();
        _store->security.SetMasterPasswordAsync(Right);
        _security = std::make_unique<ControllableSecurityService>(_store->security);
        _coordinator = std::make_unique<AppLockCoordinator>(*_security);
        _coordinator->LockAsync(LockReason::Startup);
        _vm = std::make_unique<LockScreenViewModel>(*_coordinator);
    }
    void cleanup() {
        // Reverse order of init, because each object was built on the one before it.
        _vm.reset();
        _coordinator.reset();
        _security.reset();
        _store.reset();
    }

    void wrongThenRightPassword() {
        // Lives for this test only; withoutTheTextTheBuiltInOneShows expects its text with no
        // application present.
        UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        QSignalSpy accepted(_vm.get(), &LockScreenViewModel::passwordAccepted);

        Unlock(QStringLiteral("wrong"));
        QCOMPARE(_vm->ErrorMessage(), QStringLiteral("Incorrect password"));
        QCOMPARE(accepted.count(), 0);
        QVERIFY(_coordinator->IsLocked());
        // Typing again removes the error.
        _vm->OnPasswordEdited();
        QCOMPARE(_vm->ErrorMessage(), QStringLiteral(""));

        // Brings the error back, so that the empty text further down shows the successful unlock
        // clearing it and not the edit above.
        Unlock(QStringLiteral("wrong"));
        Unlock(Right);
        QCOMPARE(_vm->ErrorMessage(), QStringLiteral(""));
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!_coordinator->IsLocked());
        QVERIFY(_store->security.IsUnlocked());
    }

    void withoutTheTextTheBuiltInOneShows() {
        Unlock(QStringLiteral("wrong"));
        QCOMPARE(_vm->ErrorMessage(), QStringLiteral("Password Incorrect"));
    }

    void withoutMasterPasswordTheEmptyPasswordUnlocks() {
        // init locked with a password set; it is removed and the lock taken again, so the empty
        // entry meets a lock without one.
        _store->security.ClearMasterPasswordAsync();
        _coordinator->LockAsync(LockReason::Manual);
        QSignalSpy accepted(_vm.get(), &LockScreenViewModel::passwordAccepted);
        Unlock(QStringLiteral(""));
        QCOMPARE(accepted.count(), 1);
        QVERIFY(!_coordinator->IsLocked());
    }

    void oneCheckAtATime() {
        _security->HoldUnlocks();
        _vm->UnlockAsync(QStringLiteral("wrong"));
        QVERIFY(_vm->IsBusy());
        // The second entry is the right one on purpose: if it were checked, the coordinator would
        // end up unlocked.
        _vm->UnlockAsync(Right);
        QTRY_COMPARE(_security->Unlocks(), 1);
        _security->ReleaseUnlocks();
        QTRY_VERIFY(!_vm->IsBusy());
        // Counted again after the release, since a call that was merely queued would raise it to
        // 2.
        QCOMPARE(_security->Unlocks(), 1);
        QVERIFY(_coordinator->IsLocked());
    }

    void aFailingCheckIsShown() {
        _security->FailNext(ControllableSecurityService::Operation::Unlock);
        QTest::ignoreMessage(QtWarningMsg, "Checking the password failed: Injected failure");
        // Even the right password leaves the lock in place when the check throws, and the
        // exception's own text is shown.
        Unlock(Right);
        QCOMPARE(_vm->ErrorMessage(), QStringLiteral("Injected failure"));
        QVERIFY(_coordinator->IsLocked());
    }
};

// Needs no GUI, but the core application it creates supplies the event loop the QTRY macros spin.
QTEST_GUILESS_MAIN(LockScreenViewModelTest)
#include "tst_lockscreenviewmodel.moc"
