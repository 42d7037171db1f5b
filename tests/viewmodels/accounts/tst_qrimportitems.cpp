/*
 * Tests single rows of the picture import list and the image sources that the pictures are read
 * from. Each row comes from one of four factory functions, chosen by what a picture yielded: a
 * usable account, a duplicate, unusable text or no code. The tests tick the row, then ask it to
 * build an account, since the tick decides whether one comes back. They build everything directly,
 * so no picture is decoded here.
 */
#include "viewmodels/accounts/QrImportItemViewModel.h"
#include "viewmodels/accounts/QrPictureFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class QrImportItemsTest : public QObject {
    Q_OBJECT

    static AccountPtr Parsed() {
        AccountPtr account =
            QrPictureFixture::Stored(QStringLiteral("Example"), QStringLiteral("alice"),
                                     QStringLiteral("JBSWY3DP"), OtpType::Hotp);
        // These differ from the usual 6 digits, 30 seconds and counter 0, so a field that is lost
        // while a row copies its account shows up in the comparisons.
        account->SetDigits(8);
        account->SetPeriod(45);
        account->SetCounter(7);
        return account;
    }

private slots:
    // Which rows take a tick, how they start, and what a tick does.
    void rowsTakeTicksByKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("startsTicked");
        QTest::addColumn<bool>("canTick");
        QTest::newRow("ready") << "ready" << true << true;
        QTest::newRow("duplicate") << "duplicate" << false << true;
        QTest::newRow("invalid") << "invalid" << false << false;
        QTest::newRow("no code") << "none" << false << false;
    }
    void rowsTakeTicksByKind() {
        QFETCH(QString, kind);
        QFETCH(bool, startsTicked);
        QFETCH(bool, canTick);
        // The factories hand over a raw pointer, and the unique_ptr takes ownership so that the
        // row is deleted after each data row.
        std::unique_ptr<QrImportItemViewModel> row(
            kind == u"ready" ? QrImportItemViewModel::CreateParsed("a.png", "raw", Parsed())
            : kind == u"duplicate"
                ? QrImportItemViewModel::CreateDuplicate("a.png", "raw", Parsed(), "Already exists")
            : kind == u"invalid" ? QrImportItemViewModel::CreateInvalid("a.png", "raw", "why")
                                 : QrImportItemViewModel::CreateNoQrFound("a.png"));
        QCOMPARE(row->IsSelected(), startsTicked);
        QCOMPARE(row->CanSelect(), canTick);
        // Only a ticked row builds an account, so before any change just the ready row returns a
        // non-null pointer.
        QCOMPARE(bool(row->BuildAccountForImport(QString())), startsTicked);

        QSignalSpy notified(row.get(), &QrImportItemViewModel::IsSelectedChanged);
        QSignalSpy selection(row.get(), &QrImportItemViewModel::SelectionChanged);
        // Setting the value a row already has must stay silent, so only the second call may count.
        // A duplicate goes false, false, true and signals once; an invalid row refuses the true
        // and never signals.
        row->SetIsSelected(startsTicked);
        row->SetIsSelected(!startsTicked);
        QCOMPARE(row->IsSelected(), canTick ? !startsTicked : false);
        QCOMPARE(notified.count(), canTick ? 1 : 0);
        QCOMPARE(selection.count(), canTick ? 1 : 0);
        // The outcome is now reversed: the unticked ready row builds nothing, while the duplicate
        // ticked by hand does build an account.
        QCOMPARE(bool(row->BuildAccountForImport(QString())), canTick && !startsTicked);
    }

    void aRowShowsItsAccountAndBuildsFreshCopies() {
        AccountPtr parsed = Parsed();
        parsed->SetGroup(QStringLiteral("From link"));
        std::unique_ptr<QrImportItemViewModel> row(
            QrImportItemViewModel::CreateParsed("a.png", "otpauth://x", parsed));
        QCOMPARE(
            QStringList({row->SourceFile(), row->RawText(), row->Issuer(), row->Name(), row->Type(),
                         row->Digits(), row->Period(), row->Status(), row->StatusDetails()}),
            (QStringList{"a.png", "otpauth://x", "Example", "alice", "Hotp", "8", "45", "Ready",
                         ""}));

        const AccountPtr first = row->BuildAccountForImport(QString());
        const AccountPtr second = row->BuildAccountForImport(QStringLiteral("Work"));
        // Every build makes a new account with its own Id, so importing one row twice cannot put
        // two accounts under the same Id or alter the parsed one.
        QVERIFY(first != parsed && second != parsed);
        QVERIFY(first->Id() != second->Id());
        QVERIFY(first->Id() != parsed->Id());
        // An empty category name keeps the group that the account already had; a given name
        // replaces it.
        QCOMPARE(first->Group(), QStringLiteral("From link"));
        QCOMPARE(second->Group(), QStringLiteral("Work"));
        for (const AccountPtr& built : {first, second}) {
            QCOMPARE(built->Name(), parsed->Name());
            QCOMPARE(built->Issuer(), parsed->Issuer());
            QCOMPARE(built->Secret(), parsed->Secret());
            QCOMPARE(built->Type(), parsed->Type());
            QCOMPARE(built->Digits(), 8);
            QCOMPARE(built->Period(), 45);
            QCOMPARE(built->Counter(), 7);
        }
    }

    void aNoCodeRowExplainsItselfWithItsStatus() {
        std::unique_ptr<QrImportItemViewModel> row(QrImportItemViewModel::CreateNoQrFound("b.png"));
        QCOMPARE(row->Status(), QStringLiteral("No QR code found"));
        QCOMPARE(row->StatusDetails(), row->Status());
        QCOMPARE(row->RawText(), QStringLiteral(""));
        QVERIFY(!row->ParsedAccount());
    }

    void sourcesAreEqualByNameAndOpener() {
        const QrImportImageSource a = QrImportImageSource::FromFile(QStringLiteral("/tmp/x/a.png"));
        // Sharing the opener keeps the two sources equal. A second FromFile call for another
        // folder makes a different opener, although both show "a.png".
        const QrImportImageSource again{a.DisplayName, a.OpenRead};
        const QrImportImageSource otherOpener =
            QrImportImageSource::FromFile(QStringLiteral("/tmp/y/a.png"));
        QCOMPARE(a.DisplayName, QStringLiteral("a.png"));
        QVERIFY(a == again);
        QVERIFY(!(a == otherOpener));
        QVERIFY(!(a == QrImportImageSource{QStringLiteral("b.png"), a.OpenRead}));
        // Opening a file that is not there says which one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (*a.OpenRead)());
    }
};

QTEST_MAIN(QrImportItemsTest)
#include "tst_qrimportitems.moc"
