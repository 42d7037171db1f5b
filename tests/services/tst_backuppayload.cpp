/*
 * Holds the JSON form of an account and settings payload to its exact text and to the rules for
 * reading it back. The tests build a payload or take a JSON text, pass it through ToJson or
 * FromJson, and compare members one by one. Each test makes its own objects, so no order between
 * them matters. A function ending in _data supplies the rows that Qt Test feeds one at a time to
 * the function of the same name without the suffix.
 */
#include "services/BackupPayload.h"
#include "utils/Json.h"

#include <QTest>

class BackupPayloadTest : public QObject {
    Q_OBJECT

private slots:
    // Compares the complete text, so member order, indentation, escapes and number forms are all
    // fixed here. Adding or moving a member means changing the expected text too.
    void writesMembersInOrder() {
        auto account = std::make_shared<Account>();
        account->SetId(QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
        account->SetName(QStringLiteral("alice+bob@example.com"));
        account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
        account->SetType(OtpType::Hotp);
        account->SetCounter(7);
        // 1,700,000,000 seconds after the Unix epoch is 2023-11-14 22:13:20 UTC. It is a whole
        // second, so the expected text has no fraction, and the Utc kind gives it the closing Z.
        const DateTime created(DateTime::UnixEpochTicks +
                                   1'700'000'000LL * DateTime::TicksPerSecond,
                               DateTime::Kind::Utc);
        account->SetCreatedAt(created);
        account->SetUpdatedAt(created);
        BackupPayload payload;
        payload.Accounts->push_back(account);

        QCOMPARE(payload.ToJson(), QStringLiteral(R"({
  "Accounts": [
    {
      "Id": "0f8fad5b-d9cb-469f-a165-70867728950e",
      "Name": "alice\u002Bbob@example.com",
      "Issuer": "",
      "Secret": "JBFHX9CSUMMI2IFV",
      "Type": 1,
      "Digits": 6,
      "Period": 30,
      "Counter": 7,
      "SortOrder": 0,
      "CreatedAt": "2023-11-14T22:13:20Z",
      "UpdatedAt": "2023-11-14T22:13:20Z",
      "Group": null,
      "Icon": null,
      "IsFavorite": false
    }
  ],
  "Settings": {
    "Theme": "Light",
    "Language": "zh-CN",
    "RefreshPeriod": 30,
    "AutoLockMinutes": 5
  }
})"));
    }

    // Uses values that differ from the defaults where it can, since a member lost on the way would
    // otherwise come back as its default and go unnoticed.
    void roundTripKeepsEveryField() {
        BackupPayload payload;
        auto a = std::make_shared<Account>();
        a->SetName(QStringLiteral("名前 with \"quotes\""));
        a->SetIssuer(QStringLiteral("Ex<am>ple"));
        a->SetSecret(QStringLiteral("GEZDGNBV"));
        a->SetDigits(8);
        a->SetPeriod(60);
        a->SetSortOrder(-3);
        a->SetGroup(QStringLiteral("Work"));
        a->SetIcon(QStringLiteral("icon"));
        a->SetIsFavorite(true);
        payload.Accounts->push_back(a);
        // A null theme must survive as null and not turn into the default "Light"; that default is
        // for a member left out.
        payload.Settings->SetTheme(QString());
        payload.Settings->SetRefreshPeriod(-1);

        const auto back = BackupPayload::FromJson(payload.ToJson());
        QVERIFY(back && back->Accounts && back->Settings);
        QCOMPARE(back->Accounts->size(), size_t(1));
        const Account& b = *back->Accounts->front();
        QCOMPARE(b.Id(), a->Id());
        QCOMPARE(b.Name(), a->Name());
        QCOMPARE(b.Issuer(), a->Issuer());
        QCOMPARE(b.Secret(), a->Secret());
        QCOMPARE(b.Digits(), 8);
        QCOMPARE(b.Period(), 60);
        QCOMPARE(b.SortOrder(), -3);
        // Ticks are compared, not text, so a lost fraction of a second would show. The kind needs
        // its own check because the tick count does not carry it.
        QCOMPARE(b.CreatedAt().Ticks(), a->CreatedAt().Ticks());
        QCOMPARE(b.CreatedAt().GetKind(), DateTime::Kind::Utc);
        QCOMPARE(b.Group(), a->Group());
        QCOMPARE(b.Icon(), a->Icon());
        QVERIFY(b.IsFavorite());
        QVERIFY(back->Settings->Theme().isNull());
        QCOMPARE(back->Settings->RefreshPeriod(), -1);
    }

    // A part that is null counts as absent, just like one left out, while an empty list counts as
    // present. The unknown member "Extra" is passed over.
    void readsPartialDocuments_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("hasAccounts");
        QTest::addColumn<bool>("hasSettings");
        QTest::newRow("empty object") << "{}" << false << false;
        QTest::newRow("null parts") << R"({"Accounts": null, "Settings": null})" << false << false;
        QTest::newRow("empty accounts")
            << R"({"Accounts": [], "Extra": {"x": [1]}})" << true << false;
        QTest::newRow("settings only") << R"({"Settings": {"Theme": "Dark"}})" << false << true;
    }
    void readsPartialDocuments() {
        QFETCH(QString, json);
        QFETCH(bool, hasAccounts);
        QFETCH(bool, hasSettings);
        const auto payload = BackupPayload::FromJson(json);
        QVERIFY(payload);
        QCOMPARE(payload->Accounts.has_value(), hasAccounts);
        QCOMPARE(bool(payload->Settings), hasSettings);
    }

    // Leaving a member out keeps its default, here 6 digits, 30 seconds and "Light", and the
    // account still gets an id. A member that is given replaces the default even when it is empty,
    // as "Language" does.
    void missingMembersKeepDefaults() {
        const auto payload = BackupPayload::FromJson(QStringLiteral(
            R"({"Accounts": [{"Name": "n", "Secret": "S"}], "Settings": {"Language": ""}})"));
        const Account& a = *payload->Accounts->front();
        QVERIFY(!a.Id().isNull());
        QCOMPARE(a.Digits(), 6);
        QCOMPARE(a.Period(), 30);
        QCOMPARE(payload->Settings->Theme(), QStringLiteral("Light"));
        QCOMPARE(payload->Settings->Language(), QStringLiteral(""));
        QCOMPARE(payload->Settings->AutoLockMinutes(), 5);
    }

    // Unlike "{}", which gives a payload with both parts absent, a null root gives no payload at
    // all.
    void nullDocumentIsNoPayload() { QVERIFY(!BackupPayload::FromJson(QStringLiteral("null"))); }

    // Values are not converted to fit: "6" is not taken for 6, and 30.5 is not cut to 30. Null is
    // refused for a flag or a date, though a text such as the theme may be null.
    void rejectsWrongKinds_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("number as string") << R"({"Accounts": [{"Digits": "6"}]})";
        QTest::newRow("string as number") << R"({"Accounts": [{"Name": 5}]})";
        QTest::newRow("null flag") << R"({"Accounts": [{"IsFavorite": null}]})";
        QTest::newRow("null date") << R"({"Accounts": [{"CreatedAt": null}]})";
        QTest::newRow("bad guid") << R"({"Accounts": [{"Id": "42"}]})";
        QTest::newRow("fraction") << R"({"Accounts": [{"Period": 30.5}]})";
        QTest::newRow("type as text") << R"({"Accounts": [{"Type": "TOTP"}]})";
        QTest::newRow("accounts not array") << R"({"Accounts": {}})";
        QTest::newRow("account not object") << R"({"Accounts": [1]})";
        QTest::newRow("root array") << "[]";
        QTest::newRow("case of names matters")
            << R"({"accounts": [1], "Accounts": [{"digits": "x", "Digits": true}]})";
    }
    void rejectsWrongKinds() {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(JsonError, BackupPayload::FromJson(json));
    }
};

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(BackupPayloadTest)
#include "tst_backuppayload.moc"
