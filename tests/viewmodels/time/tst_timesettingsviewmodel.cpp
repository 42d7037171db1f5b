/*
 * Exercises the time settings view model: loading and storing the clock source and NTP servers,
 * adding own servers, and testing a connection. The settings go through a real repository over a
 * database made anew for each test, while a fake provider answers the NTP queries, except in one
 * test that uses a UDP server on loopback. A connection test ends later, so the tests keep the
 * event loop running until IsTesting turns false. The last tests switch the language and check
 * that texts change while servers, selection and stored values stay.
 */
#include "data/DatabaseContext.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/IMessageService.h"
#include "services/NtpTimeProvider.h"
#include "support/TempDataHome.h"
#include "viewmodels/UiText.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"
#include "viewmodels/time/TimeSettingsViewModel.h"

#include <QAbstractItemModelTester>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

using TestStatus = TimeSettingsViewModel::TestStatus;

namespace {

// 2024-01-01T00:00:00.5Z: NTP seconds 3,913,056,000 and fraction 2^31.
const DateTime NewYear2024 =
    DateTime::TryParse(QStringLiteral("2024-01-01T00:00:00.5Z"))->ToUniversalTime();

// An NTP server in memory: answers as told, records what it was asked, and can hold its
// answers back until released.
class FakeNtpTimeProvider : public INtpTimeProvider {
public:
    // Runs on the query's thread with the server asked; set it before a test starts.
    std::function<std::optional<DateTime>(const QString&)> Answer = [](const QString&) {
        // Without an answer set by the test, every query ends with no time, which the page reports
        // as a failed test.
        return std::nullopt;
    };

    // The query runs on another thread than the test, so the recorded lists and the hold flag are
    // touched only under the mutex.
    std::optional<DateTime> GetNetworkTimeAsync(const QString& server, int timeoutMs) override {
        std::unique_lock lock(_mutex);
        // The request is recorded before the wait, so a test can see that a held query has
        // arrived.
        _servers.append(server);
        _timeouts.append(timeoutMs);
        // The predicate is checked before sleeping too, so a release that came earlier is not
        // missed. The timeout is recorded but not obeyed: a held query outlasts it, and the page
        // has to apply the limit itself.
        _released.wait(lock, [this] { return !_held; });
        // The answer runs without the lock, so the lists stay readable from the test's thread
        // meanwhile.
        lock.unlock();
        return Answer(server);
    }
    // Gives no offset at all, so an offset seen in an outcome must have been worked out from the
    // network time.
    std::optional<int64_t> GetTimeOffsetAsync(const QString&, int) override { return {}; }

    // Call it before the connection test starts; a query that has already passed the wait is not
    // held any more.
    void Hold() {
        const std::lock_guard lock(_mutex);
        _held = true;
    }
    void Release() {
        {
            const std::lock_guard lock(_mutex);
            _held = false;
        }
        // Wakes all waiters, since two queries can be held at once when a newer test replaces an
        // older one.
        _released.notify_all();
    }
    QStringList Servers() {
        const std::lock_guard lock(_mutex);
        // Returns a copy taken under the lock, which the caller can read while further queries are
        // being recorded.
        return _servers;
    }
    QList<int> Timeouts() {
        const std::lock_guard lock(_mutex);
        return _timeouts;
    }

private:
    std::mutex _mutex;
    std::condition_variable _released;
    bool _held = false;
    QStringList _servers;
    QList<int> _timeouts;
};

// A one-answer SNTP server on 127.0.0.1, served by the test's own event loop.
class SntpResponder {
public:
    SntpResponder() {
        // Port 0 lets the system pick a free port, which Port() then reports to the provider's
        // constructor.
        _socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&_socket, &QUdpSocket::readyRead, [this] { Answer(); });
    }
    quint16 Port() const { return _socket.localPort(); }

private:
    // Runs from the test's event loop, so a reply goes out only while the test is waiting there.
    void Answer() {
        QHostAddress client;
        quint16 clientPort = 0;
        QByteArray request(int(_socket.pendingDatagramSize()), '\0');
        _socket.readDatagram(request.data(), request.size(), &client, &clientPort);
        // An NTP packet has at least 48 bytes; anything shorter gets no reply.
        if (request.size() < 48)
            return;
        QByteArray reply(48, '\0');
        reply[0] = 0x24; // leap 0, version 4, server
        reply[1] = 2;    // stratum
        // Copies the client's transmit timestamp, bytes 40 to 47, into the originate field at
        // bytes 24 to 31, by which an NTP client can match the reply to its request.
        reply.replace(24, 8, request.mid(40, 8));
        // Whole seconds since 1900 and the fraction in units of 2^-32, so 0x80000000 is half a
        // second: the same moment as NewYear2024.
        const quint32 transmit[2] = {3'913'056'000u, 0x8000'0000u};
        // Writes both words with the high byte first: word 0 with shift 24 lands in byte 40, word
        // 1 with shift 0 in byte 47.
        for (int word = 0; word < 2; ++word)
            for (int i = 0; i < 4; ++i)
                reply[40 + 4 * word + i] = static_cast<char>(transmit[word] >> (24 - 8 * i));
        _socket.writeDatagram(reply, client, clientPort);
    }

    QUdpSocket _socket;
};

QString Text(const char* key) {
    return UiText::Get(QLatin1String(key));
}

} // namespace

class TimeSettingsViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    // Each of these builds on the one above it, so init makes them in this order and cleanup drops
    // them in reverse.
    std::unique_ptr<DatabaseContext> _database;
    std::unique_ptr<SettingsRepository> _settings;
    MessageService _messages;
    std::unique_ptr<FakeNtpTimeProvider> _ntp;

    // The view model works on the fixture's repository and provider, so each test lets it go
    // before cleanup resets them. The time limit is a parameter because a test of late answers
    // needs a short one.
    std::unique_ptr<TimeSettingsViewModel> Make(int testTimeoutMs = 5000) {
        return std::make_unique<TimeSettingsViewModel>(*_settings, *_ntp, _messages, nullptr,
                                                       testTimeoutMs);
    }

    // The three settings of the page; null where nothing is stored.
    QStringList Stored() const {
        return {_settings->GetValueAsync(SettingKeys::TimeSource.Key),
                _settings->GetValueAsync(SettingKeys::NtpServer.Key),
                _settings->GetValueAsync(SettingKeys::CustomNtpServers.Key)};
    }
    static void Store(SettingsRepository& settings, const QString& key, const QString& value) {
        // A null value leaves the key out of the store, while an empty one is written; the load
        // table needs both cases.
        if (!value.isNull())
            settings.SetValueAsync(key, value);
    }

    static QStringList Names(const TimeSettingsViewModel& vm) {
        QStringList names;
        for (const NtpServerOption* option : vm.NtpServers()->Options())
            names.append(option->Name());
        return names;
    }
    static NtpServerOption* Entry(const TimeSettingsViewModel& vm, int row) {
        return vm.NtpServers()->Options().at(row);
    }
    static NtpServerOption* CustomEntry(const TimeSettingsViewModel& vm) {
        // The custom entry stays last however many own servers are inserted, so it is found from
        // the end: row 5 at first, row 6 after one own server.
        return vm.NtpServers()->Options().last();
    }

    // Tests the server typed in the custom box and waits for the outcome.
    static void TestTyped(TimeSettingsViewModel& vm, const QString& server) {
        // Selecting and typing come before the test, because a change of the tested address clears
        // an outcome. The wait runs the event loop, which also serves the loopback responder.
        vm.SetSelectedNtpServer(CustomEntry(vm));
        vm.SetCustomNtpServer(server);
        vm.TestNtpConnectionAsync();
        QTRY_VERIFY_WITH_TIMEOUT(!vm.IsTesting(), 10000);
    }

private slots:
    void init() {
        // The temporary home is made before the database, which is given no path here, and the
        // tables must exist before the repository is used.
        _home = std::make_unique<TempDataHome>();
        _database = std::make_unique<DatabaseContext>();
        _database->InitializeAsync();
        _settings = std::make_unique<SettingsRepository>(*_database);
        _ntp = std::make_unique<FakeNtpTimeProvider>();
    }
    void cleanup() {
        _ntp.reset();
        // The default locale belongs to the whole process, and the offset tests change it. Putting
        // it back keeps number formats equal for the tests that follow.
        QLocale::setDefault(QLocale::c());
        _settings.reset();
        _database.reset();
        _home.reset();
    }

    void startsWithTheBuiltInServersAndReadsNothing() {
        const auto vm = Make();
        QVERIFY(vm->UseSystemTime());
        QVERIFY(!vm->UseNtpTime());
        // Nothing is selected until LoadSettingsAsync runs; construction neither reads the stored
        // choice nor writes a default.
        QCOMPARE(vm->SelectedNtpServer(), nullptr);
        QCOMPARE(vm->SelectedNtpServerIndex(), -1);
        QCOMPARE(vm->TestResult(), QString(""));
        // No dictionary: the built-in names.
        QCOMPARE(Names(*vm),
                 (QStringList{"Windows Time (Recommended)", "Aliyun NTP", "Tencent Cloud NTP",
                              "Google NTP", "Cloudflare NTP", "Custom Server"}));
        // Rows 0 to 4 are the built-in servers, each with an address; the tests below rely on
        // these row numbers.
        for (int row = 0; row < 5; ++row) {
            QVERIFY(!Entry(*vm, row)->Address().isEmpty());
            QVERIFY(!Entry(*vm, row)->IsCustom());
        }
        QVERIFY(CustomEntry(*vm)->IsCustom());
        QCOMPARE(CustomEntry(*vm)->Address(), QString(""));
        QCOMPARE(Stored(), (QStringList{QString(), QString(), QString()}));
    }

    void load_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<bool>("useNtp");
        QTest::addColumn<QString>("selectedName");
        QTest::addColumn<QString>("customBox");
        QTest::addColumn<QStringList>("ownServers");
        QTest::addColumn<QStringList>("storedAfter");
        const QString windows = QStringLiteral("time.windows.com");
        // Only the server is filled in by loading. The missing source stays missing, though the
        // page then shows the system clock.
        QTest::newRow("fresh install: system clock, first entry stored")
            << QString() << QString() << QString() << false << "Windows Time (Recommended)"
            << "" << QStringList{} << QStringList{QString(), windows, QString()};
        QTest::newRow("NTP chosen")
            << "Ntp"
            << "ntp.aliyun.com" << QString() << true << "Aliyun NTP"
            << "" << QStringList{} << QStringList{"Ntp", "ntp.aliyun.com", QString()};
        // Only the exact text Ntp turns NTP on, and loading does not rewrite the source it did not
        // recognise.
        QTest::newRow("other letter case is the system clock, left as stored")
            << "ntp" << windows << QString() << false << "Windows Time (Recommended)"
            << "" << QStringList{} << QStringList{"ntp", windows, QString()};
        QTest::newRow("empty server is the first entry")
            << "System"
            << "" << QString() << false << "Windows Time (Recommended)"
            << "" << QStringList{} << QStringList{"System", windows, QString()};
        // An address that matches no listed entry is not lost: it moves into the custom box and
        // stays stored.
        QTest::newRow("unknown server selects the custom entry with its text")
            << "Ntp"
            << "ntp.example.org" << QString() << true << "Custom Server"
            << "ntp.example.org" << QStringList{}
            << QStringList{"Ntp", "ntp.example.org", QString()};
        // Splitting a;;b; at the semicolons gives a, nothing, b, nothing, and the two empty pieces
        // make no entry. The stored text itself is not tidied.
        QTest::newRow("own servers: empty pieces dropped, stored order")
            << QString() << windows << "a;;b;" << false << "Windows Time (Recommended)"
            << "" << QStringList{"Custom: a", "Custom: b"}
            << QStringList{QString(), windows, "a;;b;"};
        // time.google.com is already a built-in entry and the second a is already listed, so three
        // pieces give a single own entry.
        QTest::newRow("a piece stored twice and a public address give no entry")
            << QString() << windows << "a;time.google.com;a" << false
            << "Windows Time (Recommended)"
            << "" << QStringList{"Custom: a"}
            << QStringList{QString(), windows, "a;time.google.com;a"};
        // The space makes the first piece a different address from a. Its name shows two spaces,
        // one from the prefix and one from the piece.
        QTest::newRow("pieces are not trimmed")
            << QString() << windows << " a;a" << false << "Windows Time (Recommended)"
            << "" << QStringList{"Custom:  a", "Custom: a"}
            << QStringList{QString(), windows, " a;a"};
        // On the first load the own servers come after the selection.
        QTest::newRow("stored own server shows in the custom box first")
            << "Ntp"
            << "b"
            << "a;b" << true << "Custom Server"
            << "b" << QStringList{"Custom: a", "Custom: b"} << QStringList{"Ntp", "b", "a;b"};
    }
    void load() {
        QFETCH(QString, source);
        QFETCH(QString, server);
        QFETCH(QString, custom);
        Store(*_settings, SettingKeys::TimeSource.Key, source);
        Store(*_settings, SettingKeys::NtpServer.Key, server);
        Store(*_settings, SettingKeys::CustomNtpServers.Key, custom);
        const auto vm = Make();
        // Watches the model during the load and turns inconsistent row signals or counts into
        // failures of this test.
        QAbstractItemModelTester tester(vm->NtpServers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        vm->LoadSettingsAsync();
        QTEST(vm->UseNtpTime(), "useNtp");
        QCOMPARE(vm->UseSystemTime(), !vm->UseNtpTime());
        QVERIFY(vm->SelectedNtpServer());
        QTEST(vm->SelectedNtpServer()->Name(), "selectedName");
        QCOMPARE(vm->SelectedNtpServerIndex(), vm->NtpServers()->IndexOf(vm->SelectedNtpServer()));
        QTEST(vm->CustomNtpServer(), "customBox");
        const QStringList names = Names(*vm);
        // Cuts off the five built-in names in front and the custom entry at the end: of 8 names,
        // mid(5, 2) leaves rows 5 and 6.
        QTEST(names.mid(5, names.size() - 6), "ownServers");
        QCOMPARE(names.last(), QStringLiteral("Custom Server"));
        QTEST(Stored(), "storedAfter");
    }

    void secondLoadSelectsTheOwnServerItself() {
        Store(*_settings, SettingKeys::NtpServer.Key, QStringLiteral("b"));
        Store(*_settings, SettingKeys::CustomNtpServers.Key, QStringLiteral("a;b"));
        const auto vm = Make();
        vm->LoadSettingsAsync();
        // During the first load b is not yet in the list when the selection is made, so the custom
        // entry takes it and ends up on row 7.
        QCOMPARE(vm->SelectedNtpServer(), CustomEntry(*vm));
        QSignalSpy indexChanges(vm.get(), &TimeSettingsViewModel::SelectedNtpServerIndexChanged);
        vm->LoadSettingsAsync();
        // Now b is listed and is found as an entry of its own, on row 6. The index must be
        // announced, or a bound list would keep showing row 7.
        QCOMPARE(vm->SelectedNtpServer()->Address(), QStringLiteral("b"));
        QVERIFY(!vm->SelectedNtpServer()->IsCustom());
        QVERIFY(!indexChanges.isEmpty());
        // Five built-in, two own and one custom entry: loading again adds no duplicates.
        QCOMPARE(vm->NtpServers()->Count(), 8);
    }

    void timeSourceSwitchesStayOpposite() {
        const auto vm = Make();
        QSignalSpy systemChanges(vm.get(), &TimeSettingsViewModel::UseSystemTimeChanged);
        vm->SetUseNtpTime(true);
        QVERIFY(!vm->UseSystemTime());
        // Setting one switch also moves its opposite, announced exactly once.
        QCOMPARE(systemChanges.count(), 1);
        QCOMPARE(Stored().at(0), QStringLiteral("Ntp"));

        // Turning a switch off does nothing more.
        vm->SetUseNtpTime(false);
        QVERIFY(!vm->UseSystemTime());
        QCOMPARE(Stored().at(0), QStringLiteral("Ntp"));

        vm->SetUseSystemTime(true);
        QCOMPARE(Stored().at(0), QStringLiteral("System"));
        // Two switches in a row must leave the later one in the store, not the earlier write.
        vm->SetUseNtpTime(true);
        vm->SetUseSystemTime(true);
        QVERIFY(!vm->UseNtpTime());
        QCOMPARE(Stored().at(0), QStringLiteral("System"));
    }

    void selectionStoresItsAddress() {
        const auto vm = Make();
        vm->SetSelectedNtpServerIndex(3);
        QCOMPARE(vm->SelectedNtpServer(), Entry(*vm, 3));
        QCOMPARE(Stored().at(1), QStringLiteral("time.google.com"));

        // Typing saves nothing; the custom entry with an empty box stores nothing either.
        vm->SetCustomNtpServer(QStringLiteral("typed.example"));
        // The built-in server is still the selected one, so text in the box has no effect on the
        // stored address.
        QCOMPARE(Stored().at(1), QStringLiteral("time.google.com"));
        vm->SetCustomNtpServer(QStringLiteral(""));
        // The custom entry has no address while its box is empty, and storing that would wipe the
        // last usable server.
        vm->SetSelectedNtpServer(CustomEntry(*vm));
        QCOMPARE(Stored().at(1), QStringLiteral("time.google.com"));
        // Leaves the custom entry and comes back with text in the box, so the write checked next
        // comes from the selection, not from typing.
        vm->SetSelectedNtpServerIndex(0);
        vm->SetCustomNtpServer(QStringLiteral("typed.example"));
        vm->SetSelectedNtpServerIndex(5);
        QCOMPARE(Stored().at(1), QStringLiteral("typed.example"));

        // An index outside the list clears the selection but keeps the stored address.
        vm->SetSelectedNtpServerIndex(99);
        QCOMPARE(vm->SelectedNtpServer(), nullptr);
        QCOMPARE(Stored().at(1), QStringLiteral("typed.example"));
    }

    void addCustomServer_data() {
        QTest::addColumn<QString>("storedBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("first own server")
            << QString() << "ntp.example.org" << true << "ntp.example.org";
        // The stored list is rebuilt when a server is added: a and b survive, the empty pieces go,
        // and c is joined at the end.
        QTest::newRow("joined without empty pieces") << "a;;b;"
                                                     << "c" << true << "a;b;c";
        // The settings are not loaded first, so the list does not know c yet. It gets an entry,
        // while the stored list stays a single c.
        QTest::newRow("stored already, not yet listed") << "c"
                                                        << "c" << true << "c";
        // An address with spaces is another address than x, so it is added with its spaces and not
        // taken for a duplicate.
        QTest::newRow("leading and trailing space kept") << "x"
                                                         << " x " << true << "x; x ";
        // The longest accepted length; the row with 254 characters checks the first refused one.
        QTest::newRow("exactly 253 characters")
            << QString() << QString(253, u'a') << true << QString(253, u'a');
        QTest::newRow("blank") << QString() << "   " << false << QString();
        QTest::newRow("empty") << QString() << "" << false << QString();
        QTest::newRow("over 253 characters")
            << QString() << QString(254, u'a') << false << QString();
        QTest::newRow("a public server") << QString() << "time.google.com" << false << QString();
    }
    void addCustomServer() {
        QFETCH(QString, storedBefore);
        QFETCH(QString, typed);
        QFETCH(bool, added);
        Store(*_settings, SettingKeys::CustomNtpServers.Key, storedBefore);
        const auto vm = Make();
        QAbstractItemModelTester tester(vm->NtpServers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm->SetSelectedNtpServer(CustomEntry(*vm));
        vm->SetCustomNtpServer(typed);

        // The effects are checked right after the call, without waiting: the store, the list and
        // the selection are done when it returns.
        vm->AddCustomServerAsync();
        QTEST(_settings->GetValueAsync(SettingKeys::CustomNtpServers.Key), "storedAfter");
        if (added) {
            // One more than the first six, even where the store held a and b before: adding lists
            // just the typed server, not the other stored ones.
            QCOMPARE(vm->NtpServers()->Count(), 7);
            NtpServerOption* entry = Entry(*vm, 5);
            QCOMPARE(entry->Address(), typed);
            QCOMPARE(entry->Name(), QStringLiteral("Custom: ") + typed);
            QVERIFY(!entry->IsCustom());
            // The new entry takes over the selection, which empties the box and also stores the
            // typed address as the chosen server.
            QCOMPARE(vm->SelectedNtpServer(), entry);
            QCOMPARE(vm->CustomNtpServer(), QString(""));
            QCOMPARE(Stored().at(1), typed);
        } else {
            QCOMPARE(vm->NtpServers()->Count(), 6);
            QCOMPARE(vm->SelectedNtpServer(), CustomEntry(*vm));
            // A refusal changes nothing, and the typed text stays in the box so that it can be
            // corrected.
            QCOMPARE(vm->CustomNtpServer(), typed);
        }
    }

    void addingTheSameServerTwiceAddsItOnce() {
        const auto vm = Make();
        vm->SetCustomNtpServer(QStringLiteral("a"));
        vm->AddCustomServerAsync();
        vm->SetSelectedNtpServer(CustomEntry(*vm));
        // The first a sits on row 5 now and has pushed the custom entry to row 6.
        QCOMPARE(vm->SelectedNtpServerIndex(), 6);
        vm->SetCustomNtpServer(QStringLiteral("a"));
        vm->AddCustomServerAsync();
        QCOMPARE(vm->NtpServers()->Count(), 7);
        // The second attempt counts as a refusal, so the box is not emptied and the stored list
        // keeps one a.
        QCOMPARE(vm->CustomNtpServer(), QStringLiteral("a"));
        QCOMPARE(_settings->GetValueAsync(SettingKeys::CustomNtpServers.Key), QStringLiteral("a"));
    }

    void failingStoreIsShownNotThrown() {
        // Settings over a database that was never created: every read fails.
        TempDataHome elsewhere;
        // InitializeAsync is not called on this one, which is what makes the repository over it
        // fail.
        DatabaseContext missing;
        SettingsRepository broken(missing);
        TimeSettingsViewModel vm(broken, *_ntp, _messages);
        QList<MessageEventArgs> shown;
        connect(&_messages, &IMessageService::MessageRequested,
                [&](const MessageEventArgs& e) { shown << e; });
        vm.SetCustomNtpServer(QStringLiteral("ntp.example.org"));
        // Every failure leaves a line in the log.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Adding an NTP server failed")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Storing the time source failed")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Storing the NTP server failed")));
        vm.AddCustomServerAsync();
        // Adding is an explicit request by the user, so its failure is reported as one error
        // message instead of an exception.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).Type, MessageType::Error);
        // Choosing goes on without a word: those writes are not awaited.
        vm.SetUseNtpTime(true);
        vm.SetSelectedNtpServerIndex(1);
        QCOMPARE(shown.size(), 1);
    }

    void testOutcome_data() {
        QTest::addColumn<int>("selectedRow"); // -1 none, 5 the custom entry
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // "none", "time", "throw"
        QTest::addColumn<bool>("queried");
        QTest::addColumn<QString>("result");
        const QString failed =
            QStringLiteral("Test failed. Please check the server address or network connection.");
        // Only the start of the text: the offset behind it depends on when the test runs, so the
        // outcome is compared by its beginning.
        const QString success = QStringLiteral("Connection successful!\nNetwork time: 2024-01-01 "
                                               "00:00:00 UTC\nTime offset: ");
        // The fake would answer with a time here. That the result is a prompt to select shows that
        // no query was made.
        QTest::newRow("nothing selected") << -1 << ""
                                          << "time" << false << "Please select an NTP server";
        QTest::newRow("custom entry, empty box")
            << 5 << ""
            << "time" << false << "Please enter NTP server address";
        QTest::newRow("custom entry, blank box")
            << 5 << " \t "
            << "time" << false << "Please enter NTP server address";
        // A name of 254 characters is treated like an empty box, one character past the limit for
        // adding a server.
        QTest::newRow("custom entry, over-long name")
            << 5 << QString(254, u'a') << "time" << false << "Please enter NTP server address";
        QTest::newRow("public server answers") << 2 << ""
                                               << "time" << true << success;
        QTest::newRow("typed server answers, not added") << 5 << "ntp.example.org"
                                                         << "time" << true << success;
        QTest::newRow("no answer") << 0 << ""
                                   << "none" << true << failed;
        // The text of the exception becomes part of the shown result, unlike the fixed sentence
        // used for a missing answer.
        QTest::newRow("query fails") << 0 << ""
                                     << "throw" << true << "Test failed: resolver exploded";
    }
    void testOutcome() {
        QFETCH(int, selectedRow);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(bool, queried);
        QFETCH(QString, result);
        if (answer == u"time")
            _ntp->Answer = [](const QString&) { return NewYear2024; };
        else if (answer == u"throw")
            _ntp->Answer = [](const QString&) -> std::optional<DateTime> {
                // Thrown inside the query and not on the test's own call path; the page has to
                // catch it and turn it into a result.
                throw std::runtime_error("resolver exploded");
            };
        const auto vm = Make();
        vm->SetSelectedNtpServerIndex(selectedRow);
        vm->SetCustomNtpServer(typed);
        // Taken after the selection, which itself writes an address, so the comparison at the end
        // covers just the connection test.
        const QStringList storedBefore = Stored();
        QSignalSpy testing(vm.get(), &TimeSettingsViewModel::IsTestingChanged);

        vm->TestNtpConnectionAsync();
        QTRY_VERIFY(!vm->IsTesting());
        QVERIFY(vm->TestResult().startsWith(result));
        QCOMPARE(_ntp->Servers().size(), queried ? 1 : 0);
        // A real test switches the flag on and off again, two changes; a request refused
        // beforehand never touches it.
        QCOMPARE(testing.count(), queried ? 2 : 0);
        if (queried) {
            QCOMPARE(_ntp->Servers().first(),
                     selectedRow == 5 ? typed : Entry(*vm, selectedRow)->Address());
            // The page passes its own limit on to the provider, here the default of Make.
            QCOMPARE(_ntp->Timeouts().first(), 5000);
        }
        // A test changes no setting.
        QCOMPARE(Stored(), storedBefore);
    }

    void offsetIsServerMinusLocalInTheUsersNumberFormat_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("clockBehindSeconds");
        QTest::addColumn<QString>("pattern");
        // The page reads the clock a little after the fake has computed its answer, so the offset
        // comes out slightly below 1.5. The pattern therefore takes 1.40 to 1.59.
        QTest::newRow("behind, decimal point") << "C" << 1.5 << R"(^1\.[45]\d$)";
        // The same delay makes a negative offset larger in size, for example -2.26, so this
        // pattern reaches down to -2.39.
        QTest::newRow("ahead, decimal point") << "en_US" << -2.25 << R"(^-2\.[23]\d$)";
        QTest::newRow("behind, decimal comma") << "de_DE" << 1.5 << R"(^1,[45]\d$)";
        // An en_US number would normally read 12,345.50; the offset is shown without the group
        // separator.
        QTest::newRow("large offset, no group separator")
            << "en_US" << 12345.5 << R"(^1234[45]\.\d\d$)";
    }
    void offsetIsServerMinusLocalInTheUsersNumberFormat() {
        QFETCH(QString, locale);
        QFETCH(double, clockBehindSeconds);
        QFETCH(QString, pattern);
        // Set before the connection test, because the offset is formatted with the default locale
        // when the outcome text is made.
        QLocale::setDefault(QLocale(locale));
        const auto ticks = static_cast<int64_t>(clockBehindSeconds * DateTime::TicksPerSecond);
        _ntp->Answer = [ticks](const QString&) {
            // Reads the clock at the moment of the query, so the time spent setting up the test
            // does not enter the offset.
            return DateTime(DateTime::UtcNow().Ticks() + ticks, DateTime::Kind::Utc);
        };
        const auto vm = Make();
        vm->SetSelectedNtpServerIndex(0);
        vm->TestNtpConnectionAsync();
        QTRY_VERIFY(!vm->IsTesting());
        const QStringList lines = vm->TestResult().split(u'\n');
        QCOMPARE(lines.size(), 3);
        // The last line reads like Time offset: 1.50 seconds. Split at the spaces, field 2,
        // counted from 0, is the number.
        const QString offset = lines[2].section(u' ', 2, 2);
        QVERIFY2(QRegularExpression(pattern).match(offset).hasMatch(), qPrintable(offset));
    }

    void lateAnswerAfterTheLimitIsDropped_data() {
        QTest::addColumn<bool>("lateFailure");
        QTest::newRow("late time") << false;
        QTest::newRow("late failure") << true;
    }
    void lateAnswerAfterTheLimitIsDropped() {
        QFETCH(bool, lateFailure);
        if (lateFailure)
            _ntp->Answer = [](const QString&) -> std::optional<DateTime> {
                throw std::runtime_error("late");
            };
        else
            _ntp->Answer = [](const QString&) { return NewYear2024; };
        // With the query held, only the limit of 200 ms can end this test.
        _ntp->Hold();
        const auto vm = Make(200);
        // Before the page goes, which waits for its query.
        const auto release = qScopeGuard([this] { _ntp->Release(); });
        vm->SetSelectedNtpServerIndex(0);
        const QStringList storedBefore = Stored();

        vm->TestNtpConnectionAsync();
        QVERIFY(vm->IsTesting());
        QCOMPARE(vm->TestResult(), QStringLiteral("Testing connection..."));
        // The provider has not answered yet, so the flag can fall only because the limit has
        // passed.
        QTRY_VERIFY(!vm->IsTesting());
        const QString failed = vm->TestResult();
        QVERIFY(failed.startsWith(QStringLiteral("Test failed. Please check")));
        QCOMPARE(_ntp->Timeouts(), QList<int>{200});

        // The spies are made after the failure is shown, so whatever they count comes from the
        // late answer.
        QSignalSpy results(vm.get(), &TimeSettingsViewModel::TestResultChanged);
        QSignalSpy testing(vm.get(), &TimeSettingsViewModel::IsTestingChanged);
        _ntp->Release();
        // Gives the released query time to finish and the event loop a chance to deliver its
        // answer; without this wait the checks below would prove nothing.
        QTest::qWait(300);
        QCOMPARE(results.count(), 0);
        QCOMPARE(testing.count(), 0);
        QCOMPARE(vm->TestResult(), failed);
        QCOMPARE(Stored(), storedBefore);
    }

    void aNewerTestReplacesAnOlderOne() {
        // The first server never answers; whenever its "no" arrives, it must not count.
        _ntp->Answer = [](const QString& server) -> std::optional<DateTime> {
            if (server == u"time.windows.com")
                return std::nullopt;
            return NewYear2024;
        };
        _ntp->Hold();
        const auto vm = Make();
        const auto release = qScopeGuard([this] { _ntp->Release(); });
        vm->SetSelectedNtpServerIndex(0);
        vm->TestNtpConnectionAsync();
        // Waits until the first query really stands in the provider, so that two queries are held
        // together later on.
        QTRY_COMPARE(_ntp->Servers().size(), 1);
        vm->SetSelectedNtpServerIndex(1);
        // Choosing another server ends the first test: its outcome would not be this server's.
        QVERIFY(!vm->IsTesting());
        QCOMPARE(vm->TestResult(), QString());
        vm->TestNtpConnectionAsync();
        QTRY_COMPARE(_ntp->Servers().size(), 2);
        // Lets both queries go at once, and either may finish first.
        _ntp->Release();
        QTRY_VERIFY(!vm->IsTesting());
        // Leaves time for the older answer to arrive after the newer one; it would then replace
        // the success with a failure text.
        QTest::qWait(100);
        QVERIFY(vm->TestResult().startsWith(QStringLiteral("Connection successful!")));
    }

    // The outcome belongs to the server it tested: choosing another one clears it.
    void choosingAnotherServerClearsTheOutcome_data() {
        QTest::addColumn<int>("testedRow"); // 5 the custom entry
        QTest::addColumn<int>("chosenRow");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("another public server") << 0 << 1 << "" << true;
        QTest::newRow("the custom entry") << 0 << 5 << "" << true;
        // The custom entry stays selected, but its address changes from ntp.example.org to
        // ntp.example.net, so the outcome no longer fits.
        QTest::newRow("another address typed") << 5 << 5 << "ntp.example.net" << true;
        QTest::newRow("the same server again") << 0 << 0 << "" << false;
        // The box plays no part while a built-in server is selected, so typing there leaves the
        // tested address as it was.
        QTest::newRow("typed while a public server is chosen")
            << 0 << 0 << "ntp.example.net" << false;
    }
    void choosingAnotherServerClearsTheOutcome() {
        QFETCH(int, testedRow);
        QFETCH(int, chosenRow);
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        _ntp->Answer = [](const QString&) { return NewYear2024; };
        const auto vm = Make();
        vm->SetSelectedNtpServerIndex(testedRow);
        // The box is filled in every row, since a test of the custom entry with an empty box would
        // end without a query.
        vm->SetCustomNtpServer(QStringLiteral("ntp.example.org"));
        vm->TestNtpConnectionAsync();
        QTRY_VERIFY(!vm->IsTesting());
        const QString outcome = vm->TestResult();
        QVERIFY(outcome.startsWith(QStringLiteral("Connection successful!")));

        vm->SetSelectedNtpServerIndex(chosenRow);
        // With no text in the row, the box is set to what it already holds, which must not count
        // as a change.
        vm->SetCustomNtpServer(typed.isEmpty() ? vm->CustomNtpServer() : typed);
        QCOMPARE(vm->TestResult(), cleared ? QString() : outcome);
    }

    void answerFromAnSntpServerOnLoopback() {
        SntpResponder responder;
        // The real provider, pointed at the responder's port, takes the fake's place: this test
        // covers the packet exchange as well.
        NtpTimeProvider provider(responder.Port());
        TimeSettingsViewModel vm(*_settings, provider, _messages, nullptr, 5000);
        // The page reads the local clock somewhere between this moment and the one taken after the
        // test, which gives the bounds for the offset.
        const int64_t before = DateTime::UtcNow().Ticks();
        TestTyped(vm, QStringLiteral("127.0.0.1"));
        const int64_t after = DateTime::UtcNow().Ticks();

        const QStringList lines = vm.TestResult().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Connection successful!"));
        // The server's half second is cut from the shown time but still counts in the offset.
        QCOMPARE(lines[1], QStringLiteral("Network time: 2024-01-01 00:00:00 UTC"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Time offset: ")));
        QVERIFY(lines[2].endsWith(QStringLiteral(" seconds")));
        bool ok = false;
        const double offset = lines[2].section(u' ', 2, 2).toDouble(&ok);
        QVERIFY(ok);
        const double server = static_cast<double>(NewYear2024.Ticks());
        // Offset is server minus local. With the server at 50 and a local clock between 100 and
        // 103, it must lie from -53 to -50; the 0.01 allows for rounding to two decimals.
        QVERIFY(offset <= (server - static_cast<double>(before)) / DateTime::TicksPerSecond + 0.01);
        QVERIFY(offset >= (server - static_cast<double>(after)) / DateTime::TicksPerSecond - 0.01);
    }

    void languageSwitchKeepsServersSelectionAndOutcome() {
        // The translated texts need an application object; without it the page shows its built-in
        // English names.
        UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        Store(*_settings, SettingKeys::CustomNtpServers.Key, QStringLiteral("a"));
        _ntp->Answer = [](const QString&) { return NewYear2024; };
        const auto vm = Make();
        QAbstractItemModelTester tester(vm->NtpServers(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm->LoadSettingsAsync();
        // With one own server loaded, row 5 is that server and the custom entry is on row 6.
        vm->SetSelectedNtpServerIndex(5);
        QCOMPARE(vm->SelectedNtpServer()->Name(), QStringLiteral("Custom: a"));
        vm->TestNtpConnectionAsync();
        QTRY_VERIFY(!vm->IsTesting());
        // The number is taken from the English text. After the switch the same number must appear,
        // so the outcome is worded anew from kept values, not measured again.
        const QString offset = vm->TestResult().split(u'\n').last().section(u' ', 2, 2);
        const QStringList storedBefore = Stored();
        NtpServerOption* selected = vm->SelectedNtpServer();

        AppAppearance::ApplyLanguage(QStringLiteral("ja-JP"));
        // Made after the language is applied, so the spy records only what OnLanguageChanged
        // announces.
        QSignalSpy rows(vm->NtpServers(), &QAbstractItemModel::dataChanged);
        vm->OnLanguageChanged();
        // The first argument of dataChanged is the top left index. A change starting at row 5 must
        // be among them, or a view would keep the old prefix of the own server.
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [](const QList<QVariant>& change) {
            return change.at(0).toModelIndex().row() == 5;
        }));
        QCOMPARE(vm->NtpServers()->Count(), 7);
        // The same object is still selected: entries are renamed in place, so pointers held by a
        // view stay valid.
        QCOMPARE(vm->SelectedNtpServer(), selected);
        QCOMPARE(selected->Name(), Text("Lang.TimeSettings.NtpServer.CustomPrefix") + ": a");
        QCOMPARE(Entry(*vm, 0)->Name(), Text("Lang.TimeSettings.NtpServer.WindowsTime"));
        QCOMPARE(CustomEntry(*vm)->Name(), Text("Lang.TimeSettings.NtpServer.Custom"));
        QCOMPARE(vm->TestResult(), UiText::Format(Text("Lang.TimeSettings.TestSuccessFormat"),
                                                  {"2024-01-01 00:00:00", offset}));
        // The comparison above would also hold if both sides fell back to the built-in English
        // format; this rules that out.
        QVERIFY(vm->TestResult() != UiText::Format(QStringLiteral("Connection successful!\n"
                                                                  "Network time: {0} UTC\n"
                                                                  "Time offset: {1} seconds"),
                                                   {"2024-01-01 00:00:00", offset}));
        QCOMPARE(Stored(), storedBefore);
    }

    void statusTextsFollowTheLanguage_data() {
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<QString>("key");
        // Three ways to a result without a time: no selection, the custom entry with an empty box,
        // and a query that the fake answers with nothing.
        QTest::newRow("select") << -1 << "Lang.TimeSettings.TestSelectServer";
        QTest::newRow("enter") << 5 << "Lang.TimeSettings.TestEnterServer";
        QTest::newRow("failed") << 0 << "Lang.TimeSettings.TestFailed";
    }
    void statusTextsFollowTheLanguage() {
        QFETCH(int, selectedRow);
        QFETCH(QString, key);
        UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("ko-KR"));
        const auto vm = Make();
        vm->SetSelectedNtpServerIndex(selectedRow);
        vm->TestNtpConnectionAsync();
        QTRY_VERIFY(!vm->IsTesting());
        QCOMPARE(vm->TestResult(), UiText::Get(key));
        AppAppearance::ApplyLanguage(QStringLiteral("fr-FR"));
        // The page keeps which status it shows, not just the words, so the same key is looked up
        // again in the new language.
        vm->OnLanguageChanged();
        QCOMPARE(vm->TestResult(), UiText::Get(key));
    }
};

// Provides an event loop without a GUI, which the waits, timers and the UDP socket need. The moc
// file follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TimeSettingsViewModelTest)
#include "tst_timesettingsviewmodel.moc"
