/*
 * Exercises the dialog that passes a typed password to an optional validator and the one that
 * judges a new password with its repetition. Both answer Confirm with the accepted signal or an
 * error text, and TakePassword yields the entry only after acceptance. A validator's answer
 * arrives through the event loop, so those tests wait with QTRY macros; otherwise the outcome is
 * read as soon as Confirm returns. Texts are Chinese unless a test calls English first.
 */
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>

// The two password dialogs as their views drive them: the confirm button hands the entries
// over once, a wrong or unusable entry keeps the dialog open with its error, an accepted one
// closes it with the password exactly as typed.
class PasswordDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;

    void English() {
        _app = std::make_unique<UiApplication>();
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
    }

private slots:
    // Dropping the application returns the next test to the built-in Chinese texts, whether or not
    // this one called English.
    void cleanup() { _app.reset(); }

    void textsComeFromTheDictionaryAndTheCallerOverridesThem() {
        // No application exists yet, so these are the built-in texts. The English dialogs below
        // are constructed only after the switch.
        const PasswordDialogViewModel builtIn;
        QCOMPARE(builtIn.Title(), QStringLiteral("主密码"));
        QCOMPARE(builtIn.Prompt(), QStringLiteral("请输入主密码"));
        QCOMPARE(builtIn.ConfirmText(), QStringLiteral("解锁"));
        QVERIFY(builtIn.AllowCancel());
        const SetPasswordDialogViewModel builtInNew;
        QCOMPARE(builtInNew.Title(), QStringLiteral("设置主密码"));
        QCOMPARE(builtInNew.ConfirmText(), QStringLiteral("保存"));

        English();
        PasswordDialogViewModel dialog;
        QCOMPARE(dialog.Title(), QStringLiteral("Master Password"));
        QCOMPARE(dialog.Prompt(), QStringLiteral("Enter master password"));
        QCOMPARE(dialog.CancelText(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.ConfirmText(), QStringLiteral("Unlock"));
        dialog.SetTitle(QStringLiteral("Remove"));
        QCOMPARE(dialog.Title(), QStringLiteral("Remove"));
        const SetPasswordDialogViewModel newPassword;
        QCOMPARE(newPassword.Title(), QStringLiteral("Set Master Password"));
        QCOMPARE(newPassword.NewPasswordPrompt(), QStringLiteral("New password"));
        QCOMPARE(newPassword.ConfirmPasswordPrompt(), QStringLiteral("Confirm new password"));
        QCOMPARE(newPassword.ConfirmText(), QStringLiteral("Save"));
    }

    void withoutValidatorAnyPasswordIsAccepted() {
        PasswordDialogViewModel dialog;
        QSignalSpy accepted(&dialog, &PasswordDialogViewModel::accepted);
        // Nothing can be taken before a Confirm has been accepted.
        QVERIFY(!dialog.TakePassword());
        dialog.Confirm(QStringLiteral(""));
        QCOMPARE(accepted.count(), 1);
        const SharedSecret password = dialog.TakePassword();
        QVERIFY(password);
        // Empty but not null: an empty password is a real entry, distinct from the null secret
        // that means there is none.
        QVERIFY(password->Text().isEmpty() && !password->Text().isNull());
        // Handed out once.
        QVERIFY(!dialog.TakePassword());
    }

    // A wrong password: the error shows, the box is emptied and the dialog stays open; a right
    // one afterwards closes it with that password and clears the error.
    void aRejectedPasswordKeepsTheDialogOpen() {
        English();
        QStringList checked;
        PasswordDialogViewModel dialog([&](const QString& password) {
            checked.append(password);
            // The spaces are part of the match, so an entry trimmed on its way to the validator
            // would be rejected.
            return password == u" right ";
        });
        QSignalSpy accepted(&dialog, &PasswordDialogViewModel::accepted);
        QSignalSpy rejected(&dialog, &PasswordDialogViewModel::rejected);

        dialog.Confirm(QStringLiteral("wrong"));
        // Confirm returns with the check still pending; the verdict needs the event loop, which
        // the next line spins.
        QVERIFY(dialog.IsBusy());
        QTRY_COMPARE(rejected.count(), 1);
        QVERIFY(!dialog.IsBusy());
        QCOMPARE(dialog.ErrorMessage(), QStringLiteral("Incorrect password"));
        QCOMPARE(accepted.count(), 0);
        QVERIFY(!dialog.TakePassword());

        dialog.Confirm(QStringLiteral(" right "));
        // Read without waiting: the old error goes when the new try starts, not when its check
        // succeeds.
        QCOMPARE(dialog.ErrorMessage(), QStringLiteral(""));
        QTRY_COMPARE(accepted.count(), 1);
        // Still the one rejection from the first try.
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(dialog.TakePassword()->Text(), QStringLiteral(" right "));
        // Each entry reached the validator once, in order and unaltered.
        QCOMPARE(checked, (QStringList{"wrong", " right "}));
    }

    void aFailingValidatorCountsAsAWrongPassword() {
        // An exception from the validator ends like a false: rejected is emitted and nothing can
        // be taken. Its text goes to the warning only, while the dialog shows the ordinary
        // wrong-password error.
        PasswordDialogViewModel dialog(
            [](const QString&) -> bool { throw std::runtime_error("store unreadable"); });
        QSignalSpy rejected(&dialog, &PasswordDialogViewModel::rejected);
        // Has to be registered before the warning is logged; the test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Checking a password failed: store unreadable");
        dialog.Confirm(QStringLiteral("pw"));
        QTRY_COMPARE(rejected.count(), 1);
        QCOMPARE(dialog.ErrorMessage(), QStringLiteral("密码错误"));
        QVERIFY(!dialog.TakePassword());
    }

    void aSecondConfirmWaitsForTheCheck() {
        // Atomic because the validator may run on another thread while the test sets release and
        // reads the count.
        std::atomic<int> checks = 0;
        std::atomic<bool> release = false;
        PasswordDialogViewModel dialog([&](const QString&) {
            ++checks;
            // Keeps the first check unfinished until the second Confirm has been made.
            while (!release)
                QThread::msleep(1);
            return true;
        });
        QSignalSpy accepted(&dialog, &PasswordDialogViewModel::accepted);
        dialog.Confirm(QStringLiteral("a"));
        // Arrives while the dialog is busy and is dropped, not queued: the validator runs once and
        // the password handed out is "a".
        dialog.Confirm(QStringLiteral("b"));
        // Must come before the wait below, or the check would never end and accepted would not
        // arrive.
        release = true;
        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(checks.load(), 1);
        QCOMPARE(dialog.TakePassword()->Text(), QStringLiteral("a"));
    }

    // One row per pair of entries with the error expected for it; an empty error means the pair is
    // accepted.
    void newPassword_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error");
        const QString empty = QStringLiteral("Password cannot be empty");
        const QString mismatch = QStringLiteral("Passwords do not match");
        QTest::newRow("empty") << ""
                               << "" << empty;
        // Spaces alone count as empty even though both entries match, whereas the last row keeps
        // the spaces around other text.
        QTest::newRow("only spaces") << "   "
                                     << "   " << empty;
        // The two entries are compared case-sensitively.
        QTest::newRow("letter case differs") << "Secret"
                                             << "secret" << mismatch;
        QTest::newRow("no confirmation") << "Secret"
                                         << "" << mismatch;
        QTest::newRow("equal") << "Secret"
                               << "Secret"
                               << "";
        // The limit counts encoded bytes, not characters, so a short text can exceed it.
        const QString tooLong = QStringLiteral("Password is too long: at most 72 bytes in UTF-8");
        // An "a" takes one byte, so 72 of them are the longest entry that passes and the next row
        // is the first one refused.
        QTest::newRow("72 bytes") << QString(72, u'a') << QString(72, u'a') << "";
        QTest::newRow("73 bytes") << QString(73, u'a') << QString(73, u'a') << tooLong;
        // 25 three-byte letters: 25 characters, 75 bytes.
        QTest::newRow("75 bytes in 25 letters")
            << QString(25, QChar(0x5BC6)) << QString(25, QChar(0x5BC6)) << tooLong;
        QTest::newRow("spaces kept") << " Secret "
                                     << " Secret "
                                     << "";
    }
    // Runs once per row and checks that the three outcomes agree: without an error there is one
    // accepted signal and a password to take, with an error there is neither.
    void newPassword() {
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        English();
        SetPasswordDialogViewModel dialog;
        QSignalSpy accepted(&dialog, &SetPasswordDialogViewModel::accepted);
        dialog.Confirm(newPassword, confirmation);
        QCOMPARE(dialog.ErrorMessage(), error);
        QCOMPARE(accepted.count(), error.isEmpty() ? 1 : 0);
        const SharedSecret password = dialog.TakePassword();
        QCOMPARE(bool(password), error.isEmpty());
        // Compared with the raw entry, so trimming or shortening would show, as in the rows with
        // outer spaces and with 72 bytes.
        if (password)
            QCOMPARE(password->Text(), newPassword);
    }

    // A mismatch leaves the dialog usable: the same object takes a second Confirm, and the
    // matching pair clears the error.
    void anErrorGoesWithTheNextTry() {
        SetPasswordDialogViewModel dialog;
        dialog.Confirm(QStringLiteral("a"), QStringLiteral("b"));
        QCOMPARE(dialog.ErrorMessage(), QStringLiteral("两次输入的密码不一致"));
        dialog.Confirm(QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(dialog.ErrorMessage(), QStringLiteral(""));
    }
};

// Supplies the event loop that carries the validator's answers back, without needing a display.
QTEST_GUILESS_MAIN(PasswordDialogsTest)
#include "tst_passworddialogs.moc"
