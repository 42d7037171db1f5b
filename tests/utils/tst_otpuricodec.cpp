/*
 * Checks the reader and the writer of otpauth links, first apart and then as a pair. The reader is
 * lenient: once a text has a scheme, odd hosts, broken escapes and bad numbers lead to fallbacks,
 * and the tables fix which ones. The writer is strict, so its output is compared character by
 * character. The last test sends accounts through the writer and then the reader, which holds only
 * while both agree on escaping, on the colon in the label and on the values the writer leaves out.
 */
#include "utils/OtpUriParser.h"
#include "utils/OtpUrlGenerator.h"

#include <QTest>
#include <climits>
#include <stdexcept>

namespace {

// Texts must come back as empty rather than null: accounts keep the two apart.
void VerifyNotNull(const Account& account) {
    // A failing QVERIFY returns from this helper and not from the test that called it. The failure
    // is still recorded, but the caller runs on, so call this after the other checks.
    QVERIFY(!account.Name().isNull());
    QVERIFY(!account.Issuer().isNull());
    QVERIFY(!account.Secret().isNull());
}

// Digits, period and counter are three ints in a row, so swapping them compiles without complaint.
// The returned pointer shares ownership, which keeps the account alive in its table row.
AccountPtr MakeAccount(const QString& name, const QString& issuer, const QString& secret,
                       OtpType type, int digits, int period, int counter) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(secret);
    account->SetType(type);
    account->SetDigits(digits);
    account->SetPeriod(period);
    account->SetCounter(counter);
    return account;
}

} // namespace

class OtpUriCodecTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        // Rows fill the columns in this order. Literals streamed into a QString column are read as
        // UTF-8, so the non-ASCII rows depend on this file being saved in that encoding.
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<OtpType>("type");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("counter");

        const OtpType totp = OtpType::Totp;
        const OtpType hotp = OtpType::Hotp;
        QTest::newRow("typical") << "otpauth://totp/Example:alice%40google.com?secret="
                                    "JBFHX9CSUMMI2IFV&issuer=Example"
                                 << "alice@google.com"
                                 << "Example"
                                 << "JBFHX9CSUMMI2IFV" << totp << 6 << 30 << 0;
        QTest::newRow("host in capitals") << "otpauth://TOTP/a?secret=S"
                                          << "a"
                                          << ""
                                          << "S" << totp << 6 << 30 << 0;
        QTest::newRow("hotp") << "otpauth://hotp/a?secret=S&counter=7"
                              << "a"
                              << ""
                              << "S" << hotp << 6 << 30 << 7;
        QTest::newRow("HOTP") << "otpauth://HOTP/a"
                              << "a"
                              << ""
                              << "" << hotp << 6 << 30 << 0;
        // TOTP needs its own host name; whatever else stands there is read as HOTP and not
        // refused.
        QTest::newRow("any other host") << "otpauth://steam/a"
                                        << "a"
                                        << ""
                                        << "" << hotp << 6 << 30 << 0;
        // Without the two slashes there is no host. The whole rest becomes the label, and the
        // missing host counts as HOTP like an unknown one.
        QTest::newRow("no authority") << "otpauth:totp/a"
                                      << "totp/a"
                                      << ""
                                      << "" << hotp << 6 << 30 << 0;
        // The user info up to the @ and the port after the colon must be cut off before the host
        // is compared, again ignoring case.
        QTest::newRow("user info and port") << "otpauth://me@TotP:99/a"
                                            << "a"
                                            << ""
                                            << "" << totp << 6 << 30 << 0;
        QTest::newRow("label split at first colon") << "otpauth://totp/Iss:na:me"
                                                    << "na:me"
                                                    << "Iss"
                                                    << "" << totp << 6 << 30 << 0;
        // The label is unescaped before it is split. The writer relies on this, since it writes
        // its separator as %3a.
        QTest::newRow("escaped colon splits too") << "otpauth://totp/Iss%3Aname"
                                                  << "name"
                                                  << "Iss"
                                                  << "" << totp << 6 << 30 << 0;
        // A colon in first place means an empty issuer and is dropped from the name. The writer
        // produces this form for accounts without an issuer.
        QTest::newRow("label starts with colon") << "otpauth://totp/%3Abob"
                                                 << "bob"
                                                 << ""
                                                 << "" << totp << 6 << 30 << 0;
        QTest::newRow("label ends with colon") << "otpauth://totp/Iss:"
                                               << ""
                                               << "Iss"
                                               << "" << totp << 6 << 30 << 0;
        QTest::newRow("space after colon kept") << "otpauth://totp/Iss:%20bob"
                                                << " bob"
                                                << "Iss"
                                                << "" << totp << 6 << 30 << 0;
        QTest::newRow("slashes around label") << "otpauth://totp///Iss:bob//?secret=S"
                                              << "bob"
                                              << "Iss"
                                              << "S" << totp << 6 << 30 << 0;
        // Slashes are trimmed while the label is still escaped, so raw ones at the ends go and %2F
        // survives as part of the name.
        QTest::newRow("escaped slashes stay") << "otpauth://totp/%2Fbob%2F"
                                              << "/bob/"
                                              << ""
                                              << "" << totp << 6 << 30 << 0;
        QTest::newRow("empty label") << "otpauth://totp?secret=S"
                                     << ""
                                     << ""
                                     << "S" << totp << 6 << 30 << 0;
        QTest::newRow("issuer parameter wins") << "otpauth://totp/Old:bob?issuer=New"
                                               << "bob"
                                               << "New"
                                               << "" << totp << 6 << 30 << 0;
        // The presence of the parameter decides, not its content: an empty issuer still replaces
        // the one in the label.
        QTest::newRow("empty issuer parameter") << "otpauth://totp/Old:bob?issuer="
                                                << "bob"
                                                << ""
                                                << "" << totp << 6 << 30 << 0;
        // The label decodes to a:b:bob. Splitting at the first colon would give the name b:bob, so
        // a label that begins with the issuer parameter and a colon loses exactly that prefix. In
        // the row with Old and New the prefix does not match, and the first colon decides.
        QTest::newRow("issuer holding a colon") << "otpauth://totp/a%3ab%3abob?issuer=a%3ab"
                                                << "bob"
                                                << "a:b"
                                                << "" << totp << 6 << 30 << 0;
        QTest::newRow("keys ignore case, last wins")
            << "otpauth://totp/a?SECRET=ONE&Secret=TWO&DIGITS=8&Period=60"
            << "a"
            << ""
            << "TWO" << totp << 8 << 60 << 0;
        // A key without an equals sign counts as an empty value, and being the last one it
        // replaces S.
        QTest::newRow("key without value") << "otpauth://totp/a?secret=S&secret"
                                           << "a"
                                           << ""
                                           << "" << totp << 6 << 30 << 0;
        // A plus is not a space here, unlike in web form data. Reading it as one would damage
        // names and secrets that contain it.
        QTest::newRow("plus stays, escapes decode")
            << "otpauth://totp/J+D%C3%B6e%20%E4%BD%A0?secret=A%2bB%3D"
            << "J+Döe 你"
            << ""
            << "A+B=" << totp << 6 << 30 << 0;
        // What does not decode stays as written, including the case of its hex digits. %FF and the
        // lone %e9 are not valid UTF-8, %zz is not hex and %4 is cut short, while %C3%A9 between
        // them still becomes é.
        QTest::newRow("broken escapes kept") << "otpauth://totp/%FF%zz%C3%A9%e9%4"
                                             << "%FF%zzé%e9%4"
                                             << ""
                                             << "" << totp << 6 << 30 << 0;
        QTest::newRow("fragment ends the query") << "otpauth://totp/a?secret=S#x&secret=T"
                                                 << "a"
                                                 << ""
                                                 << "S" << totp << 6 << 30 << 0;
        QTest::newRow("query after fragment ignored") << "otpauth://totp/a#x?secret=S"
                                                      << "a"
                                                      << ""
                                                      << "" << totp << 6 << 30 << 0;
        QTest::newRow("blanks around the text") << "  otpauth://totp/a?secret=S\n"
                                                << "a"
                                                << ""
                                                << "S" << totp << 6 << 30 << 0;
        // The digits value decodes to a blank, +8 and a tab. Blanks around a number and a leading
        // sign are accepted, and INT_MIN must be read without first passing through its positive
        // value, which an int cannot hold.
        QTest::newRow("numbers with blanks and signs")
            << "otpauth://hotp/a?digits=%20+8%09&period=-0&counter=-2147483648"
            << "a"
            << ""
            << "" << hotp << 8 << 0 << INT_MIN;
        // Values that fit an int reach the account unchecked. It is the generators that answer
        // zero digits or a zero period with empty text.
        QTest::newRow("no range check") << "otpauth://totp/a?digits=0&period=0&counter=2147483647"
                                        << "a"
                                        << ""
                                        << "" << totp << 0 << 0 << INT_MAX;
        // 2147483648 is one above INT_MAX and -2147483649 one below INT_MIN. Such numbers are
        // neither wrapped nor clamped but replaced by the default.
        QTest::newRow("out of range gives defaults")
            << "otpauth://hotp/a?digits=2147483648&period=-2147483649&counter=99999999999"
            << "a"
            << ""
            << "" << hotp << 6 << 30 << 0;
        // The second digits parameter wins, so it is 1.0 that fails here. The period decodes to 3
        // and 0 with a blank between them, and the counter to an Arabic-Indic three, which is a
        // digit in Unicode but not in ASCII.
        QTest::newRow("not numbers give defaults")
            << "otpauth://hotp/a?digits=eight&period=3%200&counter=%D9%A3&digits=1.0"
            << "a"
            << ""
            << "" << hotp << 6 << 30 << 0;
        QTest::newRow("empty and lone sign give defaults")
            << "otpauth://hotp/a?digits=&period=-&counter=+"
            << "a"
            << ""
            << "" << hotp << 6 << 30 << 0;
        // The text is longer than INT_MAX written out, so length alone must not count as overflow.
        QTest::newRow("leading zeros") << "otpauth://totp/a?digits=0000000000008"
                                       << "a"
                                       << ""
                                       << "" << totp << 8 << 30 << 0;
    }

    void parse() {
        QFETCH(QString, uri);
        const AccountPtr account = OtpUriParser::Parse(uri);
        QTEST(account->Name(), "name");
        QTEST(account->Issuer(), "issuer");
        QTEST(account->Secret(), "secret");
        QTEST(account->Type(), "type");
        QTEST(account->Digits(), "digits");
        QTEST(account->Period(), "period");
        QTEST(account->Counter(), "counter");
        VerifyNotNull(*account);
    }

    void parseRejectsRelativeText_data() {
        QTest::addColumn<QString>("text");
        // These texts have no valid scheme, which must start with a letter and hold no blanks.
        // That is the fault the reader reports by throwing instead of falling back.
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("blank") << QStringLiteral("  \n");
        QTest::newRow("words") << QStringLiteral("not a link");
        QTest::newRow("path") << QStringLiteral("/totp/a?secret=S");
        QTest::newRow("no scheme") << QStringLiteral("://totp/a");
        QTest::newRow("scheme starts with digit") << QStringLiteral("1otp://totp/a");
        QTest::newRow("space in scheme") << QStringLiteral("otp auth://totp/a");
    }

    void parseRejectsRelativeText() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, OtpUriParser::Parse(text));
    }

    void parseQuery() {
        const QueryParameters parameters =
            OtpUriParser::ParseQuery(QStringLiteral("??Key=1&&key=2&flag&%41b=%2B+&=v&x==y"));
        // The five keys are key, flag, ab, the empty one and x. Leading question marks and the
        // empty piece in && add nothing, Key and key share one entry, and %41b is unescaped to Ab
        // before it is stored. In x==y the first equals sign separates, so the value is =y.
        QCOMPARE(parameters.size(), size_t{5});
        QCOMPARE(parameters.at(QStringLiteral("KEY")), QStringLiteral("2"));
        // The comparison below would accept a null string as well, so this has to be asked
        // separately.
        QVERIFY(!parameters.at(QStringLiteral("flag")).isNull());
        QCOMPARE(parameters.at(QStringLiteral("flag")), QString());
        QCOMPARE(parameters.at(QStringLiteral("ab")), QStringLiteral("++"));
        QCOMPARE(parameters.at(QStringLiteral("")), QStringLiteral("v"));
        QCOMPARE(parameters.at(QStringLiteral("x")), QStringLiteral("=y"));
        QVERIFY(OtpUriParser::ParseQuery(QStringLiteral("???")).empty());
        QVERIFY(OtpUriParser::ParseQuery(QString()).empty());
    }

    void generate_data() {
        QTest::addColumn<AccountPtr>("account");
        QTest::addColumn<QString>("uri");

        // The counter 5 must not appear, because a TOTP link carries none. Six digits and a period
        // of 30 are left out as well, since the reader fills in the same defaults.
        QTest::newRow("totp defaults")
            << MakeAccount("alice@google.com", "Example", "JBFHX9CSUMMI2IFV", OtpType::Totp, 6, 30,
                           5)
            << "otpauth://totp/Example%3aalice%40google.com?secret=JBFHX9CSUMMI2IFV&issuer="
               "Example";
        // The separator is written even without an issuer. Otherwise a name with a colon of its
        // own, such as a:b, would be read back as issuer a and name b.
        QTest::newRow("empty issuer") << MakeAccount("bob", "", "S", OtpType::Totp, 6, 30, 0)
                                      << "otpauth://totp/%3abob?secret=S";
        QTest::newRow("null name and issuer")
            << MakeAccount(QString(), QString(), "S", OtpType::Totp, 6, 30, 0)
            << "otpauth://totp/%3a?secret=S";
        QTest::newRow("totp digits and period")
            << MakeAccount("a", "I", "S", OtpType::Totp, 8, 60, 3)
            << "otpauth://totp/I%3aa?secret=S&issuer=I&digits=8&period=60";
        // The counter is written even when it is zero, whereas the period of 60 is dropped because
        // HOTP has no use for it.
        QTest::newRow("hotp counter zero, no period")
            << MakeAccount("a", "", "S", OtpType::Hotp, 6, 60, 0)
            << "otpauth://hotp/%3aa?secret=S&counter=0";
        QTest::newRow("negative numbers") << MakeAccount("a", "", "S", OtpType::Hotp, -1, 30, -5)
                                          << "otpauth://hotp/%3aa?secret=S&digits=-1&counter=-5";
        // A space becomes %20 and not a plus, which the reader would keep as a plus. Of the
        // punctuation in the name only the tilde is escaped.
        QTest::newRow("spaces, unreserved and non-ASCII")
            << MakeAccount("John Doe-_.!*()~", "Ex Co", "AB CD", OtpType::Totp, 6, 30, 0)
            << "otpauth://totp/Ex%20Co%3aJohn%20Doe-_.!*()%7e?secret=AB%20CD&issuer=Ex%20Co";
        QTest::newRow("utf-8 in lower-case hex")
            << MakeAccount("Ünï", "Bänk+", "S", OtpType::Totp, 6, 30, 0)
            << "otpauth://totp/B%c3%a4nk%2b%3a%c3%9cn%c3%af?secret=S&issuer=B%c3%a4nk%2b";
        QTest::newRow("secret padding escaped")
            << MakeAccount("a", "", "MFRGG===", OtpType::Totp, 6, 30, 0)
            << "otpauth://totp/%3aa?secret=MFRGG%3d%3d%3d";
    }

    void generate() {
        QFETCH(AccountPtr, account);
        QFETCH(QString, uri);
        QCOMPARE(OtpUrlGenerator::Generate(*account), uri);
    }

    void roundTrip_data() {
        QTest::addColumn<AccountPtr>("account");

        QTest::newRow("plain") << MakeAccount("alice", "Example", "JBFHX9CSUMMI2IFV", OtpType::Totp,
                                              6, 30, 0);
        QTest::newRow("spaces") << MakeAccount(" John  Doe ", " Big Co ", "JBSW Y3DP",
                                               OtpType::Totp, 8, 60, 0);
        QTest::newRow("colons in name")
            << MakeAccount("a:b::c", "Iss", "S", OtpType::Totp, 6, 30, 0);
        // The label becomes ::x: once the separator is added, and the reader removes just the
        // first colon.
        QTest::newRow("colon name, no issuer")
            << MakeAccount(":x:", "", "S", OtpType::Totp, 6, 30, 0);
        // The label reads Acme:EU:bob:1. The issuer parameter is what tells the reader that the
        // name starts after EU and not after Acme.
        QTest::newRow("colon in issuer")
            << MakeAccount("bob:1", "Acme:EU", "S", OtpType::Totp, 6, 30, 0);
        // The emoji is a surrogate pair in UTF-16. Both halves must be encoded together as four
        // UTF-8 bytes; escaped one by one they would not decode.
        QTest::newRow("non-ASCII")
            << MakeAccount("用户 ü 🙂", "Банк", "S", OtpType::Totp, 6, 30, 0);
        // The name contains a literal %20, so the percent sign itself has to be escaped or it
        // would come back as a space.
        QTest::newRow("URI punctuation")
            << MakeAccount("a+b&c=d?e#f/g%20%h", "x&y=z#", "AB+/=&#%", OtpType::Totp, 6, 30, 0);
        QTest::newRow("slashes around") << MakeAccount("/name/", "/", "S", OtpType::Totp, 6, 30, 0);
        QTest::newRow("empty everything") << MakeAccount("", "", "", OtpType::Totp, 6, 30, 0);
        QTest::newRow("hotp extremes")
            << MakeAccount("h", "I", "S", OtpType::Hotp, 10, 30, INT_MIN);
        QTest::newRow("hotp max counter")
            << MakeAccount("h", "", "S", OtpType::Hotp, 6, 30, INT_MAX);
        // Neither side checks ranges, so even a meaningless account survives unchanged.
        QTest::newRow("totp odd numbers")
            << MakeAccount("t", "", "S", OtpType::Totp, -3, INT_MIN, 0);
    }

    // What the writer writes, the reader reads back. A HOTP account carries no period and a
    // TOTP account no counter, so those keep their defaults in the table.
    void roundTrip() {
        QFETCH(AccountPtr, account);
        const QString uri = OtpUrlGenerator::Generate(*account);
        const AccountPtr back = OtpUriParser::Parse(uri);
        QCOMPARE(back->Name(), account->Name());
        QCOMPARE(back->Issuer(), account->Issuer());
        QCOMPARE(back->Secret(), account->Secret());
        QCOMPARE(back->Type(), account->Type());
        QCOMPARE(back->Digits(), account->Digits());
        QCOMPARE(back->Period(), account->Period());
        QCOMPARE(back->Counter(), account->Counter());
        // The link must consist of visible ASCII, codes 0x21 to 0x7E, so that it can be pasted or
        // put into a QR code without a question of encoding.
        for (const QChar c : uri)
            QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(uri));
    }
};

QTEST_GUILESS_MAIN(OtpUriCodecTest)
#include "tst_otpuricodec.moc"
