/*
 * Checks how times and GUIDs are read from text and written back, and how times move between UTC
 * and local. Most tests are tables: a data method lists texts or ticks with the expected result,
 * and the method of the same name runs once per row. The expected local times hold only in the
 * zone that initTestCase sets, which has to happen before the first conversion; the sign in that
 * zone's name is inverted, so +5 lies west of UTC. Refusal is an empty optional, which the larger
 * tables show as a null text.
 */
#include "models/DateTime.h"
#include "models/Guid.h"

#include <QTest>

class DateTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Local times are those of a zone five hours west of UTC, without daylight saving time,
    // so that conversions move the clock (the zone is looked up once, on first use).
    void initTestCase() { qputenv("TZ", "Etc/GMT+5"); }

    void roundTripForm_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<QString>("text");
        // 2023-11-14 22:13:20 UTC plus a fraction.
        QTest::newRow("utc") << qint64(DateTime::UnixEpochTicks + 1'700'000'000LL * 10'000'000 +
                                       1234567)
                             << QStringLiteral("2023-11-14T22:13:20.1234567Z");
        // One day of ticks: 86,400 s at 10,000,000 ticks each, counted from 0001-01-01. It has to
        // lie at least five hours after tick 0, or the conversion to local time would stop at the
        // edge and the way back would miss the original ticks.
        QTest::newRow("year 1") << qint64(864'000'000'000)
                                << QStringLiteral("0001-01-02T00:00:00.0000000Z");
        // 2000 is a leap year although it ends a century, because 400 divides it.
        QTest::newRow("leap day") << qint64(DateTime::UnixEpochTicks + 951'782'400LL * 10'000'000)
                                  << QStringLiteral("2000-02-29T00:00:00.0000000Z");
    }
    void roundTripForm() {
        QFETCH(qint64, ticks);
        QFETCH(QString, text);
        const DateTime utc(ticks, DateTime::Kind::Utc);
        QCOMPARE(utc.ToRoundTripString(), text);
        const auto parsed = DateTime::TryParse(text);
        QVERIFY(parsed);
        // A text with a zone is read as local time, so its ticks are those of the local clock,
        // five hours behind the written ones: 22:13:20Z is read as 17:13:20. Only the conversion
        // back to UTC gives the original ticks.
        QCOMPARE(parsed->Ticks(), utc.ToLocalTime().Ticks());
        QCOMPARE(parsed->GetKind(), DateTime::Kind::Local);
        QCOMPARE(parsed->ToUniversalTime().Ticks(), ticks);
    }

    void localRoundTripKeepsInstant() {
        const DateTime now = DateTime::UtcNow();
        const QString localText = now.ToLocalTime().ToRoundTripString();
        // The local text must carry its offset. The hyphens of the date stand at positions 4 and
        // 7, so a minus sign after position 10 can only belong to the offset.
        QVERIFY(localText.contains(QLatin1Char('+')) ||
                localText.lastIndexOf(QLatin1Char('-')) > 10);
        QCOMPARE(DateTime::TryParse(localText)->ToUniversalTime().Ticks(), now.Ticks());
    }

    // A conversion past year 1 or year 9999 stops at the edge, so the result still has a
    // text form that reads back.
    void conversionsStopAtTheCalendarEdges_data() {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("toLocal");
        QTest::addColumn<qint64>("converted");
        // Local time is UTC minus five hours here, and the rows lie on both sides of the edges. 3
        // h to local would be -2 h and stops at 0, while 6 h gives 1 h. The maximum to UTC would
        // pass year 9999 and stays put, while the maximum less 6 h becomes the maximum less 1 h.
        constexpr qint64 hour = 3600 * DateTime::TicksPerSecond;
        QTest::newRow("UTC minimum to local")
            << qint64(0) << int(DateTime::Kind::Utc) << true << qint64(0);
        QTest::newRow("early UTC time to local")
            << 3 * hour << int(DateTime::Kind::Utc) << true << qint64(0);
        QTest::newRow("first local hour to local")
            << 6 * hour << int(DateTime::Kind::Utc) << true << hour;
        QTest::newRow("local maximum to UTC")
            << qint64(DateTime::MaxTicks) << int(DateTime::Kind::Local) << false
            << qint64(DateTime::MaxTicks);
        // An unmarked time ends at the same edge as a local one.
        QTest::newRow("unmarked maximum to UTC")
            << qint64(DateTime::MaxTicks) << int(DateTime::Kind::Unspecified) << false
            << qint64(DateTime::MaxTicks);
        QTest::newRow("late local time to UTC")
            << qint64(DateTime::MaxTicks - 6 * hour) << int(DateTime::Kind::Local) << false
            << qint64(DateTime::MaxTicks - hour);
    }
    void conversionsStopAtTheCalendarEdges() {
        QFETCH(qint64, ticks);
        QFETCH(int, kind);
        QFETCH(bool, toLocal);
        QFETCH(qint64, converted);
        const DateTime time(ticks, DateTime::Kind(kind));
        const DateTime result = toLocal ? time.ToLocalTime() : time.ToUniversalTime();
        QCOMPARE(result.Ticks(), converted);
        // Only readability is checked here, not that the same ticks come back: the local time of a
        // UTC text near the start of year 1 is cut off again.
        const QString text = result.ToRoundTripString();
        QVERIFY2(DateTime::TryParse(text), qPrintable(text));
    }

    // The kind follows from the text: without a zone it is Unspecified, and with any offset it is
    // Local, even where the offset isn't that of this machine. The kind 0 in refused rows is never
    // compared.
    void parseForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::newRow("no zone") << "2024-05-01T12:30:00.5" << true
                                 << int(DateTime::Kind::Unspecified);
        QTest::newRow("offset") << "2024-05-01T12:30:00+02:00" << true
                                << int(DateTime::Kind::Local);
        QTest::newRow("blank separator")
            << "2024-05-01 12:30:00" << true << int(DateTime::Kind::Unspecified);
        QTest::newRow("date only") << "2024-05-01" << true << int(DateTime::Kind::Unspecified);
        QTest::newRow("bad month") << "2024-13-01T00:00:00Z" << false << 0;
        QTest::newRow("bad day") << "2023-02-29T00:00:00Z" << false << 0;
        QTest::newRow("number") << "1700000000" << false << 0;
        QTest::newRow("word") << "yesterday" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void parseForms() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        const auto parsed = DateTime::TryParse(text);
        QCOMPARE(bool(parsed), ok);
        if (ok)
            QCOMPARE(int(parsed->GetKind()), kind);
    }

    // 12:00 at +02:00 is 10:00 UTC, so both texts become 05:00 local time with equal ticks.
    void offsetConvertsInstant() {
        const auto a = DateTime::TryParse(QStringLiteral("2024-05-01T12:00:00+02:00"));
        const auto b = DateTime::TryParse(QStringLiteral("2024-05-01T10:00:00Z"));
        QCOMPARE(a->Ticks(), b->Ticks());
    }

    // Every form of a stored time text that the readers accept or refuse, with what it reads
    // as: the round-trip text of the result (a zoned text comes back as local time, five hours
    // west of UTC here), or a null text when it is refused.
    void storedTimeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reads");
        // Stays null on purpose: it equals the null text that the test makes from an empty
        // optional.
        const QString refused;
        const auto row = [](const char* name, const QString& text, const QString& reads) {
            QTest::newRow(name) << text << reads;
        };

        row("written UTC", "2024-05-01T12:30:00.1234567Z", "2024-05-01T07:30:00.1234567-05:00");
        row("written local", "2024-05-01T07:30:00.1234567-05:00",
            "2024-05-01T07:30:00.1234567-05:00");
        // Without a zone nothing is shifted and the result has no offset.
        row("written unmarked", "2024-05-01T12:30:00.1234567", "2024-05-01T12:30:00.1234567");
        // Fraction digits count from the left and are filled up to seven, so .5 is 5,000,000
        // ticks, not 5.
        row("one fraction digit", "2024-05-01T12:30:00.5", "2024-05-01T12:30:00.5000000");
        row("seven zeros", "2024-05-01T12:30:00.0000000", "2024-05-01T12:30:00.0000000");
        // Cut, not rounded: rounding would give .1234568.
        row("nine fraction digits cut to seven", "2024-05-01T12:30:00.123456789Z",
            "2024-05-01T07:30:00.1234567-05:00");
        // Forty nines would overflow a 64-bit number if all were gathered, and rounding would
        // carry into 12:30:01. The digits after the seventh are checked but have no effect on the
        // value.
        row("forty fraction digits", "2024-05-01T12:30:00." + QString(40, QLatin1Char('9')),
            "2024-05-01T12:30:00.9999999");
        row("fraction after a comma", "2024-05-01T12:30:00,25Z",
            "2024-05-01T07:30:00.2500000-05:00");
        row("no fraction", "2024-05-01T12:30:00Z", "2024-05-01T07:30:00.0000000-05:00");
        row("no seconds", "2024-05-01T12:30", "2024-05-01T12:30:00.0000000");
        row("no seconds with zone", "2024-05-01T12:30Z", "2024-05-01T07:30:00.0000000-05:00");
        row("blank before the time", "2024-05-01 12:30:00", "2024-05-01T12:30:00.0000000");
        row("date alone", "2024-05-01", "2024-05-01T00:00:00.0000000");
        // Midnight UTC is 19:00 of the day before in local time, so the date changes too.
        row("date with zone", "2024-05-01Z", "2024-04-30T19:00:00.0000000-05:00");
        row("date, blank, zone", "2024-05-01 Z", "2024-04-30T19:00:00.0000000-05:00");
        // The offset is taken off first, then the local zone is applied: 12:30 - 2:00 = 10:30 UTC,
        // and 10:30 - 5:00 = 05:30.
        row("positive offset", "2024-05-01T12:30:00+02:00", "2024-05-01T05:30:00.0000000-05:00");
        // A negative offset is added: 12:30 + 7:30 = 20:00 UTC, which is 15:00 local time.
        row("half-hour offset", "2024-05-01T12:30:00-07:30", "2024-05-01T15:00:00.0000000-05:00");
        row("offset without colon", "2024-05-01T12:30:00+0530",
            "2024-05-01T02:00:00.0000000-05:00");
        row("offset in hours", "2024-05-01T12:30:00+05", "2024-05-01T02:30:00.0000000-05:00");
        row("offset -00:00", "2024-05-01T12:30:00-00:00", "2024-05-01T07:30:00.0000000-05:00");
        // Minutes may go up to 59 with 14 hours, while 15:00 is refused below. 12:30 - 14:59 is
        // 21:31 UTC on the day before, or 16:31 local time.
        row("largest offset", "2024-05-01T12:30:00+14:59", "2024-04-30T16:31:00.0000000-05:00");
        row("blank before the zone", "2024-05-01T12:30:00 +02:00",
            "2024-05-01T05:30:00.0000000-05:00");
        // The ASCII blanks, tab, line breaks, vertical tab and form feed are skipped at both ends.
        // Wider Unicode blanks are refused further down.
        row("blanks around", "  2024-05-01T12:30:00Z \t", "2024-05-01T07:30:00.0000000-05:00");
        row("line breaks around", "\n\r2024-05-01T12:30:00\n", "2024-05-01T12:30:00.0000000");
        row("vertical tab and form feed", "\v2024-05-01\f", "2024-05-01T00:00:00.0000000");
        row("leap day", "2024-02-29T00:00:00", "2024-02-29T00:00:00.0000000");
        row("leap day of 2000", "2000-02-29", "2000-02-29T00:00:00.0000000");
        row("last moment of a day", "2024-12-31T23:59:59.9999999", "2024-12-31T23:59:59.9999999");
        row("year 1", "0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00.0000000");
        // Converted to local time before year 1: stops at its first moment.
        row("year 1 in UTC", "0001-01-01T00:00:00.0000000Z", "0001-01-01T00:00:00.0000000-05:00");
        // This is 03:00 UTC, a valid instant, but its local time would fall two hours before year
        // 1 and stops at the first moment.
        row("year 1 west of UTC", "0001-01-01T00:00:00-03:00", "0001-01-01T00:00:00.0000000-05:00");
        row("year 9999", "9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999");
        row("year 9999 in UTC", "9999-12-31T23:59:59.9999999Z",
            "9999-12-31T18:59:59.9999999-05:00");
        // 23:59:59 - 14:00 is 09:59:59 UTC, which is 04:59:59 local time on the same day.
        row("year 9999 east of UTC", "9999-12-31T23:59:59+14:00",
            "9999-12-31T04:59:59.0000000-05:00");

        row("empty", "", refused);
        row("blanks only", "   ", refused);
        row("word", "yesterday", refused);
        row("number", "1700000000", refused);
        row("year 0", "0000-01-01T00:00:00", refused);
        // Here the UTC instant itself, 23:00 of the day before year 1, is outside the calendar.
        // That is refused, whereas only the later step to local time is allowed to stop at the
        // edge. The next row does the same at the other end, one minute past year 9999.
        row("year 1 east of UTC", "0001-01-01T00:00:00+01:00", refused);
        row("year 9999 west of UTC", "9999-12-31T23:59:59.9999999-00:01", refused);
        // The year is exactly four digits without a sign.
        row("five-digit year", "12024-05-01", refused);
        row("signed year", "+2024-05-01", refused);
        row("month 0", "2024-00-10", refused);
        row("month 13", "2024-13-01T00:00:00Z", refused);
        row("day 0", "2024-05-00", refused);
        row("day 31 of April", "2024-04-31", refused);
        row("29 February of a common year", "2023-02-29T00:00:00Z", refused);
        // 1900 is divisible by 100 but not by 400, so it has no 29 February.
        row("29 February of 1900", "1900-02-29", refused);
        row("single-digit month and day", "2024-5-1", refused);
        row("single-digit hour", "2024-05-01T1:30", refused);
        row("hour 24", "2024-05-01T24:00:00", refused);
        row("minute 60", "2024-05-01T12:60:00", refused);
        row("leap second", "2024-06-30T23:59:60Z", refused);
        // Seconds may be left out, minutes may not.
        row("hour alone", "2024-05-01T12", refused);
        // Once the separator T is there, a time has to follow; a zone doesn't count as one.
        row("separator without time", "2024-05-01T", refused);
        row("lower-case separator", "2024-05-01t12:30:00", refused);
        row("other separator", "2024-05-01_12:30:00", refused);
        row("colon without seconds", "2024-05-01T12:30:", refused);
        row("point without fraction", "2024-05-01T12:30:00.", refused);
        // A fraction belongs to the seconds and can't follow the minutes.
        row("fraction without seconds", "2024-05-01T12:30.5", refused);
        row("lower-case zone", "2024-05-01T12:30:00z", refused);
        row("zone after the separator", "2024-05-01TZ", refused);
        row("two zones", "2024-05-01T12:30:00Z+01:00", refused);
        row("offset of 15 hours", "2024-05-01T12:30:00+15:00", refused);
        row("offset minute 60", "2024-05-01T12:30:00+02:60", refused);
        // An offset has two hour digits, alone or with two minute digits, with or without a colon:
        // +05, +0530 and +02:00 pass, while +2:00, +02:0 and +053 don't.
        row("single-digit offset", "2024-05-01T12:30:00+2:00", refused);
        row("offset with one minute digit", "2024-05-01T12:30:00+02:0", refused);
        row("offset ending in a colon", "2024-05-01T12:30:00+02:", refused);
        row("offset of three digits", "2024-05-01T12:30:00+053", refused);
        row("offset without sign", "2024-05-01T12:30:00 02:00", refused);
        row("offset with seconds", "2024-05-01T12:30:00+02:00:00", refused);
        row("text after", "2024-05-01T12:30:00Z x", refused);
        row("slashes", "2024/05/01", refused);
        row("day first", "01-05-2024", refused);
        // Unicode classes these characters as decimal digits, so a test with QChar::isDigit would
        // let them in. The reader has to take just 0 to 9.
        row("full-width digits", QStringLiteral(u"２０２４-05-01"), refused);
        row("Arabic-Indic digits", QStringLiteral(u"٢٠٢٤-05-01"), refused);
        // QString::trimmed would strip this blank and the two in the next rows, so trimming with
        // it would wrongly accept these texts.
        row("no-break space before", QStringLiteral(u"\u00A02024-05-01"), refused);
        row("em space after", QStringLiteral(u"2024-05-01\u2003"), refused);
        row("next-line character after", QStringLiteral(u"2024-05-01\u0085"), refused);
        // The length 11 is given so that the NUL after the ten characters becomes part of the
        // text; without it the conversion would stop there and test a plain date.
        row("NUL after", QString::fromUtf16(u"2024-05-01\u0000", 11), refused);
    }
    void storedTimeTexts() {
        QFETCH(QString, text);
        QFETCH(QString, reads);
        const std::optional<DateTime> parsed = DateTime::TryParse(text);
        // Comparing the text form checks the kind along with the ticks: local times end in -05:00
        // and unmarked ones have no suffix.
        QCOMPARE(parsed ? parsed->ToRoundTripString() : QString(), reads);
    }

    // Every form of a stored GUID text that the readers accept or refuse: the GUID it reads as,
    // or a null text when it is refused.
    void storedGuidTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reads");
        const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        const QString digits = QString(id).remove(QLatin1Char('-'));
        const QString refused;
        const auto row = [](const char* name, const QString& text, const QString& reads) {
            QTest::newRow(name) << text << reads;
        };

        row("written form", id, id);
        // Accepted spellings of one GUID all give the same lower-case, hyphenated text.
        row("upper case", id.toUpper(), id);
        row("mixed case", QStringLiteral("0F8fAD5b-D9cb-469F-a165-70867728950E"), id);
        // The all-zero GUID is a valid value, so a null QUuid can't serve as the sign of refusal;
        // the optional does that.
        row("all zeros", QStringLiteral("00000000-0000-0000-0000-000000000000"),
            QStringLiteral("00000000-0000-0000-0000-000000000000"));
        row("all f", QStringLiteral("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"),
            QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"));
        row("32 digits", digits, id);
        row("32 upper-case digits", digits.toUpper(), id);
        // Braces or parentheses may enclose the hyphenated form, but not the bare 32 digits, as a
        // refused row shows.
        row("braces", "{" + id + "}", id);
        row("parentheses", "(" + id + ")", id);
        row("blanks around", "  " + id + "\t", id);
        row("line breaks around", "\r\n{" + id + "}\n", id);
        // Unlike the time reader, the GUID reader skips Unicode blanks at both ends, so the two
        // can't share one trimming rule.
        row("no-break space around", QStringLiteral(u"\u00A0") + id + QStringLiteral(u"\u00A0"),
            id);
        row("ideographic space around", QStringLiteral(u"\u3000(") + id + QStringLiteral(u")"), id);
        row("next-line character after", id + QStringLiteral(u"\u0085"), id);
        // The record form holds one 32-bit number, two 16-bit numbers and eight bytes in inner
        // braces, each with its 0x.
        row("record form", "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}",
            id);
        row("record form, upper case",
            "{0X0F8FAD5B,0XD9CB,0X469F,{0XA1,0X65,0X70,0X86,0X77,0X28,0X95,0X0E}}", id);
        // Blanks may stand between the parts of the record form, though not inside the braces of
        // the hyphenated form.
        row("record form with blanks",
            " { 0x0f8fad5b , 0xd9cb ,\t0x469f, { 0xa1 , 0x65,0x70,0x86,0x77,0x28,0x95, 0x0e } } ",
            id);
        // Short numbers are filled with zeros on the left: 0x1 becomes 00000001, and the bytes 4
        // and 5 make up the group 0405.
        row("record form with short numbers", "{0x1,0x2,0x3,{0x4,0x5,0x6,0x7,0x8,0x9,0xa,0xb}}",
            QStringLiteral("00000001-0002-0003-0405-060708090a0b"));

        row("empty", "", refused);
        row("blanks only", "  ", refused);
        row("integer", "42", refused);
        row("31 digits", digits.left(31), refused);
        row("33 digits", digits + "0", refused);
        row("letter g", QString(id).replace(0, 1, QLatin1Char('g')), refused);
        // Length and number of hyphens are right and only the place of the first one is wrong, so
        // counting alone wouldn't catch it.
        row("misplaced hyphen", QStringLiteral("0f8fad5-bd9cb-469f-a165-70867728950e"), refused);
        // Position 8 is the first hyphen; with it gone, 32 digits and three hyphens are left,
        // which is neither of the two plain forms.
        row("missing hyphen", QString(id).remove(8, 1), refused);
        row("extra hyphen", id + "-", refused);
        row("open brace only", "{" + id, refused);
        row("close brace only", id + "}", refused);
        row("brace and parenthesis", "{" + id + ")", refused);
        row("parenthesis and brace", "(" + id + "}", refused);
        row("square brackets", "[" + id + "]", refused);
        row("double braces", "{{" + id + "}}", refused);
        row("braces around 32 digits", "{" + digits + "}", refused);
        row("blank inside the braces", "{ " + id + "}", refused);
        row("blank inside", QString(id).replace(8, 1, QLatin1Char(' ')), refused);
        // The full-width zero replaces a plain 0, so a reader that went by digit value would even
        // arrive at the right GUID.
        row("full-width digit", QString(id).replace(0, 1, QChar(0xFF10)), refused);
        row("record form without 0x",
            "{0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", refused);
        // The value would still fit, because the extra digit is a leading zero. The limit is on
        // the digits written: eight, four and two for the three sizes. The next two rows test the
        // other sizes in the same way.
        row("record form with nine digits",
            "{0x00f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", refused);
        row("record form with a five-digit short",
            "{0x0f8fad5b,0x0d9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", refused);
        row("record form with a three-digit byte",
            "{0x0f8fad5b,0xd9cb,0x469f,{0x0a1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", refused);
        // Exactly eight bytes are needed; seven, nine, or eight with a comma after them are
        // refused.
        row("record form with seven bytes",
            "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95}}", refused);
        row("record form with nine bytes",
            "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e,0x00}}", refused);
        row("record form with a trailing comma",
            "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e,}}", refused);
        row("record form without inner braces",
            "{0x0f8fad5b,0xd9cb,0x469f,0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}", refused);
        // The record form has to be enclosed in braces, while the hyphenated form may have
        // parentheses too.
        row("record form in parentheses",
            "(0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e})", refused);
        row("record form with an empty number",
            "{0x,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}", refused);
        // A no-break space is skipped around a GUID but not within the record form, where the
        // accepted rows have plain blanks and a tab.
        row("record form with a no-break space",
            QStringLiteral(u"{0x0f8fad5b,\u00A00xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,"
                           u"0x0e}}"),
            refused);
    }
    void storedGuidTexts() {
        QFETCH(QString, text);
        QFETCH(QString, reads);
        const std::optional<QUuid> parsed = Guid::TryParse(text);
        // The GUID is compared as text, so the reader and the written form are checked together.
        QCOMPARE(parsed ? Guid::ToText(*parsed) : QString(), reads);
    }

    void guidForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::newRow("hyphenated") << id << true;
        QTest::newRow("upper") << id.toUpper() << true;
        QTest::newRow("digits") << QString(id).remove(QLatin1Char('-')) << true;
        QTest::newRow("braces") << "{" + id + "}" << true;
        QTest::newRow("parentheses") << " (" + id + ") " << true;
        QTest::newRow("record")
            << "{0x0f8fad5b,0xd9cb,0x469f,{0xa1,0x65,0x70,0x86,0x77,0x28,0x95,0x0e}}" << true;
        QTest::newRow("mixed brackets") << "{" + id + ")" << false;
        QTest::newRow("integer") << "42" << false;
        QTest::newRow("empty") << "" << false;
    }
    void guidForms() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const auto parsed = Guid::TryParse(text);
        QCOMPARE(bool(parsed), ok);
        // Whatever the spelling, an accepted row has to give this one GUID; refused rows end at
        // the check above, since there is no value to read.
        if (ok)
            QCOMPARE(Guid::ToText(*parsed), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    }
};

QTEST_GUILESS_MAIN(DateTimeTest)
#include "tst_datetime.moc"
