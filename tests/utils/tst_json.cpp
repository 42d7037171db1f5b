/*
 * Checks the JSON writer, the parser and the typed readers of JsonValue. Much of it is round
 * trips: a value is written, compared with the exact text, then parsed back and compared again.
 * The rest marks the limits of the parser, which refuses loose syntax, lone surrogates, deep
 * nesting and too many values by throwing JsonError. Typed readers such as ToInt32 and ToGuid
 * throw the same exception when a well-formed value does not fit.
 */
#include "utils/Json.h"

#include <QTest>

class JsonTest : public QObject {
    Q_OBJECT

private slots:
    void writesIndentedOrderedDocument() {
        JsonValue account = JsonValue::Object();
        // Members come out in the order they are added. A null QString is written as null, and
        // empty arrays and objects stay on one line without inner breaks.
        account.Add(QStringLiteral("Name"), JsonValue::String(QStringLiteral("alice")))
            .Add(QStringLiteral("Issuer"), JsonValue::String(QString()))
            .Add(QStringLiteral("Digits"), JsonValue::Number(6))
            .Add(QStringLiteral("IsFavorite"), JsonValue::Bool(false));
        JsonValue root = JsonValue::Object();
        root.Add(QStringLiteral("Accounts"), JsonValue::Array().Append(account))
            .Add(QStringLiteral("Empty"), JsonValue::Array())
            .Add(QStringLiteral("Map"), JsonValue::Object());
        QCOMPARE(Json::Write(root), QStringLiteral("{\n"
                                                   "  \"Accounts\": [\n"
                                                   "    {\n"
                                                   "      \"Name\": \"alice\",\n"
                                                   "      \"Issuer\": null,\n"
                                                   "      \"Digits\": 6,\n"
                                                   "      \"IsFavorite\": false\n"
                                                   "    }\n"
                                                   "  ],\n"
                                                   "  \"Empty\": [],\n"
                                                   "  \"Map\": {}\n"
                                                   "}"));
    }

    void escaping_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("html and plus")
            << "<a href='x'>&+`\""
            << R"("\u003Ca href=\u0027x\u0027\u003E\u0026\u002B\u0060\u0022")";
        QTest::newRow("short escapes") << "a\\b\n\r\t\b\f"
                                       << R"("a\\b\n\r\t\b\f")";
        QTest::newRow("control") << QString(QChar(0x01)) << R"("\u0001")";
        QTest::newRow("non-ascii") << QStringLiteral("é日") << R"("\u00E9\u65E5")";
        // A character beyond U+FFFF is two UTF-16 units in a QString, and each is escaped by
        // itself: U+1F600 becomes D83D and DE00.
        QTest::newRow("astral") << QStringLiteral("😀") << R"("\uD83D\uDE00")";
        QTest::newRow("delete char") << QString(QChar(0x7F)) << R"("\u007F")";
    }
    void escaping() {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(Json::Write(JsonValue::String(value)), written);
        // Reading the text back shows that the parser undoes each escape the writer uses.
        QCOMPARE(Json::Parse(written).ToNullableString(QStringLiteral("v")), value);
    }

    void rejectsInvalidDocuments_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("comment") << "{ // no\n }";
        QTest::newRow("trailing comma object") << R"({"a": 1,})";
        QTest::newRow("trailing comma array") << "[1,]";
        QTest::newRow("single quotes") << "{'a': 1}";
        QTest::newRow("truncated") << R"({"a": [1, 2)";
        QTest::newRow("leading zero") << "01";
        QTest::newRow("minus alone") << "[-]";
        QTest::newRow("point without digits") << "1.";
        QTest::newRow("exponent without digits") << "[1e+]";
        QTest::newRow("leading point") << ".5";
        QTest::newRow("plus sign") << "+1";
        QTest::newRow("bad escape") << R"("\x")";
        QTest::newRow("raw control") << "\"a\nb\"";
        QTest::newRow("two documents") << "{} {}";
        QTest::newRow("empty") << "";
        // One level more than the 64 that acceptsDepthLimit lets through. The brackets are
        // balanced, so depth is the only reason to refuse.
        QTest::newRow("too deep") << QString(65, QLatin1Char('[')) + QString(65, QLatin1Char(']'));
        // A lone surrogate is no character; it would reach the store as "?".
        QTest::newRow("lone high surrogate") << R"("a\ud800b")";
        QTest::newRow("high surrogate at the end") << R"("\uD83D")";
        QTest::newRow("lone low surrogate") << R"("\uDE00")";
        QTest::newRow("high surrogate before a letter") << R"("\uD83Dx")";
        QTest::newRow("two high surrogates") << R"("\uD83D\uD83D")";
        // The high half must be followed directly by the escape of a low half; another valid
        // escape does not do.
        QTest::newRow("high surrogate before another escape") << R"("\uD83D\n")";
        QTest::newRow("surrogates in the wrong order") << R"("\uDE00\uD83D")";
        // Member names go through the same check as values.
        QTest::newRow("lone surrogate in a name") << R"({"\udfff": 1})";
    }
    void rejectsInvalidDocuments() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(JsonError, Json::Parse(text));
    }

    // A number keeps its source text until a reader converts it. Going through a double would lose
    // digits of the 30-digit row and rewrite "12E+4".
    void numbersKeepTheirText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative zero") << "-0";
        QTest::newRow("fraction and exponent") << "-0.5e-3";
        QTest::newRow("capital exponent") << "12E+4";
        QTest::newRow("long") << "123456789012345678901234567890";
    }
    void numbersKeepTheirText() {
        QFETCH(QString, text);
        const JsonValue value = Json::Parse(QStringLiteral("[") + text + QStringLiteral("]"));
        QCOMPARE(value.Elements().at(0).Lexeme(), text);
    }

    void surrogatePairEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("upper case") << R"("\uD83D\uDE00")" << QStringLiteral("😀");
        // Hex digits may be in lower case, and the pair joins into one character without
        // disturbing the letters on either side.
        QTest::newRow("lower case") << R"("x\ud834\udd1ey")" << QStringLiteral("x𝄞y");
        QTest::newRow("unescaped") << QStringLiteral("\"😀\"") << QStringLiteral("😀");
    }
    void surrogatePairEscapes() {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(Json::Parse(text).ToNullableString(QStringLiteral("v")), value);
    }

    // Parsed values cost far more than their text, so their number is bounded.
    void valueCountIsBounded() {
        // Builds an array of count zeros, which is count + 1 values in all.
        const auto array = [](int count) {
            QStringList zeros;
            for (int i = 0; i < count; ++i)
                zeros << QStringLiteral("0");
            return QLatin1Char('[') + zeros.join(QLatin1Char(',')) + QLatin1Char(']');
        };
        // The array counts as a value of its own.
        QCOMPARE(Json::Parse(array(9), 10).Elements().size(), size_t(9));
        // Ten zeros and their array make eleven values, one over the limit of ten; nine zeros just
        // fitted.
        QVERIFY_THROWS_EXCEPTION(JsonError, Json::Parse(array(10), 10));
        // The object and its two numbers make three values, over a limit of two.
        QVERIFY_THROWS_EXCEPTION(JsonError, Json::Parse(QStringLiteral(R"({"a": 1, "b": 2})"), 2));
        // The default leaves room for any real store and refuses a flood.
        QCOMPARE(Json::Parse(array(100'000)).Elements().size(), size_t(100'000));
        // MaxValues zeros would fit by themselves; the array around them is the one too many.
        QVERIFY_THROWS_EXCEPTION(JsonError, Json::Parse(array(int(Json::MaxValues))));
    }

    void acceptsDepthLimit() {
        const QString text = QString(64, QLatin1Char('[')) + QString(64, QLatin1Char(']'));
        QCOMPARE(Json::Parse(text).GetKind(), JsonValue::Kind::Array);
    }

    // Rows with ok set to false carry 0 only to fill the column, as the test does not read it
    // then.
    void int32Reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // 2147483648 does not fit an int, so the literal is a long long, negated and then
        // narrowed.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("over") << "2147483648" << false << 0;
        QTest::newRow("huge") << "99999999999999999999999" << false << 0;
        // The form decides and not the value: "1.0" and "1e3" are whole numbers in range but are
        // refused.
        QTest::newRow("fraction") << "1.0" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("quoted") << "\"5\"" << false << 0;
        QTest::newRow("null") << "null" << false << 0;
        QTest::newRow("bool") << "true" << false << 0;
    }
    void int32Reading() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // All rows are valid documents, so parsing stays outside the exception check and the throw
        // must come from ToInt32.
        const JsonValue v = Json::Parse(text);
        if (ok)
            QCOMPARE(v.ToInt32(QStringLiteral("n")), value);
        else
            QVERIFY_THROWS_EXCEPTION(JsonError, v.ToInt32(QStringLiteral("n")));
    }

    // Names are matched by case: "A" between the two "a" members neither replaces them nor is
    // replaced. Find gives null for a name that is absent.
    void duplicateMemberTakesLast() {
        const JsonValue v = Json::Parse(QStringLiteral(R"({"a": 1, "A": 3, "a": 2})"));
        QCOMPARE(v.Find(QStringLiteral("a"))->ToInt32(QStringLiteral("a")), 2);
        QCOMPARE(v.Find(QStringLiteral("A"))->ToInt32(QStringLiteral("A")), 3);
        QVERIFY(!v.Find(QStringLiteral("b")));
    }

    void dates_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const qint64 base = DateTime::UnixEpochTicks + 1'700'000'000LL * DateTime::TicksPerSecond;
        QTest::newRow("utc whole") << base << int(DateTime::Kind::Utc) << "2023-11-14T22:13:20Z";
        // 1,230,000 ticks at ten million a second are 0.123 s; the zeros that would fill seven
        // digits are left off. In the last row all seven are needed, and an unspecified kind has
        // no "Z" after it.
        QTest::newRow("utc fraction")
            << base + 1'230'000 << int(DateTime::Kind::Utc) << "2023-11-14T22:13:20.123Z";
        QTest::newRow("seven digits") << base + 1'234'567 << int(DateTime::Kind::Unspecified)
                                      << "2023-11-14T22:13:20.1234567";
    }
    void dates() {
        QFETCH(qint64, ticks);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const DateTime value(ticks, DateTime::Kind(kind));
        QCOMPARE(Json::FormatDate(value), text);
        const auto back = Json::ParseDate(text);
        // Guards the dereferences below, as a text that does not parse gives an empty result.
        QVERIFY(back);
        QCOMPARE(back->Ticks(), ticks);
        QCOMPARE(int(back->GetKind()), kind);
    }

    void localDateKeepsInstant() {
        // Takes the current time, so the value and its local offset depend on the machine.
        // Comparing both sides in universal time tests the instant, while the kind must still be
        // Local.
        const DateTime local = DateTime::UtcNow().ToLocalTime();
        const auto back = Json::ParseDate(Json::FormatDate(local));
        QCOMPARE(back->GetKind(), DateTime::Kind::Local);
        QCOMPARE(back->ToUniversalTime().Ticks(), local.ToUniversalTime().Ticks());
    }

    // QUuid::fromString also takes the form in braces, so ToGuid must be the stricter one. A
    // default-constructed JsonValue throws as well instead of giving a null id.
    void guidMustBeHyphenated() {
        const QString id = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
        QCOMPARE(JsonValue::String(id).ToGuid(QStringLiteral("Id")), QUuid::fromString(id));
        QVERIFY_THROWS_EXCEPTION(JsonError,
                                 JsonValue::String(QStringLiteral("{") + id + QStringLiteral("}"))
                                     .ToGuid(QStringLiteral("Id")));
        QVERIFY_THROWS_EXCEPTION(JsonError, JsonValue().ToGuid(QStringLiteral("Id")));
    }
};

QTEST_GUILESS_MAIN(JsonTest)
#include "tst_json.moc"
