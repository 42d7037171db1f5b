/*
 * Runs migration links through GoogleAuthMigrationParser::TryParse and checks the accounts or the
 * error text that come out. The rows assemble protobuf messages field by field with the
 * MigrationLink helpers, which allows malformed input as well as good. For links that parse,
 * Describe flattens each account to one string, so a mismatch shows all compared fields at once.
 * For links that fail, the exact message counts, and the account list must end up empty.
 */
#include "support/MigrationLink.h"
#include "utils/GoogleAuthMigrationParser.h"

#include <QTest>
#include <QUrl>
#include <cstdint>

namespace {

using namespace MigrationLink;

// One account as a row of text: name|issuer|secret|type|digits|period|counter.
QString Describe(const Account& a) {
    // A type other than Totp prints as HOTP. Null and empty texts look the same once joined, which
    // is why readsAccounts checks for null separately.
    return QStringList{a.Name(),
                       a.Issuer(),
                       a.Secret(),
                       a.Type() == OtpType::Totp ? QStringLiteral("TOTP") : QStringLiteral("HOTP"),
                       QString::number(a.Digits()),
                       QString::number(a.Period()),
                       QString::number(a.Counter())}
        .join(u'|');
}

} // namespace

class GoogleAuthMigrationTest : public QObject {
    Q_OBJECT

private slots:
    void readsAccounts_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("accounts");

        QTest::newRow("one entry")
            << Proto().Message(1, Entry("alice@example.com", "Example")).Varint(2, 1).Link()
            << QStringList{"alice@example.com|Example|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        // The entries are repeats of field 1 with other fields in between, and must keep their
        // order. The secrets show the Base32 step: the byte 0x01 gives the groups 0 and 4, hence
        // "AE" and padding, while the five bytes "12345" fill a block exactly.
        QTest::newRow("several entries in order")
            << Proto()
                   .Message(1, Entry("a", "One", "\x01"))
                   .Varint(2, 1)
                   .Message(1, Entry("b", "Two", "12345"))
                   .Varint(3, 1)
                   .Varint(4, 0)
                   .Varint(5, 0x7FFFFFFF)
                   .Message(1, Entry("c", "Three"))
                   .Link()
            << QStringList{"a|One|AE======|TOTP|6|30|0", "b|Two|GEZDGNBV|TOTP|6|30|0",
                           "c|Three|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        // A secret field that is absent and one of zero length are treated alike: the entry is
        // left out and the others still load. When nothing is left the parse fails instead, as the
        // "no entry with secret" row shows.
        QTest::newRow("entries without secret dropped")
            << Proto()
                   .Message(1, Proto().Bytes(Name, "no secret"))
                   .Message(1, Entry("empty secret", "", ""))
                   .Message(1, Entry("kept", "Iss"))
                   .Link()
            << QStringList{"kept|Iss|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        // The 64-bit value is cut to a signed 32-bit one: 2^32 + 5 becomes 5, and 0xFFFFFFFF
        // becomes -1. With all 64 bits set the varint takes ten bytes, the longest accepted, and
        // also gives -1.
        QTest::newRow("hotp counter keeps low 32 bits")
            << Proto()
                   .Message(1, Entry("h", "I").Varint(Type, Hotp).Varint(Counter, (1ull << 32) + 5))
                   .Message(1, Entry("g", "I").Varint(Type, Hotp).Varint(Counter, 0xFFFFFFFFull))
                   .Message(1, Entry("f", "I").Varint(Type, Hotp).Varint(Counter, ~0ull))
                   .Link()
            << QStringList{"h|I|JBSWY3DPEHPK3PXP|HOTP|6|30|5", "g|I|JBSWY3DPEHPK3PXP|HOTP|6|30|-1",
                           "f|I|JBSWY3DPEHPK3PXP|HOTP|6|30|-1"};
        // Values the parser does not know fall back instead of failing: digits 0 and 7 give 6,
        // types 0 and 9 give TOTP. Enum values are cut to 32 bits before the comparison, so 2^32 +
        // Eight still means eight digits.
        QTest::newRow("digits and type values")
            << Proto()
                   .Message(1, Entry("eight", "").Varint(Digits, Eight))
                   .Message(1, Entry("unspecified", "").Varint(Digits, 0).Varint(Type, 0))
                   .Message(1, Entry("seven", "").Varint(Digits, 7).Varint(Type, 9))
                   .Message(1, Entry("wrapped", "").Varint(Digits, (1ull << 32) + Eight))
                   .Link()
            << QStringList{"eight||JBSWY3DPEHPK3PXP|TOTP|8|30|0",
                           "unspecified||JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "seven||JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "wrapped||JBSWY3DPEHPK3PXP|TOTP|8|30|0"};
        // Without an issuer the name is split at the colon and both parts are trimmed. With an
        // issuer the name stays whole, so "Corp:bob:x" keeps its prefix. An empty name takes the
        // issuer's text, and "Only:" ends up as both name and issuer. A colon between blanks
        // leaves both empty, and the account is still kept.
        QTest::newRow("issuer taken from the name")
            << Proto()
                   .Message(1, Entry(" GitHub : alice ", ""))
                   .Message(1, Entry("Corp:bob:x", "Corp"))
                   .Message(1, Entry("", "Lonely"))
                   .Message(1, Entry("Only:", ""))
                   .Message(1, Entry(" : ", ""))
                   .Link()
            << QStringList{"alice|GitHub|JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "Corp:bob:x|Corp|JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "Lonely|Lonely|JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "Only|Only|JBSWY3DPEHPK3PXP|TOTP|6|30|0",
                           "||JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        QTest::newRow("utf-8 texts") << Proto().Message(1, Entry("ユーザー", "Банк")).Link()
                                     << QStringList{"ユーザー|Банк|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        // Fields are skipped by wire type: 1 takes eight bytes, 5 takes four, 2 takes its stated
        // length and 0 one varint. A wrong count would misread everything after it. The secret
        // byte 0xFF is not valid UTF-8 and must pass through as raw bytes: its groups are 31 and
        // 28, "7" and "4". This entry has no type or digits field, so TOTP and 6 are the defaults.
        QTest::newRow("unknown fields skipped")
            << Proto()
                   .Tag(9, 1)
                   .Raw("12345678")
                   .Message(1, Proto()
                                   .Tag(12, 5)
                                   .Raw("abcd")
                                   .Varint(20, 1ull << 63)
                                   .Bytes(21, "junk")
                                   .Tag(Name, 0) // a known field with another wire type
                                   .Raw(Proto::EncodeVarint(3))
                                   .Bytes(Secret, "\xff")
                                   .Tag(99, 1)
                                   .Raw("xxxxxxxx")
                                   .Bytes(Name, "n"))
                   .Tag(7, 5)
                   .Raw("wxyz")
                   .Link()
            << QStringList{"n||74======|TOTP|6|30|0"};
        // The second name and the second secret replace the first ones; they are not appended. The
        // byte 0x02 gives the groups 0 and 8, "AI".
        QTest::newRow("last value of a field wins")
            << Proto().Message(1, Entry("old", "I").Bytes(Name, "new").Bytes(Secret, "\x02")).Link()
            << QStringList{"new|I|AI======|TOTP|6|30|0"};

        const QString data = Proto().Message(1, Entry("x", "I")).Data();
        // Scheme, host and parameter name match in either case, while the Base64 value keeps its
        // own, since case matters there. The parameter before it and the fragment after it are
        // ignored.
        QTest::newRow("scheme and name in capitals")
            << "OTPAUTH-MIGRATION://OFFLINE?other=1&DATA=" + data + "#frag"
            << QStringList{"x|I|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
        // CR, LF, tab, a "+" that reads as a space, and an escaped space go in after the fourth
        // character; all must be dropped before decoding. The insert works on a copy, as data is
        // const.
        QTest::newRow("blanks inside the Base64")
            << "otpauth-migration://offline?data=" + QString(data).insert(4, "%0D%0A%09+%20")
            << QStringList{"x|I|JBSWY3DPEHPK3PXP|TOTP|6|30|0"};
    }

    void readsAccounts() {
        QFETCH(QString, link);
        QFETCH(QStringList, accounts);

        AccountList read{std::make_shared<Account>()}; // whatever was there goes
        // Starts with text so that the checks below prove a successful parse clears it.
        QString error = QStringLiteral("stale");
        QVERIFY(GoogleAuthMigrationParser::TryParse(link, read, error));
        // The QCOMPARE that follows accepts a null string as equal to an empty one, so null is
        // ruled out here.
        QVERIFY(!error.isNull());
        QCOMPARE(error, QString());
        QStringList described;
        for (const AccountPtr& account : read) {
            described << Describe(*account);
            // Name and issuer must be empty rather than null when there is nothing to say, whereas
            // the group must be null. Describe cannot show that difference.
            QVERIFY(!account->Name().isNull() && !account->Issuer().isNull());
            QVERIFY(account->Group().isNull());
        }
        QCOMPARE(described, accounts);
    }

    void reportsErrors_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("error");

        const QString noUri = QStringLiteral("Invalid URI format");
        const QString notMigration = QStringLiteral("Not a Google Authenticator migration URI");
        const QString missing = QStringLiteral("Missing data parameter");
        const QString base64 = QStringLiteral("Invalid Base64 data");
        const QString noEntries = QStringLiteral("No OTP parameters found in migration data");
        const QString noAccounts = QStringLiteral("Failed to parse any valid accounts");
        const QString good = Proto().Message(1, Entry("x", "I")).Link();

        QTest::newRow("null") << QString() << noUri;
        QTest::newRow("empty") << QStringLiteral("") << noUri;
        QTest::newRow("words") << QStringLiteral("hello world") << noUri;
        // Only the scheme changes and the payload stays good, so the scheme alone must cause the
        // refusal.
        QTest::newRow("otpauth") << QString(good).replace("otpauth-migration", "otpauth")
                                 << notMigration;
        QTest::newRow("no query") << QStringLiteral("otpauth-migration://offline") << missing;
        // An empty value counts as missing, unlike the "blank data" row, where the value is there
        // but holds only blanks.
        QTest::newRow("empty data")
            << QStringLiteral("otpauth-migration://offline?data=&x=1") << missing;
        QTest::newRow("data without =")
            << QStringLiteral("otpauth-migration://offline?data") << missing;
        // Everything after "#" belongs to the fragment, including the question mark, so the link
        // has no query.
        QTest::newRow("data in fragment")
            << QStringLiteral("otpauth-migration://offline#?data=QUJD") << missing;
        QTest::newRow("not base64")
            << QStringLiteral("otpauth-migration://x?data=%40%40%40%40") << base64;
        // Three characters are not a whole group of four; the missing "=" is not filled in.
        QTest::newRow("unpadded") << QStringLiteral("otpauth-migration://x?data=QUJ") << base64;
        // Decodes to "QQ==QQ==". Its length is a multiple of four, but padding may stand only at
        // the end.
        QTest::newRow("padding inside")
            << QStringLiteral("otpauth-migration://x?data=QQ%3D%3DQQ%3D%3D") << base64;
        // The bare "+" reads as a space and is dropped as a blank, leaving "w==", which is one
        // character short of a group.
        QTest::newRow("plus not escaped")
            << QStringLiteral("otpauth-migration://x?data=+w%3D%3D") << base64;
        // section('=', 1) returns everything after the first "=", which is the data value, so the
        // link carries the same good value twice. Neither copy is picked.
        QTest::newRow("two data values") << good + "&data=" + good.section('=', 1) << base64;
        // Two blanks are dropped and leave zero bytes, which is valid Base64 of an empty message,
        // so the error is about entries and not about the data.
        QTest::newRow("blank data") << QStringLiteral("otpauth-migration://x?data=++") << noEntries;
        QTest::newRow("no entries") << Proto().Varint(2, 1).Varint(3, 1).Link() << noEntries;
        QTest::newRow("no entry with secret")
            << Proto().Message(1, Entry("x", "I", "")).Message(1, Proto()).Link() << noAccounts;
        // The entry before the bad tag is sound, yet the whole link fails, and reportsErrors
        // checks that no account from it stays in the list.
        QTest::newRow("group wire type") << Proto().Message(1, Entry("x", "I")).Tag(8, 3).Link()
                                         << "Parse error: Unknown wire type: 3";
        QTest::newRow("wire type 7 inside entry")
            << Proto().Message(1, Entry("x", "I").Tag(Name, 7)).Link()
            << "Parse error: Unknown wire type: 7";
        // 0x10 is the tag of field 2 as a varint. 0x80 has its continuation bit set, so another
        // byte is due where the data ends.
        QTest::newRow("varint cut off")
            << Proto().Message(1, Entry("x", "I")).Raw("\x10\x80").Link()
            << "Parse error: Unable to read beyond the end of the stream.";
        QTest::newRow("tag cut off") << Proto().Raw("\x80").Link()
                                     << "Parse error: Unable to read beyond the end of the stream.";
        // Ten bytes with the continuation bit set ask for an eleventh. Ten is the most a 64-bit
        // value needs at seven bits a byte.
        QTest::newRow("varint of 11 bytes")
            << Proto().Tag(2, 0).Raw(QByteArray(10, '\x80') + '\x01').Link()
            << "Parse error: Varint is longer than 10 bytes";
        QTest::newRow("entry longer than the data")
            << Proto().Tag(1, 2).Raw(Proto::EncodeVarint(100)).Raw("abc").Link()
            << "Parse error: Field of 100 bytes runs past the end of the data (3 bytes left)";
        QTest::newRow("secret longer than the entry")
            << Proto()
                   .Message(1, Proto().Tag(Secret, 2).Raw(Proto::EncodeVarint(5)).Raw("ab"))
                   .Link()
            << "Parse error: Field of 5 bytes runs past the end of the data (2 bytes left)";
        // 2^62 must be compared with the bytes left before it is added to a position or used as a
        // size.
        QTest::newRow("huge length")
            << Proto().Tag(1, 2).Raw(Proto::EncodeVarint(1ull << 62)).Link()
            << "Parse error: Field of 4611686018427387904 bytes runs past the end of the data (0 "
               "bytes left)";
        // Cut to 32 bits this length would be 1 and fit the single byte that follows. The full
        // number in the message shows that it is compared uncut.
        QTest::newRow("length beyond 32 bits")
            << Proto().Tag(1, 2).Raw(Proto::EncodeVarint((1ull << 32) + 1)).Raw("x").Link()
            << "Parse error: Field of 4294967297 bytes runs past the end of the data (1 bytes "
               "left)";
        // Skipping an unknown field is bounds-checked too: wire type 1 needs eight bytes and finds
        // seven, and in the next row wire type 5 needs four and finds none.
        QTest::newRow("fixed64 cut off")
            << Proto().Message(1, Entry("x", "I")).Tag(9, 1).Raw("1234567").Link()
            << "Parse error: Field of 8 bytes runs past the end of "
               "the data (7 bytes left)";
        QTest::newRow("fixed32 cut off") << Proto().Message(1, Entry("x", "I")).Tag(9, 5).Link()
                                         << "Parse error: Field of 4 bytes runs past the end of "
                                            "the data (0 bytes left)";
    }

    void reportsErrors() {
        QFETCH(QString, link);
        QFETCH(QString, error);

        // Starts with one account, so the last check proves that a failed parse empties the list.
        AccountList accounts{std::make_shared<Account>()};
        QString text;
        QVERIFY(!GoogleAuthMigrationParser::TryParse(link, accounts, text));
        QCOMPARE(text, error);
        QVERIFY(accounts.empty());
    }
};

QTEST_GUILESS_MAIN(GoogleAuthMigrationTest)
#include "tst_googleauthmigration.moc"
