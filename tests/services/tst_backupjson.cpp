/*
 * Pins down the JSON of backups, both the outer file with its encrypted text and signature and the
 * payload of accounts, categories, settings and logs. Writing is compared with complete expected
 * texts, so a change in spacing, escaping or member order fails here even if a JSON reader would
 * see the same data. Reading is tried with what must be accepted and with near misses that a
 * lenient reader might take. The last tests cover the steps before parsing: strict UTF-8 decoding
 * and reading a file within a size limit. Expected local times rest on the time zone that
 * initTestCase sets for the whole process.
 */
#include "services/BackupJsonContext.h"
#include "utils/Json.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result is dereferenced unchecked, so the text must be a valid date.
DateTime Parse(const char* text) {
    return *Json::ParseDate(QString::fromLatin1(text));
}

// QUuid gives a null id for text it cannot read, so a typing error here would not stop the test by
// itself.
QUuid Id(const char* text) {
    return QUuid::fromString(QLatin1String(text));
}

} // namespace

// The JSON form of backup files: byte for byte as the format says, and read strictly.
class BackupJsonTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other tests, so the zone is set before any date is
    // converted. Tokyo has no summer time, so the offset is +09:00 for the dates used here,
    // whatever the season.
    void initTestCase() {
        // Local times are written with the offset of this zone (its plus sign escaped, as
        // everywhere in a string).
        qputenv("TZ", "Asia/Tokyo");
    }

    void envelopeIsWrittenExactly() {
        BackupFile file;
        // The fraction .1234500 is written as .12345: zeros at its end are dropped.
        file.Timestamp = Parse("2025-03-02T13:05:09.1234500Z");
        file.Metadata = BackupMetadata{2, 1, true, false};
        file.EncryptedData = QStringLiteral("q+w/AA==:bm9u:Y2lw:dGFn");
        file.Signature = QStringLiteral("s+g=");
        QCOMPARE(BackupJsonContext::Serialize(file), QStringLiteral(R"({
  "version": "1.0",
  "timestamp": "2025-03-02T13:05:09.12345Z",
  "appVersion": "1.0.0",
  "metadata": {
    "accountCount": 2,
    "categoryCount": 1,
    "hasSettings": true,
    "hasLogs": false
  },
  "encryptedData": "q\u002Bw/AA==:bm9u:Y2lw:dGFn",
  "signature": "s\u002Bg="
})"));
        // A value that is absent is still written, as null; the member is not left out. For the
        // version, this depends on QString() being null and not merely empty.
        file.Metadata.reset();
        file.Version = QString();
        const QString text = BackupJsonContext::Serialize(file);
        QVERIFY(text.contains(QStringLiteral("\"version\": null,\n")));
        QVERIFY(text.contains(QStringLiteral("\"metadata\": null,\n")));
    }

    void payloadIsWrittenExactly() {
        BackupData data;
        BackupAccount account;
        account.Id = Id("0f8fad5b-d9cb-469f-a165-70867728950e");
        account.Name = QStringLiteral("a\"&'+<>`\\\n\r\t\b\f\x7f é😀");
        account.Secret = QStringLiteral("c2Fs:bm9u:Y2lw:dGFn");
        account.Type = QStringLiteral("HOTP");
        account.Digits = 8;
        // The writer passes numbers on without judging them, so a negative counter and the largest
        // 32-bit sort order come out unchanged.
        account.Counter = -1;
        account.SortOrder = 2147483647;
        account.CreatedAt = Parse("2024-05-01T12:00:00Z");
        // A date with an offset is converted to the local zone: 12:00 at +02:00 is 10:00 UTC and
        // is written as 19:00 at +09:00.
        account.UpdatedAt = Parse("2024-05-01T12:00:00.5+02:00");
        account.IsFavorite = true;
        // A new BackupData already has its lists and its map, empty, so they can be filled without
        // being created first.
        data.Accounts->push_back(account);
        data.Categories->push_back(
            {Id("7c9e6679-7425-40de-944b-e07fc1f90ae7"), QStringLiteral("Work"), {}, -3});
        // Set in an order that is not alphabetical, so the expected text shows that settings keep
        // the order in which they were added.
        data.Settings->Set(QStringLiteral("Time.Source"), QStringLiteral("Ntp"));
        data.Settings->Set(QStringLiteral("Theme"), QStringLiteral("Dark"));
        // This time has no zone and is written without one. Its last digit, the seventh, must
        // survive. The two null texts at the end come out as null.
        data.OperationLogs->push_back({Id("00000000-0000-0000-0000-000000000001"),
                                       Parse("2024-05-01T12:00:00.0000001"),
                                       QStringLiteral("op.test_log"), QString(), QString()});
        // Fields left unset show their defaults, which differ: the issuer is an empty text, the
        // period is 30, and group name and icon are null.
        QCOMPARE(BackupJsonContext::Serialize(data), QStringLiteral(R"({
  "accounts": [
    {
      "id": "0f8fad5b-d9cb-469f-a165-70867728950e",
      "name": "a\u0022\u0026\u0027\u002B\u003C\u003E\u0060\\\n\r\t\b\f\u007F \u00E9\uD83D\uDE00",
      "issuer": "",
      "secret": "c2Fs:bm9u:Y2lw:dGFn",
      "type": "HOTP",
      "digits": 8,
      "period": 30,
      "counter": -1,
      "sortOrder": 2147483647,
      "createdAt": "2024-05-01T12:00:00Z",
      "updatedAt": "2024-05-01T19:00:00.5\u002B09:00",
      "groupName": null,
      "icon": null,
      "isFavorite": true
    }
  ],
  "categories": [
    {
      "id": "7c9e6679-7425-40de-944b-e07fc1f90ae7",
      "name": "Work",
      "description": null,
      "sortOrder": -3
    }
  ],
  "settings": {
    "Time.Source": "Ntp",
    "Theme": "Dark"
  },
  "operationLogs": [
    {
      "id": "00000000-0000-0000-0000-000000000001",
      "timestamp": "2024-05-01T12:00:00.0000001",
      "operation": "op.test_log",
      "target": null,
      "details": null
    }
  ]
})"));
    }

    void emptyPayloadHasEmptyListsAndMap() {
        QCOMPARE(BackupJsonContext::Serialize(BackupData{}),
                 QStringLiteral("{\n  \"accounts\": [],\n  \"categories\": [],\n  \"settings\": "
                                "{},\n  \"operationLogs\": []\n}"));
        // An absent list is written as null and an empty one as [], so the two stay apart in the
        // file.
        BackupData nulls{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(
            BackupJsonContext::Serialize(nulls),
            QStringLiteral("{\n  \"accounts\": null,\n  \"categories\": null,\n  \"settings\": "
                           "null,\n  \"operationLogs\": null\n}"));
    }

    void payloadRoundTrips() {
        BackupData data;
        BackupAccount account;
        account.Id = Id("0f8fad5b-d9cb-469f-a165-70867728950e");
        account.Name = QStringLiteral("名前 + <tag> 😀");
        // Null here and empty for the icon below: a reader that put the issuer's default in place
        // of null, or merged the two, would be found out.
        account.Issuer = QString();
        account.GroupName = QStringLiteral("Work");
        account.Icon = QStringLiteral("");
        account.CreatedAt = Parse("2024-05-01T12:00:00.1234567Z");
        data.Accounts->push_back(account);
        data.Settings->Set(QStringLiteral("k"), QStringLiteral(""));
        const auto back =
            BackupJsonContext::DeserializeBackupData(BackupJsonContext::Serialize(data));
        // Checked before use, because reading can give no value at all, as it does for the text
        // null.
        QVERIFY(back);
        const BackupAccount& a = back->Accounts->at(0);
        QCOMPARE(a.Id, account.Id);
        QCOMPARE(a.Name, account.Name);
        QVERIFY(a.Issuer.isNull());
        QCOMPARE(a.GroupName, QStringLiteral("Work"));
        // Uses isNull because QString treats null and empty as equal, so QCOMPARE would not see
        // the difference.
        QVERIFY(!a.Icon.isNull() && a.Icon.isEmpty());
        // Compares ticks, so all seven digits of the fraction must come back; a time kept in
        // milliseconds would lose four of them.
        QCOMPARE(a.CreatedAt.Ticks(), account.CreatedAt.Ticks());
        QCOMPARE(a.CreatedAt.GetKind(), DateTime::Kind::Utc);
        QCOMPARE(back->Settings->Entries(), data.Settings->Entries());
        // Writing the copy again covers the fields that are not compared one by one above.
        QCOMPARE(BackupJsonContext::Serialize(*back), BackupJsonContext::Serialize(data));
    }

    // The way the zone is written decides the kind, and the third column gives the moment that is
    // meant. An offset is applied, so 12:00 at -03:00 is 15:00 UTC. A time without a zone counts
    // as local, so 12:00 in Tokyo is 03:00 UTC.
    void readsDatesByTheirZone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("utc");
        QTest::newRow("UTC") << "2024-05-01T12:00:00Z" << int(DateTime::Kind::Utc)
                             << "2024-05-01T12:00:00Z";
        QTest::newRow("offset") << "2024-05-01T12:00:00.25-03:00" << int(DateTime::Kind::Local)
                                << "2024-05-01T15:00:00.25Z";
        QTest::newRow("no zone") << "2024-05-01T12:00:00" << int(DateTime::Kind::Unspecified)
                                 << "2024-05-01T03:00:00Z";
    }
    void readsDatesByTheirZone() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, utc);
        // A payload with one member is enough, since what is left out does not make reading fail.
        const auto data = BackupJsonContext::DeserializeBackupData(
            QStringLiteral(R"({"accounts": [{"createdAt": "%1"}]})").arg(text));
        const DateTime createdAt = data->Accounts->at(0).CreatedAt;
        QCOMPARE(int(createdAt.GetKind()), kind);
        QCOMPARE(Json::FormatDate(createdAt.ToUniversalTime()), utc);
    }

    // What a reader of the format takes, besides the exact form the writer makes.
    void readsWhatTheFormatAllows() {
        const auto data = BackupJsonContext::DeserializeBackupData(QStringLiteral(R"({
            "accounts": [{"Name": "wrong case", "name": "first", "name": "last", "extra": [1, {}],
                          "digits": -0, "type": null}],
            "unknown": {"nested": [true]},
            "settings": {"Theme": "Dark", "theme": "light", "Theme": "Light"},
            "categories": null
        })"));
        QVERIFY(data);
        const BackupAccount& a = data->Accounts->at(0);
        // Names are matched by case, so "Name" is skipped as unknown, and of two equal names the
        // last one counts.
        QCOMPARE(a.Name, QStringLiteral("last"));
        QCOMPARE(a.Digits, 0);
        QVERIFY(a.Type.isNull());
        // Members that are missing keep their defaults, whereas the type, given as null, lost its
        // own.
        QCOMPARE(a.Period, 30);
        QCOMPARE(a.Issuer, QStringLiteral(""));
        QVERIFY(a.Id.isNull());
        QVERIFY(!data->Categories);
        QVERIFY(data->OperationLogs && data->OperationLogs->empty());
        // A repeated key takes the new value but keeps its first place. Keys differing in case are
        // separate settings, so two entries remain of the three.
        const QList<BackupSettings::Entry> settings = {{"Theme", "Light"}, {"theme", "light"}};
        QCOMPARE(data->Settings->Entries(), settings);

        // The text null is valid JSON and gives no object, instead of an error. Callers must check
        // for that before using the result.
        QVERIFY(!BackupJsonContext::DeserializeBackupData(QStringLiteral(" null ")));
        QVERIFY(!BackupJsonContext::DeserializeBackupFile(QStringLiteral("null")));
        const auto file = BackupJsonContext::DeserializeBackupFile(
            QStringLiteral(R"({"metadata": null, "signature": "s", "appVersion": null})"));
        // The version is missing and keeps its default, while appVersion was given as null and
        // becomes null.
        QCOMPARE(file->Version, QStringLiteral("1.0"));
        QVERIFY(!file->Metadata);
        QVERIFY(file->AppVersion.isNull());
        QCOMPARE(file->EncryptedData, QStringLiteral(""));
        QCOMPARE(file->Signature, QStringLiteral("s"));
    }

    // A restore tells a list the payload leaves out from an empty one.
    void payloadListsLeftOutAreNull() {
        // BackupData{} starts with empty lists, so the reader has to mark the missing ones itself.
        // Operation logs are the exception: left out, they come back as an empty list.
        const auto data = BackupJsonContext::DeserializeBackupData(QStringLiteral("{}"));
        QVERIFY(data);
        QVERIFY(!data->Accounts);
        QVERIFY(!data->Categories);
        QVERIFY(!data->Settings);
        QVERIFY(data->OperationLogs && data->OperationLogs->empty());
    }

    // Each row breaks one rule, so a row that starts to pass names the rule that was loosened.
    // Numbers must be plain integers as written, which is why 6.0 and 6e0 fail although their
    // value is whole. 2147483648 is one more than a 32-bit integer holds.
    void rejectsWhatTheFormatDoesNot_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("not JSON") << "backup";
        QTest::newRow("a list") << "[]";
        QTest::newRow("comment") << R"({"accounts": [] /* none */})";
        QTest::newRow("trailing comma") << R"({"accounts": [],})";
        QTest::newRow("number in quotes") << R"({"accounts": [{"digits": "6"}]})";
        QTest::newRow("fraction") << R"({"accounts": [{"digits": 6.0}]})";
        QTest::newRow("exponent") << R"({"accounts": [{"digits": 6e0}]})";
        QTest::newRow("beyond 32 bits") << R"({"accounts": [{"sortOrder": 2147483648}]})";
        // QUuid itself reads the form with braces, so the reader has to insist on the plain form.
        QTest::newRow("braced GUID")
            << R"({"accounts": [{"id": "{0f8fad5b-d9cb-469f-a165-70867728950e}"}]})";
        QTest::newRow("GUID without hyphens")
            << R"({"accounts": [{"id": "0f8fad5bd9cb469fa16570867728950e"}]})";
        // Null is accepted for texts and for whole lists, but not for an id, nor for an element of
        // a list as in the row further down.
        QTest::newRow("null GUID") << R"({"categories": [{"id": null}]})";
        QTest::newRow("number as boolean") << R"({"accounts": [{"isFavorite": 1}]})";
        QTest::newRow("no date") << R"({"operationLogs": [{"timestamp": "yesterday"}]})";
        QTest::newRow("null in a list") << R"({"accounts": [null]})";
        QTest::newRow("list as a map") << R"({"settings": []})";
        QTest::newRow("map as a list") << R"({"accounts": {}})";
        QTest::newRow("number as a setting") << R"({"settings": {"RefreshPeriod": 30}})";
    }
    void rejectsWhatTheFormatDoesNot() {
        QFETCH(QString, json);
        // The type matters: an exception of another kind fails the test, so callers can rely on
        // JsonError for bad content.
        QVERIFY_THROWS_EXCEPTION(JsonError, BackupJsonContext::DeserializeBackupData(json));
    }

    void envelopeRejectsBadMembers_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("metadata as a list") << R"({"metadata": []})";
        QTest::newRow("count in quotes") << R"({"metadata": {"accountCount": "1"}})";
        QTest::newRow("number as text") << R"({"signature": 1})";
        QTest::newRow("time without date") << R"({"timestamp": "12:00"})";
    }
    void envelopeRejectsBadMembers() {
        QFETCH(QString, json);
        // One bad member refuses the whole envelope, even though the others could keep their
        // defaults.
        QVERIFY_THROWS_EXCEPTION(JsonError, BackupJsonContext::DeserializeBackupFile(json));
    }

    void decodesStrictUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // null: refused
        QTest::newRow("plain") << QByteArray("{}") << "{}";
        // The mark is dropped and does not stay as a first character, which the JSON parser would
        // then meet.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}") << "{}";
        QTest::newRow("letters") << QByteArray("\xC3\xA9\xF0\x9F\x98\x80") << "é😀";
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << QString();
        QTest::newRow("cut off") << QByteArray("a\xC3") << QString();
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString();
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString();
        // In UTF-8 the byte E9 opens a sequence of three, and nothing follows it here. Text in an
        // older encoding is refused this way instead of being read with replacement characters.
        QTest::newRow("Latin-1") << QByteArray("caf\xE9") << QString();
    }
    void decodesStrictUtf8() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        if (text.isNull())
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, BackupJsonContext::DecodeUtf8(bytes));
        else
            QCOMPARE(BackupJsonContext::DecodeUtf8(bytes), text);
    }

    void readsFilesUpToTheirLimit() {
        QTemporaryDir dir;
        QFile small(dir.filePath(QStringLiteral("small")));
        QVERIFY(small.open(QIODevice::WriteOnly));
        // The mark must be gone when reading through the file function too, not just in
        // DecodeUtf8.
        small.write("\xEF\xBB\xBFnull");
        // Closing writes out the buffered bytes; until then the reader could find the file empty.
        small.close();
        QCOMPARE(BackupJsonContext::ReadFileText(small.fileName()), QStringLiteral("null"));

        // Refused from its size, before anything is read (the file is sparse).
        QFile large(dir.filePath(QStringLiteral("large")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused.
        QVERIFY(large.resize(BackupJsonContext::MaxFileBytes + 1));
        large.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 BackupJsonContext::ReadFileText(large.fileName()));
        // A missing file gives the same kind of exception as one that is too large, so callers
        // need one handler for both.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 BackupJsonContext::ReadFileText(dir.filePath("missing")));
    }

    // A pipe chosen as the backup is refused at once instead of waiting for a writer for good.
    void pipeIsRefusedNotWaitedOn() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Runs on another thread, because opening a pipe for reading normally blocks until a
        // writer comes and would hang the whole test. The path is captured by value for that
        // thread.
        QFuture<bool> refused = QtConcurrent::run([path] {
            try {
                BackupJsonContext::ReadFileText(path);
                return false;
            } catch (const std::runtime_error&) {
                return true;
            }
        });
        const bool answered = QTest::qWaitFor([&] { return refused.isFinished(); }, 5000);
        // This comes before the check, since a failing QVERIFY2 returns at once and would leave
        // the worker thread blocked. O_NONBLOCK keeps this thread from blocking in turn: if no
        // reader is there, the open fails and there is nothing to close.
        if (!answered) {
            // A writer that comes and goes lets the blocked read end.
            const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        QVERIFY2(answered, "the read waits for a writer");
        // The future is finished by now, so this does not wait. False would mean that the pipe was
        // read as if it were a file.
        QVERIFY(refused.result());
    }
};

QTEST_GUILESS_MAIN(BackupJsonTest)
#include "tst_backupjson.moc"
