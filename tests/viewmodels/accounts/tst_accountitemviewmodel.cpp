/*
 * Checks one account card on its own, without a list or a store: how it shortens names and
 * issuers, finds a provider's icon, turns the remaining seconds into an angle and a label, and
 * announces changes. Cards are built over accounts made in memory, and a card works on the account
 * object it was given rather than on a copy. Slots whose names end in _data supply table rows, and
 * Qt Test runs the slot of the same name once for each row.
 */
#include "viewmodels/IconImages.h"
#include "viewmodels/accounts/AccountItemViewModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The issuer is passed on unchanged, so a test can give a null one.
AccountPtr MakeAccount(const QString& name, const QString& issuer) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
    return account;
}

} // namespace

class AccountItemViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void shortensWithoutSplittingCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("twenty units whole") << twenty << twenty;
        // The limit is 20 UTF-16 units before the dots: 21 units become the first 20 and three
        // dots, 23 in all.
        QTest::newRow("twenty-one units cut") << twenty + u'u' << twenty + QStringLiteral("...");
        // An emoji is two units; one that would straddle the cut goes whole.
        const QString emoji = QStringLiteral("😀");
        const QString nineteen = twenty.left(19);
        QTest::newRow("twenty units ending in a pair")
            << nineteen.left(18) + emoji << nineteen.left(18) + emoji;
        // 19 units and a pair make 21. A cut at 20 would keep half of the emoji, so the cut moves
        // back to 19.
        QTest::newRow("pair across the cut")
            << nineteen + emoji << nineteen + QStringLiteral("...");
        // Here 18 units and the pair end exactly at 20, so just the x is dropped.
        QTest::newRow("pair before the cut")
            << twenty.left(18) + emoji + u'x' << twenty.left(18) + emoji + QStringLiteral("...");
    }
    void shortensWithoutSplittingCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        AccountItemViewModel card(MakeAccount(text, text));
        QCOMPARE(card.DisplayName(), shown);
        QCOMPARE(card.DisplayIssuer(), shown);
    }

    void issuerWithoutTextShowsEmpty() {
        AccountItemViewModel card(MakeAccount(QStringLiteral("a"), QString()));
        // Qt compares a null string equal to an empty one, so the next line alone would not catch
        // a null.
        QVERIFY(!card.DisplayIssuer().isNull());
        QCOMPARE(card.DisplayIssuer(), QStringLiteral(""));
    }

    void iconComesFromTheBuiltInProviders_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("exact") << QStringLiteral("GitHub") << true;
        QTest::newRow("case and spaces") << QStringLiteral(" git hub ") << true;
        QTest::newRow("unknown") << QStringLiteral("Nonesuch Bank") << false;
        QTest::newRow("blank") << QStringLiteral("  ") << false;
    }
    void iconComesFromTheBuiltInProviders() {
        QFETCH(QString, issuer);
        QFETCH(bool, hasIcon);
        AccountItemViewModel card(MakeAccount(QStringLiteral("a"), issuer));
        QCOMPARE(card.HasIssuerIcon(), hasIcon);
        QCOMPARE(card.IssuerSvgContent().isNull(), !hasIcon);
        const QString url = card.IssuerIconImage();
        QCOMPARE(url.isEmpty(), !hasIcon);
        // Splitting the URL at '/' gives the scheme, an empty part and the image provider's name
        // first, so section 3 onward is the key that SvgFor looks up.
        if (hasIcon)
            QCOMPARE(IconImages::SvgFor(url.section(u'/', 3)), card.IssuerSvgContent());
    }

    void settersAnnounceOnlyChanges() {
        AccountItemViewModel card(MakeAccount(QStringLiteral("a"), QString()));
        QStringList changes;
        connect(&card, &ViewModelBase::PropertyChanged,
                [&](const QString& property) { changes.append(property); });
        QSignalSpy modelChanges(card.Account().get(), &ObservableObject::PropertyChanged);

        // These are the values a new card already has, so neither the card nor its account may
        // signal.
        card.SetIsFavorite(false);
        card.SetRemainingSeconds(0);
        card.SetOtp(QStringLiteral(""));
        card.SetIsSelected(false);
        QVERIFY(changes.isEmpty());
        QCOMPARE(modelChanges.count(), 0);

        card.SetRemainingSeconds(15);
        card.SetIsFavorite(true);
        card.SetOtp(QStringLiteral("123456"));
        card.SetIsSelected(true);
        QCOMPARE(changes, (QStringList{"RemainingSeconds", "RemainingLabel", "ProgressAngle",
                                       "IsFavorite", "Otp", "IsSelected"}));
        QVERIFY(card.Account()->IsFavorite());
        // Of the four setters, the one for the favorite mark alone writes to the account.
        QCOMPARE(modelChanges.count(), 1);
    }

    void countdownValues_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("label");
        // The angle is 360 * remaining / period, so 15 of 30 gives 180 and 12 of 30 gives 144;
        // period 0 gives 0 instead of a division. The counter-based label ignores the seconds,
        // though the angle does not.
        QTest::newRow("full") << int(OtpType::Totp) << 30 << 30 << 360.0 << "剩余 30s";
        QTest::newRow("half") << int(OtpType::Totp) << 30 << 15 << 180.0 << "剩余 15s";
        QTest::newRow("period 0") << int(OtpType::Totp) << 0 << 5 << 0.0 << "剩余 5s";
        QTest::newRow("counter-based") << int(OtpType::Hotp) << 30 << 12 << 144.0 << "计数器模式";
    }
    void countdownValues() {
        QFETCH(int, type);
        QFETCH(int, period);
        QFETCH(int, remaining);
        QFETCH(double, angle);
        QFETCH(QString, label);
        AccountPtr account = MakeAccount(QStringLiteral("a"), QString());
        account->SetType(OtpType(type));
        account->SetPeriod(period);
        AccountItemViewModel card(account);
        card.SetRemainingSeconds(remaining);
        QCOMPARE(card.ProgressAngle(), angle);
        QCOMPARE(card.RemainingLabel(), label);
    }

    void updateFromTakesTheValuesButNotTheIdentity() {
        AccountPtr own = MakeAccount(QStringLiteral("a"), QStringLiteral("x"));
        AccountItemViewModel card(own);
        AccountPtr edited = MakeAccount(QStringLiteral("b"), QStringLiteral("GitHub"));
        edited->SetType(OtpType::Hotp);
        edited->SetDigits(8);
        edited->SetPeriod(60);
        edited->SetCounter(4);
        edited->SetGroup(QStringLiteral("Work"));
        edited->SetIsFavorite(true);
        edited->SetSortOrder(9);
        QStringList changes;
        connect(&card, &ViewModelBase::PropertyChanged,
                [&](const QString& property) { changes.append(property); });

        card.UpdateFrom(*edited);
        // The card keeps its own account object, Id and sort order; the 9 in the edited account is
        // not taken over.
        QCOMPARE(card.Account(), own);
        QVERIFY(own->Id() != edited->Id());
        QCOMPARE(own->SortOrder(), 0);
        QCOMPARE(card.Name(), QStringLiteral("b"));
        QCOMPARE(card.Type(), OtpType::Hotp);
        QCOMPARE(card.Digits(), 8);
        QCOMPARE(card.Period(), 60);
        QCOMPARE(card.Counter(), 4);
        QCOMPARE(own->Group(), QStringLiteral("Work"));
        QVERIFY(card.IsFavorite());
        QVERIFY(card.HasIssuerIcon());
        // The list is exact: type, digits, period, counter, group and favorite mark change here
        // without an announcement from the card.
        QCOMPARE(changes, (QStringList{"Name", "DisplayName", "Issuer", "DisplayIssuer",
                                       "IssuerSvgContent", "IssuerIconImage", "HasIssuerIcon"}));
    }
};

QTEST_MAIN(AccountItemViewModelTest)
#include "tst_accountitemviewmodel.moc"
