/*
 * Drives SecuritySettingsViewModel from its setters and commands and checks what the user sees
 * against what ends up in the settings table, the security service and the encrypted secrets.
 * init() builds a fresh account store with wrappers over it that can be told to fail, and
 * cleanup() takes them down in reverse. A typical test stores settings, makes and initializes a
 * view model, arms a fault, flips a switch, answers the dialog through the password dialog host
 * and waits in Settled() before comparing. Settings must be stored before the view model is
 * initialized, and faults armed after it, or initialization would miss the first and might use up
 * the second.
 */
#include "SecurityFixture.h"
#include "data/SettingKeys.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "services/MasterPasswordService.h"
#include "services/ScreenshotProtectionService.h"
#include "support/ControllableSecurityService.h"
#include "support/RawSql.h"
#include "support/StoreFixture.h"
#include "support/StoredSecrets.h"
#include "viewmodels/UiText.h"
#include "viewmodels/security/SecuritySettingsViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

using Operation = ControllableSecurityService::Operation;

namespace {

// Eleven ASCII characters, so eleven bytes in UTF-8. The too-long case in lockPaths() builds its
// 73 bytes on that length, so a change here has to be carried over there.
const QString Master = QStringLiteral("Tr0ub4dor&3");
// In the order the store lists them: by name, which is the secret's first four letters.
const QStringList PlainSecrets = {"GEZDGNBVGY3TQOJQ", "JBFHX9CSUMMI2IFV", "MFRGGZDFMZTWQ2LK"};

// Looks the text up at the moment of the call, in the language applied last. An expectation must
// therefore be computed after ApplyLanguage() if the test switches languages.
QString Text(const char* key) {
    return UiText::Get(QLatin1String(key));
}

// The starting point and direction of a switch. FirstOn starts with no lock and no master
// password, OffOtherOn with a master password and both locks on, LastOff with a master password
// and just the tested lock on.
enum class LockPath { FirstOn, OffOtherOn, LastOff };
// What goes wrong in a case. Cancel and TooLong come from how the test answers the dialog,
// StoringTheSwitch from a database trigger, and the others are armed in the wrappers around the
// security service and the storage.
enum class Fault {
    None,
    Cancel,
    // The dialog's password check fails; the user then cancels.
    Check,
    // The rotation, which re-encrypts the secrets under another password, fails without the "after
    // storing" flag, whereas RotationAfterStoring reports its failure once the new state is
    // written. The second is the harder case, because the old state has to be brought back.
    Rotation,
    RotationAfterStoring,
    SetMasterPassword,
    // The new password is longer than the security service takes, so setting it fails after
    // the secrets have moved to it.
    TooLong,
    ClearMasterPassword,
    StoringTheSwitch,
};

} // namespace

// QVariant must know both enums before they can be columns of a test table and be read by QFETCH.
// The macro specialises a template in the global namespace, so it has to stand outside the unnamed
// one.
Q_DECLARE_METATYPE(LockPath)
Q_DECLARE_METATYPE(Fault)

// The security settings over a real account store with three accounts, faults injected into the
// store, the security service and the settings table where a case asks for them.
class SecuritySettingsViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // The security and storage wrappers are built on this object's services, so it is created
    // before them in init() and released after them in cleanup().
    std::unique_ptr<StoreFixture> _store;
    std::unique_ptr<ControllableSecurityService> _security;
    std::unique_ptr<FaultyStorageService> _storage;
    std::unique_ptr<MasterPasswordService> _masterPasswords;
    // The fakes, the clipboard service, the message service and the dialog host are plain members
    // that live as long as the test object. Whatever a test changes in them carries over to the
    // next one unless init() sets it back.
    FakeScreenshotProtection _screenshots;
    FakeAutoLockManager _autoLock;
    FakeIdleTimeProvider _idle;
    ClipboardClearService _clipboard;
    MessageService _messages;
    PasswordDialogHost _host;
    QWindow _window;
    // Made anew for each test, so its count starts at zero although _messages itself lives on.
    std::unique_ptr<QSignalSpy> _toasts;

    // Takes the screenshot service as a parameter so that a test can pass the real one instead of
    // the fake. Tests keep the result in a local variable, so it is gone before cleanup() releases
    // the services it was built on.
    std::unique_ptr<SecuritySettingsViewModel> Make(IScreenshotProtectionService* screenshots) {
        auto vm = std::make_unique<SecuritySettingsViewModel>(
            _store->settings, *screenshots, *_security, *_masterPasswords, _autoLock, _idle,
            _clipboard, _messages);
        // The window and dialog host have to be set before a lock is switched: without them the
        // switch just falls back, as withoutMainWindowTheSwitchesReturnAndTheCommandsDoNothing()
        // shows.
        vm->SetMainWindow(&_window, &_host);
        return vm;
    }
    // Initialization reads the stored settings, so rows a test depends on must be written before
    // this call. Writes that initialization itself makes may still be pending on return; tests
    // that depend on them wait with Settled() or QTRY_COMPARE.
    std::unique_ptr<SecuritySettingsViewModel> MakeInitialized() {
        auto vm = Make(&_screenshots);
        vm->InitializeAsync();
        return vm;
    }

    // A key without a row gives a null text, which is how the tests tell "never written" from a
    // stored "false".
    QString Stored(const QString& key) const { return _store->settings.GetValueAsync(key); }
    // A null value leaves the row absent instead of writing an empty text, so a test table can use
    // a null QString for "nothing stored".
    void Store(const QString& key, const QString& value) {
        if (!value.isNull())
            _store->settings.SetValueAsync(key, value);
    }

    // The master password, with every secret moved to it, as earlier switching would leave it.
    void SetUpMasterPassword() { StoredSecrets::SetUpMasterPassword(*_store, Master); }

    // Reads through the store fixture and not through the wrappers, so looking at the secrets
    // neither triggers nor uses up an injected fault.
    QStringList SecretsUnder(const QString& password) const {
        return StoredSecrets::Under(*_store, password);
    }
    // Gives Master or an empty text, depending on what the stored state holds for a new start.
    // This catches a password that is set in the running session but was not kept, or the other
    // way round.
    QString MasterPasswordAtNextStart() const {
        return StoredSecrets::MasterPasswordAtNextStart(*_store, Master);
    }
    QStringList SecretsAfterRestart() const { return StoredSecrets::AfterRestart(*_store, Master); }

    // Waits until a dialog's check and the work after it are done.
    static bool Settled(const SecuritySettingsViewModel& vm, const PasswordDialogHost& host) {
        // The dialog is looked up again on each poll, because it can close and be destroyed while
        // qWaitFor() runs the event loop. A closed dialog counts as done. The result is false if
        // something is still busy after 30 seconds, so callers wrap the call in QVERIFY.
        return QTest::qWaitFor(
            [&] {
                const auto* dialog = host.Open<PasswordDialogViewModel>();
                return !vm.IsBusy() && (dialog == nullptr || !dialog->IsBusy());
            },
            30000);
    }

    // Counts toasts of type Error since init(); a warning toast, such as the one for a lock that
    // is still on, is not included.
    int ErrorToasts() const {
        return int(std::count_if(_toasts->begin(), _toasts->end(), [](const QList<QVariant>& args) {
            return args.at(0).value<MessageEventArgs>().Type == MessageType::Error;
        }));
    }

    void FailWritesOf(const QString& key) {
        // A write may insert a new row or update an existing one, so each needs its own trigger.
        // The trigger name uses just the part of the key after its last dot, because a dot in an
        // unquoted SQL name separates schema and object; a key "A.B" would give fail_B_INSERT and
        // fail_B_UPDATE. The WHEN clause compares the full key, so other settings can still be
        // written. Rows the test needs under this key must be stored before the triggers exist.
        for (const char* event : {"INSERT", "UPDATE"})
            RawSql::Execute(_store->context,
                            QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON Settings "
                                           "WHEN NEW.Key = '%3' BEGIN SELECT RAISE(ABORT, "
                                           "'Injected write failure'); END;")
                                .arg(key.section(u'.', -1), QLatin1String(event), key));
    }

private slots:
    // The toast spy keeps signal arguments as QVariant, which needs the type registered before the
    // first spy is made.
    void initTestCase() { qRegisterMetaType<MessageEventArgs>(); }

    // Qt Test calls this before each test function and again before each row of its table, so rows
    // do not see each other's state.
    void init() {
        // Any warning with text in it now fails the test unless ignoreMessage() announced it, and
        // an announced warning that does not come fails it too. Log output is thus checked in both
        // directions. Qt forgets this setting after each test, so it has to be made here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        _app = std::make_unique<UiApplication>();
        // Two tests leave the language at German, and some tables hold English texts literally, so
        // each test has to start from en-US.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<StoreFixture>();
        _security = std::make_unique<ControllableSecurityService>(_store->security);
        _storage = std::make_unique<FaultyStorageService>(_store->store);
        _masterPasswords = std::make_unique<MasterPasswordService>(*_security, *_storage);
        // No master password exists yet, so the accounts are encrypted under the empty password,
        // the starting point for the first lock.
        StoredSecrets::Add(*_store, PlainSecrets);
        // Assigning a new fake resets the status, the error code and the list of applied values
        // together.
        _screenshots = FakeScreenshotProtection();
        _autoLock.Configurations.clear();
        _idle.Supported = true;
        // The clipboard service outlives the test, so a delay of -5 left by
        // numbersAndClipboardClearing() would otherwise reach the next one.
        _clipboard.SetIsEnabled(false);
        _clipboard.SetDelaySeconds(30);
        _host.Dialogs.clear();
        _host.Views.clear();
        _host.Refuse = false;
        _toasts = std::make_unique<QSignalSpy>(&_messages, &IMessageService::MessageRequested);
    }
    // Runs after failed tests too, possibly with a dialog still open, so the dialogs are dropped
    // here in any case.
    void cleanup() {
        _toasts.reset();
        _host.Dialogs.clear();
        // Objects released with deleteLater() wait for the event loop, which may not run again
        // before the services go. Sending the deferred deletes now lets them end while the
        // services still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reverse order of creation: the master password service refers to both wrappers, and
        // these are built on the store. Resetting _app is harmless when a test has already dropped
        // it.
        _masterPasswords.reset();
        _storage.reset();
        _security.reset();
        _store.reset();
        _app.reset();
    }

    void initialize_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("masterPassword");
        QTest::addColumn<bool>("idleSupported");
        QTest::addColumn<QVariantList>("shown");
        QTest::addColumn<QStringList>("storedAfter");
        // Stored and shown, in this order: app lock, idle auto-lock, minutes, clipboard
        // clearing, delay. Missing rows are null texts.
        const QString none;
        QTest::newRow("nothing stored") << QStringList{none, none, none, none, none} << false
                                        << true << QVariantList{false, false, 5, false, 30}
                                        << QStringList{none, none, none, none, none};
        // The idle lock is switched off explicitly even though no row existed: the absent row
        // becomes "false", while the other four stay absent.
        QTest::newRow("nothing stored, no idle detection")
            << QStringList{none, none, none, none, none} << false << false
            << QVariantList{false, false, 5, false, 30}
            << QStringList{none, "false", none, none, none};
        // Reading does not normalise what is stored; "True" stays as written although it is shown
        // as on.
        QTest::newRow("as stored") << QStringList{"true", "True", "10", "1", "60"} << true << true
                                   << QVariantList{true, true, 10, true, 60}
                                   << QStringList{"true", "True", "10", "1", "60"};
        QTest::newRow("1, TRUE and white space are on")
            << QStringList{"1", " TRUE ", "+7", "true", " 5 "} << true << true
            << QVariantList{true, true, 7, true, 5}
            << QStringList{"1", " TRUE ", "+7", "true", " 5 "};
        // White space is trimmed for the word "true" but not for "1", so " 1 " is off. An unknown
        // word such as "yes" is off as well, and neither row is rewritten.
        QTest::newRow("yes, 0 and a spaced 1 are off")
            << QStringList{"yes", " 1 ", "12", "0", "10"} << true << true
            << QVariantList{false, false, 12, false, 10}
            << QStringList{"yes", " 1 ", "12", "0", "10"};
        QTest::newRow("zero minutes and delay fall back")
            << QStringList{none, none, "0", none, "0"} << false << true
            << QVariantList{false, false, 5, false, 30} << QStringList{none, none, "0", none, "0"};
        QTest::newRow("negative minutes and delay fall back")
            << QStringList{none, none, "-3", none, "-5"} << false << true
            << QVariantList{false, false, 5, false, 30}
            << QStringList{none, none, "-3", none, "-5"};
        // 2147483648 is one more than the largest signed 32-bit integer, 2147483647, so the delay
        // falls back to 30 just as "five" falls back to 5 minutes. The unusable texts stay in the
        // table.
        QTest::newRow("numbers that are no 32-bit integers fall back")
            << QStringList{none, none, "five", none, "2147483648"} << false << true
            << QVariantList{false, false, 5, false, 30}
            << QStringList{none, none, "five", none, "2147483648"};
        // A lock needs a password to unlock with. Initialization therefore turns both switches off
        // and also stores "false", so the next start does not find them on.
        QTest::newRow("locks without master password are switched off")
            << QStringList{"true", "true", "5", none, none} << false << true
            << QVariantList{false, false, 5, false, 30}
            << QStringList{"false", "false", "5", none, none};
        // Just the idle lock depends on idle detection; the app lock keeps its value because the
        // master password is there.
        QTest::newRow("idle auto-lock without idle detection is switched off")
            << QStringList{"true", "true", "5", none, none} << true << false
            << QVariantList{true, false, 5, false, 30}
            << QStringList{"true", "false", "5", none, none};
    }
    void initialize() {
        QFETCH(QStringList, stored);
        QFETCH(bool, masterPassword);
        QFETCH(bool, idleSupported);
        QFETCH(QVariantList, shown);
        QFETCH(QStringList, storedAfter);
        const QStringList keys = {
            SettingKeys::AppLockEnabled.Key, SettingKeys::IdleAutoLockEnabled.Key,
            SettingKeys::AutoLockMinutes.Key, SettingKeys::ClipboardClearEnabled.Key,
            SettingKeys::ClipboardClearDelaySeconds.Key};
        for (int i = 0; i < keys.size(); ++i)
            Store(keys[i], stored[i]);
        if (masterPassword)
            SetUpMasterPassword();
        _idle.Supported = idleSupported;

        // Made without initializing, so that both spies are connected before InitializeAsync()
        // announces the values.
        auto vm = Make(&_screenshots);
        QSignalSpy appLock(vm.get(), &SecuritySettingsViewModel::AppLockEnabledChanged);
        QSignalSpy hasMasterPassword(vm.get(),
                                     &SecuritySettingsViewModel::HasMasterPasswordChanged);
        vm->InitializeAsync();
        // Switching the idle lock off may be stored after InitializeAsync() has returned, so this
        // waits for that row. Where no write is due, the comparison holds at once.
        QTRY_COMPARE(Stored(SettingKeys::IdleAutoLockEnabled.Key), storedAfter[1]);

        QCOMPARE(
            (QVariantList{vm->AppLockEnabled(), vm->IdleAutoLockEnabled(), vm->AutoLockMinutes(),
                          vm->ClipboardClearEnabled(), vm->ClipboardClearDelaySeconds()}),
            shown);
        QStringList after;
        for (const QString& key : keys)
            after.append(Stored(key));
        QCOMPARE(after, storedAfter);
        QCOMPARE(vm->HasMasterPassword(), masterPassword);
        QCOMPARE(vm->IdleAutoLockHint(),
                 idleSupported ? QString("") : Text("Lang.Security.IdleAutoLockUnsupported"));
        // Every value is announced, changed or not.
        QCOMPARE(appLock.count(), 1);
        QCOMPARE(hasMasterPassword.count(), 1);
        // Handed to the services; no dialog, nothing else written.
        QCOMPARE(_autoLock.Configurations,
                 (QList<FakeAutoLockManager::Configuration>{
                     {shown[0].toBool(), shown[1].toBool(), shown[2].toInt()}}));
        QCOMPARE(_clipboard.IsEnabled(), shown[3].toBool());
        QCOMPARE(_clipboard.DelaySeconds(), shown[4].toInt());
        QVERIFY(_host.Views.isEmpty());
        // Initialization must not create the screenshot row merely by reading its default.
        QVERIFY(Stored(SettingKeys::BlockScreenshots.Key).isNull());
    }

    // switchAfter is what the view shows and storedAfter what the table holds; the two part ways
    // when storing the switch fails. An empty hint means none is shown, and an empty warning means
    // that any logged warning fails the row.
    void lockPaths_data() {
        QTest::addColumn<LockPath>("path");
        QTest::addColumn<bool>("idleLock");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("switchAfter");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("masterPasswordAfter");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("warning");

        const QString none;
        const QString setFailed = "Lang.Security.SetPasswordFailed";
        const QString removeFailed = "Lang.Security.RemovePasswordFailed";
        const QString settingFails = "Injected write failure";
        // The first lock on: a new master password, the secrets moved to it.
        QTest::newRow("first on") << LockPath::FirstOn << false << Fault::None << true << "true"
                                  << true << ""
                                  << "";
        QTest::newRow("first on, idle")
            << LockPath::FirstOn << true << Fault::None << true << "true" << true << ""
            << "";
        QTest::newRow("first on, cancelled")
            << LockPath::FirstOn << false << Fault::Cancel << false << none << false << ""
            << "";
        QTest::newRow("first on, rotation fails")
            << LockPath::FirstOn << false << Fault::Rotation << false << none << false << setFailed
            << "Setting the master password failed: Injected rotation failure";
        QTest::newRow("first on, rotation stored but failed")
            << LockPath::FirstOn << false << Fault::RotationAfterStoring << false << none << false
            << setFailed << "Setting the master password failed: Injected failure after storing";
        // The secrets have already moved to the new password when setting it fails, so they have
        // to be moved back under the empty one for the final checks to read them.
        QTest::newRow("first on, setting the master password fails")
            << LockPath::FirstOn << false << Fault::SetMasterPassword << false << none << false
            << setFailed << "Setting the master password failed: Injected failure";
        // Refused by the dialog before the secrets move; the user then gives up.
        QTest::newRow("first on, the password is too long")
            << LockPath::FirstOn << false << Fault::TooLong << false << none << false << ""
            << "";
        // By the time this write fails, the password is set and the secrets are moved. That work
        // stays, the switch stays on in the view, no row is stored, and an error toast tells the
        // user.
        QTest::newRow("first on, storing the switch fails")
            << LockPath::FirstOn << false << Fault::StoringTheSwitch << true << none << true << ""
            << settingFails;
        // A lock off while the other stays on: only asked for the password.
        QTest::newRow("off, other on")
            << LockPath::OffOtherOn << false << Fault::None << false << "false" << true << ""
            << "";
        QTest::newRow("off, other on, idle")
            << LockPath::OffOtherOn << true << Fault::None << false << "false" << true << ""
            << "";
        QTest::newRow("off, other on, cancelled")
            << LockPath::OffOtherOn << false << Fault::Cancel << true << "true" << true << ""
            << "";
        QTest::newRow("off, other on, the check fails")
            << LockPath::OffOtherOn << false << Fault::Check << true << "true" << true << ""
            << "Checking a password failed: Injected failure";
        // The view shows the lock off while the table still says "true", so the next start reads
        // it as on again. The master password is not touched on this path.
        QTest::newRow("off, other on, storing the switch fails")
            << LockPath::OffOtherOn << false << Fault::StoringTheSwitch << false << "true" << true
            << "" << settingFails;
        // The last lock off: the secrets back to the empty password, the master password gone.
        QTest::newRow("last off") << LockPath::LastOff << false << Fault::None << false << "false"
                                  << false << ""
                                  << "";
        QTest::newRow("last off, idle")
            << LockPath::LastOff << true << Fault::None << false << "false" << false << ""
            << "";
        QTest::newRow("last off, cancelled")
            << LockPath::LastOff << false << Fault::Cancel << true << "true" << true << ""
            << "";
        QTest::newRow("last off, the check fails")
            << LockPath::LastOff << false << Fault::Check << true << "true" << true << ""
            << "Checking a password failed: Injected failure";
        QTest::newRow("last off, rotation fails")
            << LockPath::LastOff << false << Fault::Rotation << true << "true" << true
            << removeFailed << "Removing the master password failed: Injected rotation failure";
        QTest::newRow("last off, rotation stored but failed")
            << LockPath::LastOff << false << Fault::RotationAfterStoring << true << "true" << true
            << removeFailed
            << "Removing the master password failed: Injected failure after storing";
        // The secrets are back under the empty password when clearing fails, so they must return
        // to the master password, which is still in force. Otherwise the next start would unlock
        // with a password that does not fit them.
        QTest::newRow("last off, clearing the master password fails")
            << LockPath::LastOff << false << Fault::ClearMasterPassword << true << "true" << true
            << removeFailed << "Removing the master password failed: Injected failure";
        // The table keeps "true" although the master password is gone. The next start meets the
        // case "locks without master password are switched off" from initialize_data() and stores
        // "false".
        QTest::newRow("last off, storing the switch fails")
            << LockPath::LastOff << false << Fault::StoringTheSwitch << false << "true" << false
            << "" << settingFails;
    }
    // Each way of switching a lock, with cancel and with a failure at each step: the switch, its
    // setting, the master password and the hint end as they should, and the secrets read back
    // as they were put in, now and at the next start.
    void lockPaths() {
        QFETCH(LockPath, path);
        QFETCH(bool, idleLock);
        QFETCH(Fault, fault);
        QFETCH(bool, switchAfter);
        QFETCH(QString, storedAfter);
        QFETCH(bool, masterPasswordAfter);
        QFETCH(QString, hint);
        QFETCH(QString, warning);

        const QString key =
            idleLock ? SettingKeys::IdleAutoLockEnabled.Key : SettingKeys::AppLockEnabled.Key;
        const QString otherKey =
            idleLock ? SettingKeys::AppLockEnabled.Key : SettingKeys::IdleAutoLockEnabled.Key;
        // The master password has to exist before the view model starts, or initialization would
        // switch the stored locks off again and the case would begin in the wrong state.
        if (path != LockPath::FirstOn) {
            SetUpMasterPassword();
            Store(key, QStringLiteral("true"));
            if (path == LockPath::OffOtherOn)
                Store(otherKey, QStringLiteral("true"));
        }
        auto vm = MakeInitialized();
        QVERIFY(Settled(*vm, _host));
        // Initialization has already handed one configuration to the auto-lock manager. Dropping
        // it leaves just what the switch itself causes.
        _autoLock.Configurations.clear();
        // Faults are armed this late so that unlocking, rotating or writing during setup and
        // initialization does not consume them.
        switch (fault) {
        case Fault::Rotation:
        case Fault::RotationAfterStoring:
            _storage->FailRotation(1, fault == Fault::RotationAfterStoring);
            break;
        case Fault::SetMasterPassword:
            _security->FailNext(Operation::SetMasterPassword);
            break;
        case Fault::ClearMasterPassword:
            _security->FailNext(Operation::ClearMasterPassword);
            break;
        case Fault::StoringTheSwitch:
            FailWritesOf(key);
            break;
        case Fault::Check:
            _security->FailNext(Operation::Unlock);
            break;
        case Fault::None:
        case Fault::Cancel:
        case Fault::TooLong:
            break;
        }
        // The announcement has to come before the message. The text is escaped so that it is
        // matched literally, and the pattern has no anchors, so "Injected write failure" also
        // matches inside a longer message.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(warning)));

        const bool switchBefore = path != LockPath::FirstOn;
        if (idleLock)
            vm->SetIdleAutoLockEnabled(!switchBefore);
        else
            vm->SetAppLockEnabled(!switchBefore);
        // The dialog opens within the setter call, so it can be checked without waiting.
        QCOMPARE(_host.Dialogs.size(), size_t(1));
        if (fault == Fault::Cancel) {
            _host.Cancel();
        } else if (fault == Fault::Check) {
            // Taken for a wrong password: the dialog stays open until the user gives up.
            auto* dialog = _host.Open<PasswordDialogViewModel>();
            dialog->Confirm(Master);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsBusy(), 20000);
            QCOMPARE(dialog->ErrorMessage(), Text("Lang.Security.PasswordIncorrect"));
            _host.Cancel();
        } else if (path == LockPath::FirstOn) {
            auto* dialog = _host.Open<SetPasswordDialogViewModel>();
            if (fault == Fault::TooLong) {
                // 73 bytes in UTF-8: one over what the password hash takes.
                const QString password = Master + QString(31, QChar(0x00E9));
                // Eleven bytes of Master plus 31 characters of two bytes each make 11 + 62 = 73
                // bytes but just 42 characters, so a limit counted in characters would let it
                // through. The refusal comes from Confirm() itself, which is why the error text is
                // read without waiting.
                dialog->Confirm(password, password);
                QCOMPARE(dialog->ErrorMessage(), Text("Lang.Security.PasswordTooLong"));
                _host.Cancel();
            } else {
                dialog->Confirm(Master, Master);
            }
        } else {
            auto* dialog = _host.Open<PasswordDialogViewModel>();
            QCOMPARE(dialog->Title(), Text("Lang.Security.ConfirmPasswordTitle"));
            // A wrong password keeps the dialog open.
            dialog->Confirm(QStringLiteral("wrong"));
            // The check runs in the background, so the error text is valid once the dialog is no
            // longer busy. The same dialog then takes the right password, which shows that a wrong
            // attempt does not end the operation.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsBusy(), 20000);
            QCOMPARE(dialog->ErrorMessage(), Text("Lang.Security.PasswordIncorrect"));
            dialog->Confirm(Master);
        }
        QVERIFY(Settled(*vm, _host));
        QVERIFY(_host.Dialogs.empty());

        QCOMPARE(idleLock ? vm->IdleAutoLockEnabled() : vm->AppLockEnabled(), switchAfter);
        QCOMPARE(Stored(key), storedAfter);
        // Asks the service beneath the wrapper, and the next line looks at what a new start would
        // find, so the running state and the stored state are compared separately.
        QCOMPARE(_store->security.HasMasterPasswordAsync(), masterPasswordAfter);
        QCOMPARE(MasterPasswordAtNextStart(), masterPasswordAfter ? Master : QStringLiteral(""));
        QCOMPARE(vm->HasMasterPassword(), masterPasswordAfter);
        QCOMPARE(idleLock ? vm->IdleAutoLockHint() : vm->AppLockHint(),
                 hint.isEmpty() ? hint : UiText::Get(hint));
        // A failed rotation or password change is reported as a hint beside the switch, a failed
        // settings write as an error toast.
        QCOMPARE(ErrorToasts(), fault == Fault::StoringTheSwitch ? 1 : 0);
        // The secrets sit under the master password while there is one, else under none, so the
        // next start reads them back.
        QCOMPARE(SecretsUnder(masterPasswordAfter ? Master : QStringLiteral("")), PlainSecrets);
        QCOMPARE(SecretsAfterRestart(), PlainSecrets);
        // The auto-lock manager hears of a switch only when its setting was stored.
        const QString switchText = switchAfter ? QStringLiteral("true") : QStringLiteral("false");
        // Both conditions are needed. A cancelled switch-off leaves "true" in view and table,
        // which match but did not change. A failed write while switching off leaves false in view
        // and "true" in the table, which changed but do not match. In "first on" the switch goes
        // from false to true with "true" stored, so one configuration of true, false and 5 minutes
        // is expected.
        if (storedAfter == switchText && switchAfter != switchBefore) {
            const bool otherOn = path == LockPath::OffOtherOn;
            const bool thisOn = switchAfter;
            QCOMPARE(_autoLock.Configurations,
                     (QList<FakeAutoLockManager::Configuration>{
                         {idleLock ? otherOn : thisOn, idleLock ? thisOn : otherOn, 5}}));
        } else {
            QVERIFY(_autoLock.Configurations.isEmpty());
        }
    }

    // With a master password in place, the first lock asks nothing and moves any secret still
    // under the empty password to it.
    void aLockOnWithAMasterPasswordMovesLeftoverSecrets() {
        // Setting the password directly on the service leaves the secrets where they are, under
        // the empty password. The check after initialization confirms that starting the view model
        // does not move them either.
        _store->security.SetMasterPasswordAsync(Master);
        auto vm = MakeInitialized();
        QCOMPARE(SecretsUnder(QStringLiteral("")), PlainSecrets);
        vm->SetAppLockEnabled(true);
        QVERIFY(Settled(*vm, _host));
        QVERIFY(_host.Views.isEmpty());
        QVERIFY(vm->AppLockEnabled());
        QCOMPARE(Stored(SettingKeys::AppLockEnabled.Key), QStringLiteral("true"));
        QCOMPARE(SecretsUnder(Master), PlainSecrets);

        // The second lock: nothing asked either.
        vm->SetIdleAutoLockEnabled(true);
        QVERIFY(Settled(*vm, _host));
        QVERIFY(_host.Views.isEmpty());
        QCOMPARE(Stored(SettingKeys::IdleAutoLockEnabled.Key), QStringLiteral("true"));
        QCOMPARE(_autoLock.Configurations.last(),
                 FakeAutoLockManager::Configuration(true, true, 5));
    }

    // The test drops the UiApplication before it makes the view model, so these hints are compared
    // as literals and not looked up through Text().
    void aLockOnFailsWithoutSessionOrWhenTheSecretsCannotMove_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("hint");
        QTest::newRow("no session") << true << QString("无法获取会话密码");
        QTest::newRow("rotation fails") << false << QString("数据迁移失败");
    }
    void aLockOnFailsWithoutSessionOrWhenTheSecretsCannotMove() {
        QFETCH(bool, locked);
        QFETCH(QString, hint);
        _app.reset();
        SetUpMasterPassword();
        auto vm = MakeInitialized();
        if (locked) {
            // Locking after initialization leaves a master password in place but no session to
            // take it from, so the secrets cannot be rotated and the switch has to go back.
            _store->security.LockAsync();
        } else {
            _storage->FailRotation(1, false);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Injected rotation failure"));
        }
        vm->SetAppLockEnabled(true);
        QVERIFY(Settled(*vm, _host));
        QVERIFY(!vm->AppLockEnabled());
        QCOMPARE(vm->AppLockHint(), hint);
        QVERIFY(Stored(SettingKeys::AppLockEnabled.Key).isNull());
        QCOMPARE(SecretsUnder(Master), PlainSecrets);
    }

    // Dialogs need the window, so an operation that would ask for a password has to end without
    // changing anything.
    void withoutMainWindowTheSwitchesReturnAndTheCommandsDoNothing() {
        SetUpMasterPassword();
        Store(SettingKeys::IdleAutoLockEnabled.Key, QStringLiteral("true"));
        auto vm = MakeInitialized();
        vm->SetMainWindow(nullptr, nullptr);
        vm->SetIdleAutoLockEnabled(false);
        QVERIFY(vm->IdleAutoLockEnabled());
        // With the idle lock on, this command would normally answer with a warning toast. The
        // empty spy shows that it returns before it gets that far.
        vm->RemoveMasterPasswordCommand()->Execute();
        QVERIFY(_toasts->isEmpty());
        QVERIFY(_host.Views.isEmpty());
        QCOMPARE(Stored(SettingKeys::IdleAutoLockEnabled.Key), QStringLiteral("true"));

        // From here there is no master password, so switching the app lock on would have to ask
        // for a new one, which is impossible without a window.
        _store->security.ClearMasterPasswordAsync();
        vm->SetIdleAutoLockEnabled(false);
        vm->SetAppLockEnabled(true);
        QVERIFY(!vm->AppLockEnabled());
        vm->SetMasterPasswordCommand()->Execute();
        QVERIFY(_host.Views.isEmpty());
    }

    // A refused dialog must not leave a half-made change: the error is logged and shown once, no
    // row is written and no password is set.
    void aDialogThatCannotOpenIsReported() {
        auto vm = MakeInitialized();
        _host.Refuse = true;
        QTest::ignoreMessage(
            QtWarningMsg, "Switching the app lock failed: The password dialog could not be shown");
        vm->SetAppLockEnabled(true);
        QCOMPARE(ErrorToasts(), 1);
        QVERIFY(Stored(SettingKeys::AppLockEnabled.Key).isNull());
        QVERIFY(!_store->security.HasMasterPasswordAsync());
    }

    void withoutIdleDetectionTheIdleLockStaysOff() {
        _idle.Supported = false;
        auto vm = MakeInitialized();
        // Initialization stores "false" here. Waiting for it matters because a late write would
        // overwrite the "x" put in next.
        QTRY_COMPARE(Stored(SettingKeys::IdleAutoLockEnabled.Key), QStringLiteral("false"));
        // A value the view model would not write itself. If it is still there after the switch,
        // the refused attempt stored nothing, which a "false" could not show.
        _store->settings.SetValueAsync(SettingKeys::IdleAutoLockEnabled.Key, QStringLiteral("x"));
        QSignalSpy changed(vm.get(), &SecuritySettingsViewModel::IdleAutoLockEnabledChanged);
        vm->SetIdleAutoLockEnabled(true);
        QVERIFY(!vm->IdleAutoLockEnabled());
        // One signal for going on and one for going back, so a bound control that already moved is
        // told to return.
        QCOMPARE(changed.count(), 2);
        QVERIFY(_host.Views.isEmpty());
        QCOMPARE(Stored(SettingKeys::IdleAutoLockEnabled.Key), QStringLiteral("x"));
        QCOMPARE(vm->IdleAutoLockHint(), Text("Lang.Security.IdleAutoLockUnsupported"));

        // The hint follows the language.
        const QString english = vm->IdleAutoLockHint();
        AppAppearance::ApplyLanguage(QStringLiteral("de-DE"));
        vm->OnLanguageChanged();
        QCOMPARE(vm->IdleAutoLockHint(), Text("Lang.Security.IdleAutoLockUnsupported"));
        // Without this, the comparison above would also hold if both languages gave the same text.
        QVERIFY(vm->IdleAutoLockHint() != english);
    }

    // Goes through the command cancelled, failed, successful and repeated. Each step starts from
    // what the one before left behind, so their order matters.
    void setMasterPasswordCommand() {
        auto vm = MakeInitialized();
        vm->SetMasterPasswordCommand()->Execute();
        QCOMPARE(_host.Views, QStringList{"security/SetPasswordDialog"});
        _host.Cancel();
        QVERIFY(!vm->HasMasterPassword());

        // A failure clears what may have been set.
        _security->FailNext(Operation::SetMasterPassword);
        QTest::ignoreMessage(QtWarningMsg, "Setting the master password failed: Injected failure");
        vm->SetMasterPasswordCommand()->Execute();
        _host.Open<SetPasswordDialogViewModel>()->Confirm(Master, Master);
        QVERIFY(Settled(*vm, _host));
        QCOMPARE(vm->MasterPasswordHint(), Text("Lang.Security.SetPasswordFailed"));
        QVERIFY(!vm->HasMasterPassword());
        QVERIFY(!_store->security.HasMasterPasswordAsync());

        vm->SetMasterPasswordCommand()->Execute();
        // Running the command clears the hint of the failed attempt as soon as the dialog opens,
        // before the user answers.
        QCOMPARE(vm->MasterPasswordHint(), QStringLiteral(""));
        _host.Open<SetPasswordDialogViewModel>()->Confirm(Master, Master);
        QVERIFY(Settled(*vm, _host));
        QVERIFY(vm->HasMasterPassword());
        QVERIFY(_store->security.HasMasterPasswordAsync());
        // No lock is switched, nothing is moved: the store moves the secrets when it next reads.
        QVERIFY(!vm->AppLockEnabled());
        QCOMPARE(SecretsUnder(QStringLiteral("")), PlainSecrets);
        QCOMPARE(MasterPasswordAtNextStart(), Master);
        QCOMPARE(SecretsAfterRestart(), PlainSecrets);

        // With a master password the command only clears the hint.
        vm->SetMasterPasswordHint(QStringLiteral("old"));
        vm->SetMasterPasswordCommand()->Execute();
        QCOMPARE(vm->MasterPasswordHint(), QStringLiteral(""));
        // The command ran four times, but the last run found a master password and opened nothing,
        // so three views are recorded.
        QCOMPARE(_host.Views.size(), 3);
    }

    // lockOn stores the app lock as on, and refusedOnSecondCheck lets the dialog accept the
    // password while the command's own check refuses it.
    void removeMasterPasswordCommand_data() {
        QTest::addColumn<bool>("lockOn");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("refusedOnSecondCheck");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("removed") << false << Fault::None << false << true << "";
        QTest::newRow("a lock still on") << true << Fault::None << false << false << "";
        QTest::newRow("cancelled") << false << Fault::Cancel << false << false << "";
        QTest::newRow("refused when checked again")
            << false << Fault::None << true << false << "Lang.Security.PasswordIncorrect";
        QTest::newRow("rotation fails")
            << false << Fault::Rotation << false << false << "Lang.Security.RemovePasswordFailed";
        QTest::newRow("clearing fails") << false << Fault::ClearMasterPassword << false << false
                                        << "Lang.Security.RemovePasswordFailed";
    }
    void removeMasterPasswordCommand() {
        QFETCH(bool, lockOn);
        QFETCH(Fault, fault);
        QFETCH(bool, refusedOnSecondCheck);
        QFETCH(bool, removed);
        QFETCH(QString, hint);
        SetUpMasterPassword();
        if (lockOn)
            Store(SettingKeys::AppLockEnabled.Key, QStringLiteral("true"));
        auto vm = MakeInitialized();
        if (fault == Fault::Rotation)
            _storage->FailRotation(1, false);
        if (fault == Fault::ClearMasterPassword)
            _security->FailNext(Operation::ClearMasterPassword);
        // The two faults end in different texts, so just the common start of the warning is
        // matched.
        if (fault == Fault::Rotation || fault == Fault::ClearMasterPassword)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Removing the master password failed"));

        vm->RemoveMasterPasswordCommand()->Execute();
        if (lockOn) {
            QVERIFY(_host.Views.isEmpty());
            QCOMPARE(_toasts->size(), 1);
            // A lock that is still on needs the password, so the command refuses with a warning
            // before any dialog is opened.
            const auto toast = _toasts->first().at(0).value<MessageEventArgs>();
            QCOMPARE(toast.Type, MessageType::Warning);
            QCOMPARE(toast.Message, Text("Lang.Security.CannotRemovePasswordWithLockEnabled"));
        } else if (fault == Fault::Cancel) {
            _host.Cancel();
        } else {
            auto* dialog = _host.Open<PasswordDialogViewModel>();
            QCOMPARE(dialog->Title(), Text("Lang.Security.RemoveMasterPasswordTitle"));
            QCOMPARE(dialog->Prompt(), Text("Lang.Security.CurrentPasswordPrompt"));
            QCOMPARE(dialog->ConfirmText(), Text("Lang.Confirm"));
            // The dialog checks the password, then the command checks it once more.
            if (refusedOnSecondCheck)
                _security->RefuseUnlock(2);
            // The dialog's check is the first unlock and the command's the second. Refusing the
            // second closes the dialog normally, yet leaves the password and the secrets in place
            // and shows the hint.
            dialog->Confirm(Master);
        }
        QVERIFY(Settled(*vm, _host));
        QCOMPARE(vm->HasMasterPassword(), !removed);
        QCOMPARE(_store->security.HasMasterPasswordAsync(), !removed);
        QCOMPARE(vm->MasterPasswordHint(), hint.isEmpty() ? hint : Text(qPrintable(hint)));
        QCOMPARE(MasterPasswordAtNextStart(), removed ? QStringLiteral("") : Master);
        // Whatever the outcome, the secrets must be readable under the password that is in force
        // afterwards, here and after a restart.
        QCOMPARE(SecretsUnder(removed ? QStringLiteral("") : Master), PlainSecrets);
        QCOMPARE(SecretsAfterRestart(), PlainSecrets);
    }

    void screenshotBlocking_data() {
        QTest::addColumn<ScreenshotProtectionApplyStatus>("status");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("hint");
        QTest::newRow("applied") << ScreenshotProtectionApplyStatus::Applied << true << "true"
                                 << "Enabled: screenshots/recordings will be black (Windows 10 "
                                    "2004+).";
        QTest::newRow("not supported")
            << ScreenshotProtectionApplyStatus::NotSupported << false << "false"
            << "Not supported on this Windows version (Windows 10 2004+ required).";
        QTest::newRow("failed") << ScreenshotProtectionApplyStatus::Failed << false << "false"
                                << "Failed to enable (error: 5).";
    }
    // A switch that cannot be honoured turns itself off and says why.
    void screenshotBlocking() {
        QFETCH(ScreenshotProtectionApplyStatus, status);
        QFETCH(bool, shown);
        QFETCH(QString, stored);
        QFETCH(QString, hint);
        // The fake's answer is set before the view model exists, because initialization already
        // applies a value.
        _screenshots.Status = status;
        _screenshots.Win32Error = 5;
        auto vm = MakeInitialized();
        vm->SetBlockScreenshots(true);
        QCOMPARE(vm->BlockScreenshots(), shown);
        QCOMPARE(Stored(SettingKeys::BlockScreenshots.Key), stored);
        QCOMPARE(vm->ScreenshotBlockHint(), hint);

        if (!shown) {
            // The false comes from initialization and the true from the switch. Turning itself off
            // after a failure does not call the service again, so no third entry follows.
            QCOMPARE(_screenshots.Applied, (QList<bool>{false, true}));
            return;
        }
        // The hint follows the language.
        AppAppearance::ApplyLanguage(QStringLiteral("de-DE"));
        vm->OnLanguageChanged();
        QCOMPARE(vm->ScreenshotBlockHint(), Text("Lang.Security.BlockScreenshotsHintSupported"));
        QVERIFY(vm->ScreenshotBlockHint() != hint);

        vm->SetBlockScreenshots(false);
        QCOMPARE(vm->ScreenshotBlockHint(), QStringLiteral(""));
        QCOMPARE(Stored(SettingKeys::BlockScreenshots.Key), QStringLiteral("false"));
        QCOMPARE(_screenshots.Applied, (QList<bool>{false, true, false}));
    }

    // On Linux there is no protection: a stored "true" is shown off and kept, so the next start
    // tries again; switching it on turns it off and stores "false".
    void screenshotProtectionOnThisSystem() {
        // Declared before the view model so that it is destroyed after it.
        ScreenshotProtectionService real;
        Store(SettingKeys::BlockScreenshots.Key, QStringLiteral("true"));
        auto vm = Make(&real);
        vm->InitializeAsync();
        QVERIFY(!vm->BlockScreenshots());
        QCOMPARE(Stored(SettingKeys::BlockScreenshots.Key), QStringLiteral("true"));
        QCOMPARE(vm->ScreenshotBlockHint(), Text("Lang.Security.BlockScreenshotsHintUnsupported"));

        vm->SetBlockScreenshots(true);
        QVERIFY(!vm->BlockScreenshots());
        QCOMPARE(Stored(SettingKeys::BlockScreenshots.Key), QStringLiteral("false"));

        // Without a window there is nothing to apply the protection to, so no failure turns the
        // switch back: it stays on, shows no hint and "true" is stored.
        vm->SetMainWindow(nullptr, nullptr);
        vm->SetBlockScreenshots(true);
        QVERIFY(vm->BlockScreenshots());
        QCOMPARE(vm->ScreenshotBlockHint(), QStringLiteral(""));
        QCOMPARE(Stored(SettingKeys::BlockScreenshots.Key), QStringLiteral("true"));
    }

    void numbersAndClipboardClearing() {
        auto vm = MakeInitialized();
        vm->SetClipboardClearEnabled(true);
        QVERIFY(_clipboard.IsEnabled());
        QCOMPARE(Stored(SettingKeys::ClipboardClearEnabled.Key), QStringLiteral("true"));

        // Stored and passed on as they are; the next start reads 30 for them.
        for (const int delay : {10, 0, -5}) {
            vm->SetClipboardClearDelaySeconds(delay);
            QCOMPARE(_clipboard.DelaySeconds(), delay);
            QCOMPARE(Stored(SettingKeys::ClipboardClearDelaySeconds.Key), QString::number(delay));
        }
        // Changing the minutes passes a full configuration on at once, even with both locks off.
        // last() is used because initialization has already added one.
        vm->SetAutoLockMinutes(15);
        QCOMPARE(Stored(SettingKeys::AutoLockMinutes.Key), QStringLiteral("15"));
        QCOMPARE(_autoLock.Configurations.last(),
                 FakeAutoLockManager::Configuration(false, false, 15));

        // A second view model over the same store stands in for the next start. The loop left -5
        // as the stored delay, which reads as 30, while the valid 15 minutes come back unchanged.
        auto next = MakeInitialized();
        QCOMPARE(next->ClipboardClearDelaySeconds(), 30);
        QCOMPARE(next->AutoLockMinutes(), 15);
        QVERIFY(next->ClipboardClearEnabled());
    }

    void aFailingSettingsWriteIsShown() {
        auto vm = MakeInitialized();
        FailWritesOf(SettingKeys::ClipboardClearEnabled.Key);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Switching clipboard clearing failed"));
        vm->SetClipboardClearEnabled(true);
        QCOMPARE(ErrorToasts(), 1);
        // The clipboard service must not follow a switch that could not be stored, or it would
        // behave differently after a restart.
        QVERIFY(!_clipboard.IsEnabled());
    }

    void options() {
        auto vm = MakeInitialized();
        // Turns each row into "value=text", so one comparison covers values, texts and order. The
        // model tester examines the model when it is constructed and reports a broken one as a
        // test failure.
        const auto rows = [](QAbstractItemModel* model) {
            QAbstractItemModelTester tester(model,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts.append(
                    model->index(row, 0).data(SecurityOptionListModel::ValueRole).toString() +
                    u'=' +
                    model->index(row, 0).data(SecurityOptionListModel::DisplayTextRole).toString());
            return texts;
        };
        QCOMPARE(rows(vm->AutoLockMinuteOptions()),
                 (QStringList{"1=1", "2=2", "5=5", "10=10", "15=15", "30=30"}));
        QCOMPARE(rows(vm->ClipboardClearDelayOptions()),
                 (QStringList{"5=5s", "10=10s", "30=30s", "60=60s"}));
        QCOMPARE(vm->Title(), QStringLiteral("安全设置"));
    }

    // The same rules as in initialize(), tried on the parser alone: "true" is accepted in any case
    // and with white space around it, "1" just as it stands, and null, empty or other text reads
    // as off.
    void parseBool_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("white space") << "  " << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("spaced 1") << " 1" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE spaced") << " TRUE\t" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void parseBool() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        QCOMPARE(SettingKeys::AppLockEnabled.Read(value), on);
    }
};

QTEST_MAIN(SecuritySettingsViewModelTest)
#include "tst_securitysettingsviewmodel.moc"
