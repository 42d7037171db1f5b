#include "services/MasterPasswordService.h"
#include "support/ControllableSecurityService.h"
#include "support/FaultyStorageService.h"
#include "support/StoreFixture.h"
#include "support/StoredSecrets.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using Operation = ControllableSecurityService::Operation;

namespace {

const QString Master = QStringLiteral("Tr0ub4dor&3");
// 73 bytes in UTF-8: one over what the password hash takes.
const QString TooLong = Master + QString(31, QChar(0x00E9));
// In the order the store lists them: by name, which is the secret's first four letters.
const QStringList PlainSecrets = {"GEZDGNBVGY3TQOJQ", "JBSWY3DPEHPK3PXP", "MFRGGZDFMZTWQ2LK"};

enum class Action { SetMasterPassword, MoveToNewMasterPassword, MoveOffMasterPassword };

// The steps that fail once: a rotation of the secrets (counted from 1; 0 for none), before it
// stores anything or after, and operations of the security service.
struct Faults {
    int FailingRotation = 0;
    bool AfterStoring = false;
    QList<Operation> Failing;
};

// What a call threw: its message, or the empty text when it returned.
QString FailureOf(const std::function<void()>& call) {
    try {
        call();
        return QStringLiteral("");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Faults)

// The master-password workflow over a real account store holding three secrets, with failures
// injected into its steps and into the steps that undo them: every secret must stay under a
// password a start opens it with.
class MasterPasswordServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> _store;
    std::unique_ptr<ControllableSecurityService> _security;
    std::unique_ptr<FaultyStorageService> _storage;
    std::unique_ptr<MasterPasswordService> _service;

    // Every secret opens with `password`, now and at the next start, which asks for
    // `masterPassword` ("" for none).
    void VerifySecrets(const QString& password, const QString& masterPassword) {
        QCOMPARE(StoredSecrets::Under(*_store, password), PlainSecrets);
        QCOMPARE(StoredSecrets::MasterPasswordAtNextStart(*_store, Master), masterPassword);
        QCOMPARE(StoredSecrets::AfterRestart(*_store, Master), PlainSecrets);
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        _store = std::make_unique<StoreFixture>();
        _security = std::make_unique<ControllableSecurityService>(_store->security);
        _storage = std::make_unique<FaultyStorageService>(_store->store);
        _service = std::make_unique<MasterPasswordService>(*_security, *_storage);
        StoredSecrets::Add(*_store, PlainSecrets);
    }
    void cleanup() {
        _service.reset();
        _storage.reset();
        _security.reset();
        _store.reset();
    }

    void workflow_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Faults>("faults");
        QTest::addColumn<QString>("thrown");
        // A failure of an undo step, logged.
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("secretsAfter");
        QTest::addColumn<QString>("masterPasswordAfter");
        const QString none = "";
        const QString injected = "Injected failure";
        const QString injectedRotation = "Injected rotation failure";
        const QString injectedAfterStoring = "Injected failure after storing";
        const QString tooLong = "The master password is too long";
        const QString clearingFailed =
            "Clearing a master password that failed to be set failed: Injected failure";
        const Faults rotationFails{1, false, {}};
        const Faults rotationStoredButFailed{1, true, {}};
        const Faults settingFails{0, false, {Operation::SetMasterPassword}};
        const Faults settingAndClearingFail{
            0, false, {Operation::SetMasterPassword, Operation::ClearMasterPassword}};
        const Faults clearingFails{0, false, {Operation::ClearMasterPassword}};
        const Faults clearingAndMovingBackFail{2, false, {Operation::ClearMasterPassword}};

        // Set alone: no secret moves (the store moves them when it next reads them); what may
        // have been set is cleared again.
        const Action set = Action::SetMasterPassword;
        QTest::newRow("set") << set << Master << Faults() << none << none << none << Master;
        QTest::newRow("set, fails")
            << set << Master << settingFails << injected << none << none << none;
        QTest::newRow("set, too long")
            << set << TooLong << Faults() << tooLong << none << none << none;
        QTest::newRow("set, fails and clearing fails")
            << set << Master << settingAndClearingFail << injected << clearingFailed << none
            << none;

        // The secrets to a new master password: on any failure they come back to the empty
        // password before the master password is cleared.
        const Action to = Action::MoveToNewMasterPassword;
        QTest::newRow("to") << to << Master << Faults() << none << none << Master << Master;
        QTest::newRow("to, rotation fails")
            << to << Master << rotationFails << injectedRotation << none << none << none;
        QTest::newRow("to, rotation stored but failed")
            << to << Master << rotationStoredButFailed << injectedAfterStoring << none << none
            << none;
        QTest::newRow("to, setting fails")
            << to << Master << settingFails << injected << none << none << none;
        // The secrets move to it before the hash refuses it.
        QTest::newRow("to, too long")
            << to << TooLong << Faults() << tooLong << none << none << none;
        QTest::newRow("to, setting fails and clearing fails")
            << to << Master << settingAndClearingFail << injected << clearingFailed << none << none;

        // The secrets off the master password: on any failure they return to it, and it stays.
        const Action off = Action::MoveOffMasterPassword;
        QTest::newRow("off") << off << Master << Faults() << none << none << none << none;
        QTest::newRow("off, rotation fails")
            << off << Master << rotationFails << injectedRotation << none << Master << Master;
        QTest::newRow("off, rotation stored but failed")
            << off << Master << rotationStoredButFailed << injectedAfterStoring << none << Master
            << Master;
        QTest::newRow("off, clearing fails")
            << off << Master << clearingFails << injected << none << Master << Master;
        // They stay under the empty password, which a start tries after the master password.
        QTest::newRow("off, clearing fails and moving back fails")
            << off << Master << clearingAndMovingBackFail << injected
            << "Moving the secrets back to the master password failed: Injected rotation failure"
            << none << Master;
    }
    void workflow() {
        QFETCH(Action, action);
        QFETCH(QString, password);
        QFETCH(Faults, faults);
        QFETCH(QString, thrown);
        QFETCH(QString, warning);
        QFETCH(QString, secretsAfter);
        QFETCH(QString, masterPasswordAfter);
        if (action == Action::MoveOffMasterPassword)
            StoredSecrets::SetUpMasterPassword(*_store, Master);
        if (faults.FailingRotation > 0)
            _storage->FailRotation(faults.FailingRotation, faults.AfterStoring);
        for (const Operation operation : faults.Failing)
            _security->FailNext(operation);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

        const QString failure = FailureOf([&] {
            switch (action) {
            case Action::SetMasterPassword:
                _service->SetMasterPassword(password);
                break;
            case Action::MoveToNewMasterPassword:
                _service->MoveSecretsToNewMasterPassword(password);
                break;
            case Action::MoveOffMasterPassword:
                _service->MoveSecretsOffMasterPassword(password);
                break;
            }
        });
        // The first failure is thrown, not one of the undo.
        QVERIFY2(thrown.isEmpty() ? failure.isEmpty() : failure.startsWith(thrown),
                 qPrintable(failure));
        QCOMPARE(_store->security.HasMasterPasswordAsync(), !masterPasswordAfter.isEmpty());
        VerifySecrets(secretsAfter, masterPasswordAfter);
    }

    // With a master password in place, secrets still under the empty password (here all but one
    // added since) move to it; without a session to take it from, nothing moves.
    void leftoverSecretsMoveToTheMasterPassword() {
        QVERIFY(!_service->MoveLeftoverSecretsToMasterPassword());
        _store->security.SetMasterPasswordAsync(Master);
        const QString added = QStringLiteral("NBSWY3DP");
        StoredSecrets::Add(*_store, {added});
        const QStringList all = PlainSecrets + QStringList{added};
        const QStringList leftover = PlainSecrets + QStringList{"?"};
        QCOMPARE(StoredSecrets::Under(*_store, QStringLiteral("")), leftover);

        _store->security.LockAsync();
        QVERIFY(!_service->MoveLeftoverSecretsToMasterPassword());
        QCOMPARE(_storage->Rotations(), 0);

        QVERIFY(_store->security.UnlockAsync(Master));
        _storage->FailRotation(1, false);
        QCOMPARE(FailureOf([&] { _service->MoveLeftoverSecretsToMasterPassword(); }),
                 QStringLiteral("Injected rotation failure"));
        QCOMPARE(StoredSecrets::Under(*_store, QStringLiteral("")), leftover);

        QVERIFY(_service->MoveLeftoverSecretsToMasterPassword());
        QCOMPARE(StoredSecrets::Under(*_store, Master), all);
        QCOMPARE(StoredSecrets::AfterRestart(*_store, Master), all);
    }

    void removingTheMasterPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the master password") << Master << true;
        QTest::newRow("another password") << QStringLiteral("wrong") << false;
    }
    // The password is checked before anything moves.
    void removingTheMasterPassword() {
        QFETCH(QString, password);
        QFETCH(bool, removed);
        StoredSecrets::SetUpMasterPassword(*_store, Master);
        QCOMPARE(_service->RemoveMasterPassword(password), removed);
        QCOMPARE(_storage->Rotations(), removed ? 1 : 0);
        if (removed)
            VerifySecrets(QStringLiteral(""), QStringLiteral(""));
        else
            VerifySecrets(Master, Master);
    }
};

QTEST_GUILESS_MAIN(MasterPasswordServiceTest)
#include "tst_masterpasswordservice.moc"
