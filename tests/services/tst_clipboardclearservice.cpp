/*
 * Puts text on the application's clipboard, schedules its clearing, lets the event loop run and
 * compares what is left. The scenario table describes cases as short text steps that Run turns
 * into calls; a delay of 0 makes a wait due at once, and 3600 one that cannot end during the test.
 * The clipboard outlives each test, so it is emptied before every test and every row.
 */
#include "services/ClipboardClearService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <thread>

// Clearing a copied code: only the newest wait counts, only the copied code is cleared.
class ClipboardClearServiceTest : public QObject {
    Q_OBJECT

    static QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

    // Lets every due zero-delay timer fire.
    static void Drain() {
        // One pass may leave events that were posted while it ran, so several are made. None of
        // them waits for a timer that is not yet due.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // "<null>" and "<empty>" stand for a null and an empty text.
    static QString Argument(const QString& step) {
        // Takes everything after the first space, so "clipboard hello" gives "hello" and a text
        // may itself contain spaces.
        const QString text = step.section(u' ', 1);
        if (text == u"<null>")
            return QString();
        if (text == u"<empty>")
            return QStringLiteral("");
        return text;
    }

    // One step of a scenario: "enable", "disable", "delay N", "copy X" (the program copies X
    // and schedules its clear), "schedule X" (schedules only), "clipboard X" (the user puts X
    // on the clipboard), "cancel".
    static void Run(ClipboardClearService& service, const QString& step) {
        const QString verb = step.section(u' ', 0, 0);
        if (verb == u"enable" || verb == u"disable") {
            service.SetIsEnabled(verb == u"enable");
        } else if (verb == u"delay") {
            service.SetDelaySeconds(Argument(step).toInt());
        } else if (verb == u"copy") {
            // The text is on the clipboard before the clear is scheduled, as when the program
            // copies a code.
            Clipboard()->setText(Argument(step));
            service.ScheduleClear(Argument(step));
        } else if (verb == u"schedule") {
            // Leaves the clipboard alone, so a wait can be started for a code that is not on it.
            service.ScheduleClear(Argument(step));
        } else if (verb == u"clipboard") {
            Clipboard()->setText(Argument(step));
        } else if (verb == u"cancel") {
            service.CancelScheduledClear();
        } else {
            // A misspelt step fails the test instead of being skipped.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

private slots:
    void init() { Clipboard()->clear(); }

    void defaults() {
        ClipboardClearService service;
        QVERIFY(!service.IsEnabled());
        QCOMPARE(service.DelaySeconds(), 30);
    }

    void scenario_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("clipboardAfter");
        using L = QStringList;
        // The delay is 0, so only the switch can be what keeps the text.
        QTest::newRow("switched off: nothing is scheduled")
            << L{"delay 0", "copy 123456"} << "123456";
        QTest::newRow("still the code: cleared") << L{"enable", "delay 0", "copy 123456"} << "";
        QTest::newRow("user copied other text: left alone")
            << L{"enable", "delay 0", "copy 123456", "clipboard hello"} << "hello";
        // If the wait for 111111 were still running, it would find its own code and clear it. The
        // wait for 222222 finds another text and leaves it.
        QTest::newRow("a second copy cancels the first wait")
            << L{"enable", "delay 0", "schedule 111111", "schedule 222222", "clipboard 111111"}
            << "111111";
        // The first wait would clear at once; the second replaces it with one of an hour, so
        // nothing is due when the events are drained.
        QTest::newRow("the same code again restarts the delay")
            << L{"enable", "delay 0", "copy 123456", "delay 3600", "copy 123456"} << "123456";
        QTest::newRow("a newer, shorter wait clears its own code")
            << L{"enable", "delay 3600", "copy 111111", "delay 0", "copy 222222"} << "";
        // Such a call returns without cancelling, so the wait for 333333 still ends and clears.
        QTest::newRow("an empty or absent code keeps a running wait")
            << L{"enable", "delay 0", "copy 333333", "schedule <null>", "schedule <empty>"} << "";
        QTest::newRow("cancelled") << L{"enable", "delay 0", "copy 444444", "cancel"} << "444444";
        QTest::newRow("cancel with nothing pending changes nothing")
            << L{"cancel", "enable", "delay 0", "copy 444444"} << "";
        // The switch counts when a clear is scheduled, not when the wait ends.
        QTest::newRow("switching off does not stop a running wait")
            << L{"enable", "delay 0", "copy 123456", "disable"} << "";
        QTest::newRow("a new delay does not move a running wait")
            << L{"enable", "delay 0", "copy 123456", "delay 3600"} << "";
        QTest::newRow("a negative delay clears nothing")
            << L{"enable", "delay -1", "copy 555555"} << "555555";
        // The old wait is cancelled before the delay is looked at; otherwise it would still clear
        // 555555.
        QTest::newRow("a negative delay still replaces the running wait")
            << L{"enable", "delay 0", "copy 555555", "delay -1", "copy 555555"} << "555555";
    }
    void scenario() {
        QFETCH(QStringList, steps);
        QFETCH(QString, clipboardAfter);
        ClipboardClearService service;
        for (const QString& step : steps)
            Run(service, step);
        // No step runs the event loop, so even waits of 0 end here, after the whole script.
        Drain();
        QCOMPARE(Clipboard()->text(), clipboardAfter);
    }

    void zeroDelayClearsAtTheNextTurnOfTheEventLoop() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(0);
        Clipboard()->setText(QStringLiteral("123456"));
        service.ScheduleClear(QStringLiteral("123456"));
        // Even with no delay the text survives the call itself; clearing needs the event loop.
        QCOMPARE(Clipboard()->text(), QStringLiteral("123456"));
        QCoreApplication::processEvents();
        QCOMPARE(Clipboard()->text(), QString());
    }

    void waitsTheDelayBeforeClearing() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(1);
        Clipboard()->setText(QStringLiteral("123456"));
        service.ScheduleClear(QStringLiteral("123456"));
        // Well inside the one-second delay, so the text has to be there still. The check after it
        // polls for up to five seconds, which leaves room for a slow machine.
        QTest::qWait(200);
        QCOMPARE(Clipboard()->text(), QStringLiteral("123456"));
        QTRY_COMPARE_WITH_TIMEOUT(Clipboard()->text(), QString(), 5000);
    }

    void scheduledFromAnotherThread() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        // Not zero: a zero-delay timer is merely a posted call.
        service.SetDelaySeconds(1);
        Clipboard()->setText(QStringLiteral("123456"));
        // This thread runs no event loop and has ended before the check, so a timer belonging to
        // it would never fire. The wait has to run on the service's own thread.
        std::thread worker([&] { service.ScheduleClear(QStringLiteral("123456")); });
        worker.join();
        QTRY_COMPARE_WITH_TIMEOUT(Clipboard()->text(), QString(), 5000);
    }
};

// The clipboard needs a GUI application, so the guiless main would not do.
QTEST_MAIN(ClipboardClearServiceTest)
#include "tst_clipboardclearservice.moc"
