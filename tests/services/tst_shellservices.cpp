/*
 * Checks that each Show call of the message service arrives as one event with the right kind, and
 * that the launcher accepts http and https links with a host while refusing the other forms
 * listed. Events are collected through a signal connection and compared in call order; links come
 * row by row from a data function.
 */
#include "services/IMessageService.h"
#include "utils/UrlLauncher.h"

#include <QSignalSpy>
#include <QTest>

// The small services the main window relies on: toasts and link opening.
class ShellServicesTest : public QObject {
    Q_OBJECT

private slots:
    void messagesCarryTheirKind() {
        MessageService service;
        QList<MessageEventArgs> seen;
        // Without a receiver object the connection is direct: the lambda runs inside each emit, so
        // the list can be checked without an event loop.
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
        // An accepted row stops at IsOpenable, because TryOpen on it could start a browser.
        if (!openable)
            QVERIFY(!UrlLauncher::TryOpen(url));
    }
};

QTEST_MAIN(ShellServicesTest)
#include "tst_shellservices.moc"
