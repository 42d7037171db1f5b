#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "utils/UrlLauncher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The small services the main window relies on: toasts, clipboard clearing, link opening.
class ShellServicesTest : public QObject {
    Q_OBJECT

    static QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

    // Lets every pending zero-delay timer fire.
    static void Drain() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void messagesCarryTheirKind() {
        MessageService service;
        QList<MessageEventArgs> seen;
        connect(&service, &IMessageService::MessageRequested,
                [&](const MessageEventArgs& e) { seen << e; });
        service.ShowInfo(QStringLiteral("i"));
        service.ShowSuccess(QStringLiteral("s"));
        service.ShowWarning(QStringLiteral("w"));
        service.ShowError(QStringLiteral("e"));
        QCOMPARE(seen.size(), 4);
        const QList<MessageType> kinds{MessageType::Info, MessageType::Success,
                                       MessageType::Warning, MessageType::Error};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(seen[i].Type, kinds[i]);
        QCOMPARE(seen[2].Message, QStringLiteral("w"));
    }

    void disabledServiceClearsNothing() {
        ClipboardClearService service;
        QVERIFY(!service.IsEnabled());
        QCOMPARE(service.DelaySeconds(), 30);
        service.SetDelaySeconds(0);
        Clipboard()->setText(QStringLiteral("123456"));
        service.ScheduleClear(QStringLiteral("123456"));
        Drain();
        QCOMPARE(Clipboard()->text(), QStringLiteral("123456"));
    }

    void clearsOnlyTheCopiedCode_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("clipboardAtDeadline");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("still the code") << "123456"
                                        << "123456" << true;
        QTest::newRow("user copied other text") << "123456"
                                                << "hello" << false;
    }
    void clearsOnlyTheCopiedCode() {
        QFETCH(QString, copied);
        QFETCH(QString, clipboardAtDeadline);
        QFETCH(bool, cleared);
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(0);
        Clipboard()->setText(copied);
        service.ScheduleClear(copied);
        Clipboard()->setText(clipboardAtDeadline);
        Drain();
        QCOMPARE(Clipboard()->text().isEmpty(), cleared);
    }

    void newerCopyCancelsOlderWait() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(0);
        service.ScheduleClear(QStringLiteral("111111"));
        service.ScheduleClear(QStringLiteral("222222"));
        // The first wait is no longer current: even holding its code, nothing is cleared.
        Clipboard()->setText(QStringLiteral("111111"));
        Drain();
        QCOMPARE(Clipboard()->text(), QStringLiteral("111111"));
    }

    void cancelAndEmptyCode() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(0);
        Clipboard()->setText(QStringLiteral("333333"));
        service.ScheduleClear(QStringLiteral("333333"));
        service.ScheduleClear(QString()); // ignored: the wait goes on
        service.ScheduleClear(QStringLiteral(""));
        Drain();
        QVERIFY(Clipboard()->text().isEmpty());

        Clipboard()->setText(QStringLiteral("444444"));
        service.ScheduleClear(QStringLiteral("444444"));
        service.CancelScheduledClear();
        Drain();
        QCOMPARE(Clipboard()->text(), QStringLiteral("444444"));
    }

    void negativeDelayClearsNothing() {
        ClipboardClearService service;
        service.SetIsEnabled(true);
        service.SetDelaySeconds(-1);
        Clipboard()->setText(QStringLiteral("555555"));
        service.ScheduleClear(QStringLiteral("555555"));
        Drain();
        QCOMPARE(Clipboard()->text(), QStringLiteral("555555"));
    }

    void onlyWebLinksAreOpenable_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.org/tolvane" << true;
        QTest::newRow("http upper") << "HTTP://example.org" << true;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "/tmp/x" << false;
        QTest::newRow("option-like") << "--help" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void onlyWebLinksAreOpenable() {
        QFETCH(QString, url);
        QFETCH(bool, openable);
        QCOMPARE(UrlLauncher::IsOpenable(url), openable);
        if (!openable)
            QVERIFY(!UrlLauncher::TryOpen(url));
    }
};

QTEST_MAIN(ShellServicesTest)
#include "tst_shellservices.moc"
