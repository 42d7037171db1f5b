/*
 * Checks the Base32 encoder, decoder and validator, mostly through tables of rows that QTest feeds
 * to the slot of the same name. Decoding is held to be lenient, skipping what is outside the
 * alphabet, while validation is strict about the same texts. A last test encodes and decodes
 * random bytes to cover lengths the tables leave out.
 */
#include "utils/Base32.h"

#include <QRandomGenerator>
#include <QTest>

class Base32Test : public QObject {
    Q_OBJECT

private slots:
    // RFC 4648 section 10, both ways.
    void standardVectors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("f") << QByteArray("f") << "MY======";
        QTest::newRow("fo") << QByteArray("fo") << "MZXQ====";
        QTest::newRow("foo") << QByteArray("foo") << "MZXW6===";
        QTest::newRow("foob") << QByteArray("foob") << "MZXW6YQ=";
        QTest::newRow("fooba") << QByteArray("fooba") << "MZXW6YTB";
        QTest::newRow("foobar") << QByteArray("foobar") << "MZXW6YTBOI======";
        // Eight zero bits fill two groups of five, the second topped up with zeros; both are "A",
        // and six "=" complete the block of eight.
        QTest::newRow("single zero byte") << QByteArray(1, '\0') << "AA======";
        // Forty one bits split into eight groups of value 31, the last letter of the alphabet,
        // with no padding.
        QTest::newRow("all ones") << QByteArray(5, '\xFF') << "77777777";
    }
    void standardVectors() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Base32::Encode(bytes), text);
        QCOMPARE(Base32::Decode(text), bytes);
    }

    void encodeOfNothingIsEmptyText() {
        // QString compares null and empty as equal, so the QCOMPARE lines below would not notice a
        // null result.
        QVERIFY(!Base32::Encode(QByteArray()).isNull());
        QCOMPARE(Base32::Encode(QByteArray()), QStringLiteral(""));
        QCOMPARE(Base32::Encode(QByteArray("")), QStringLiteral(""));
    }

    // How people paste secrets: every form must give the same key.
    void tolerantDecoding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray foobar("foobar");
        QTest::newRow("lower case") << "mzxw6ytboi======" << foobar;
        QTest::newRow("mixed case") << "MzXw6YtBoI" << foobar;
        QTest::newRow("spaces every four") << "MZXW 6YTB OI== ====" << foobar;
        QTest::newRow("hyphens between groups") << "MZXW-6YTB-OI" << foobar;
        QTest::newRow("padding missing") << "MZXW6YTBOI" << foobar;
        QTest::newRow("padding doubled") << "MZXW6YTBOI============" << foobar;
        QTest::newRow("padding in front") << "==MZXW6YTBOI" << foobar;
        QTest::newRow("= inside skipped") << "MZXW=6YTBOI" << foobar;
        // The alphabet is A to Z and 2 to 7, so these digits carry no bits and must not shift the
        // ones around them.
        QTest::newRow("digits 0 1 8 9 skipped") << "M0Z1X8W96YTBOI" << foobar;
        QTest::newRow("other scripts skipped") << QString::fromUtf8("MZXWБ6YTBOIé") << foobar;
        QTest::newRow("tabs and punctuation skipped") << "MZXW\t6YTB.OI!" << foobar;
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("padding only") << "====" << QByteArray();
        QTest::newRow("nothing from the alphabet") << "0189 -=!" << QByteArray();
        QTest::newRow("one character too short for a byte") << "M" << QByteArray();
        // Eight characters give the 40 bits of "fooba"; the ninth brings only five more, too few
        // for a byte.
        QTest::newRow("trailing short group dropped") << "MZXW6YTBO" << QByteArray("fooba");
    }
    void tolerantDecoding() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Base32::Decode(text), bytes);
    }

    // Stricter than Decode: "JBSW=Y3DP" and "JBSWY3DP1" are refused here although decoding would
    // skip the odd character. Blanks, hyphens and trailing padding still pass, but at least one
    // whole byte is needed, so "M" fails where "MY" passes.
    void validity_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("upper case") << "JBSWY3DPEHPK3PXP" << true;
        QTest::newRow("lower case, grouped") << "jbsw y3dp-ehpk" << true;
        QTest::newRow("padded") << "MZXW6===" << true;
        QTest::newRow("padding inside") << "JBSW=Y3DP" << false;
        QTest::newRow("tab and line break between groups") << "JBSW\tY3DP\nEHPK" << true;
        QTest::newRow("two digits") << "MY" << true;
        QTest::newRow("one digit") << "M" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "  " << false;
        QTest::newRow("digit 1") << "JBSWY3DP1" << false;
        QTest::newRow("digit 8") << "JBSW8" << false;
        QTest::newRow("punctuation") << "JBSW!Y3DP" << false;
        QTest::newRow("other script") << "秘密" << false;
    }
    void validity() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Base32::IsValid(text), valid);
    }

    void roundTripOfAnyBytes() {
        auto* random = QRandomGenerator::global();
        // Lengths 0 to 64 cover each remainder modulo 5, and so each amount of padding.
        for (int length = 0; length <= 64; ++length) {
            QByteArray bytes(length, '\0');
            // The bound is exclusive, giving 0 to 255. The global generator is not seeded here, so
            // the bytes differ from run to run.
            for (char& b : bytes)
                b = static_cast<char>(random->bounded(256));
            const QString text = Base32::Encode(bytes);
            QCOMPARE(text.size() % 8, 0);
            QCOMPARE(Base32::Decode(text), bytes);
        }
    }
};

QTEST_GUILESS_MAIN(Base32Test)
#include "tst_base32.moc"
