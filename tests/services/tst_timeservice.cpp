/*
 * Checks how the clock chooses and applies its offset, with real settings storage and a fake
 * provider in place of the network. The usual path is stored settings, then the provider, then a
 * clock that refers to both, started with InitializeAsync. That first measurement runs on the
 * global thread pool, so tests drain the pool before they read the fake's unguarded fields or
 * expect the shifted time. UpdateTimeOffsetAsync, by contrast, has its answer when it returns.
 */
#include "data/DatabaseContext.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/TimeService.h"
#include "support/TempDataHome.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <stdexcept>

namespace {

// Far longer than a test run, so a clock without the offset cannot pass for one with it. The
// leading 10LL keeps the product in 64 bits.
constexpr qint64 TenDays = 10LL * 24 * 3600 * DateTime::TicksPerSecond;

// Answers every offset query with a fixed result; records what it was asked.
class FakeNtpTimeProvider final : public INtpTimeProvider {
public:
    std::optional<DateTime> GetNetworkTimeAsync(const QString&, int) override {
        return std::nullopt;
    }
    std::optional<int64_t> GetTimeOffsetAsync(const QString& ntpServer, int timeoutMs) override {
        // Blocks before anything is recorded, so a held query is not yet counted.
        if (Gate)
            Gate->acquire();
        // Counted before the throw, so a failed query still shows up as asked.
        ++Calls;
        AskedServer = ntpServer;
        AskedTimeoutMs = timeoutMs;
        if (Throws)
            throw std::runtime_error("network down");
        return Offset;
    }

    std::optional<int64_t> Offset = TenDays;
    bool Throws = false;
    QSemaphore* Gate = nullptr;
    int Calls = 0;
    QString AskedServer;
    int AskedTimeoutMs = 0;
};

// True when the clock reads the system time plus exactly `offset`.
bool ReadsSystemTimePlus(const ITimeService& clock, qint64 offset) {
    // Two system readings bracket the clock's own, since time moves on between calls. With before
    // 100, after 105 and offset 50, readings from 150 to 155 pass.
    const qint64 before = DateTime::UtcNow().Ticks();
    const DateTime now = clock.UtcNow();
    const qint64 after = DateTime::UtcNow().Ticks();
    return now.GetKind() == DateTime::Kind::Utc && now.Ticks() >= before + offset &&
           now.Ticks() <= after + offset;
}

void WaitForMeasurement() {
    QThreadPool::globalInstance()->waitForDone();
}

// A database in a temporary data folder holding the given time settings (a null text leaves
// a setting out), preloaded as start-up does.
struct StoredSettings {
    StoredSettings(const QString& source, const QString& server) {
        // The schema must exist before values are stored, and the preload comes last so that it
        // sees them.
        context.InitializeAsync();
        if (!source.isNull())
            settings.SetValueAsync(SettingKeys::TimeSource.Key, source);
        if (!server.isNull())
            settings.SetValueAsync(SettingKeys::NtpServer.Key, server);
        settings.PreloadAsync();
    }

    // Members are built in this order and destroyed in reverse: the folder outlasts the database,
    // and the context outlasts the repository that refers to it.
    TempDataHome home;
    DatabaseContext context;
    SettingsRepository settings{context};
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class TimeServiceTest : public QObject {
    Q_OBJECT

private slots:
    void timeSettings_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("ntp");
        QTest::addColumn<QString>("askedServer");
        // As an input, null leaves the setting out; as the expected server, it matches a provider
        // that was never asked.
        const QString none;
        const QString builtIn = TimeService::DefaultNtpServer;
        QTest::newRow("Ntp, no server") << "Ntp" << none << true << builtIn;
        QTest::newRow("Ntp, empty server") << "Ntp"
                                           << "" << true << builtIn;
        QTest::newRow("Ntp, own server") << "Ntp"
                                         << "time.example.org" << true << "time.example.org";
        QTest::newRow("server kept untrimmed")
            << "Ntp"
            << " time.example.org " << true << " time.example.org ";
        // The source is accepted as an exact name or as its number; the rows below show other
        // spellings falling back to system time.
        QTest::newRow("number 1") << "1" << none << true << builtIn;
        QTest::newRow("System") << "System"
                                << "time.example.org" << false << none;
        QTest::newRow("number 0") << "0" << none << false << none;
        QTest::newRow("lower case ntp") << "ntp" << none << false << none;
        QTest::newRow("upper case NTP") << "NTP" << none << false << none;
        QTest::newRow("blank around Ntp") << " Ntp" << none << false << none;
        QTest::newRow("unknown number") << "2" << none << false << none;
        QTest::newRow("empty source") << "" << none << false << none;
        QTest::newRow("no source") << none << "time.example.org" << false << none;
    }
    void timeSettings() {
        QFETCH(QString, source);
        QFETCH(QString, server);
        QFETCH(bool, ntp);
        QFETCH(QString, askedServer);
        StoredSettings stored(source, server);
        FakeNtpTimeProvider provider;
        TimeService clock(stored.settings, provider);

        clock.InitializeAsync();
        WaitForMeasurement();

        QCOMPARE(provider.Calls, ntp ? 1 : 0);
        QCOMPARE(provider.AskedServer, askedServer);
        // Without a query the recorded timeout stays 0, so it is compared only for NTP rows.
        if (ntp)
            QCOMPARE(provider.AskedTimeoutMs, 3000);
        QVERIFY(ReadsSystemTimePlus(clock, ntp ? TenDays : 0));
        // The offset is measured once per run; later updates follow the chosen source only.
        clock.UpdateTimeOffsetAsync();
        // Read without draining the pool: the count has already gone from 1 to 2 for NTP.
        QCOMPARE(provider.Calls, ntp ? 2 : 0);
    }

    void initializeDoesNotWaitForTheServer() {
        StoredSettings stored(QStringLiteral("Ntp"), QString());
        // Starts with no permits, so the query blocks until the release below.
        QSemaphore gate;
        FakeNtpTimeProvider provider;
        provider.Gate = &gate;
        TimeService clock(stored.settings, provider);

        clock.InitializeAsync(); // would hang here if the query were awaited
        QVERIFY(ReadsSystemTimePlus(clock, 0));
        // Must come before the wait, which would otherwise never end.
        gate.release();
        WaitForMeasurement();
        QVERIFY(ReadsSystemTimePlus(clock, TenDays));
    }

    void failedMeasurementKeepsSystemTime_data() {
        QTest::addColumn<bool>("throws");
        QTest::newRow("no answer") << false;
        QTest::newRow("error in the query") << true;
    }
    void failedMeasurementKeepsSystemTime() {
        QFETCH(bool, throws);
        StoredSettings stored(QStringLiteral("Ntp"), QString());
        FakeNtpTimeProvider provider;
        provider.Offset = std::nullopt;
        provider.Throws = throws;
        TimeService clock(stored.settings, provider);

        clock.InitializeAsync();
        WaitForMeasurement();
        // Shows that the query really ran, so the zero offset below comes from its failure and not
        // from a skipped measurement.
        QCOMPARE(provider.Calls, 1);
        QVERIFY(ReadsSystemTimePlus(clock, 0));
    }

    void failedLaterMeasurementKeepsOffset() {
        StoredSettings stored(QStringLiteral("Ntp"), QString());
        FakeNtpTimeProvider provider;
        TimeService clock(stored.settings, provider);
        clock.InitializeAsync();
        WaitForMeasurement();

        // Changed only once the pool is idle, because the worker reads this field.
        provider.Offset = std::nullopt;
        clock.UpdateTimeOffsetAsync();
        // An empty answer leaves the earlier ten days in place and does not reset them to zero.
        QVERIFY(ReadsSystemTimePlus(clock, TenDays));
    }

    void settingsErrorReachesCaller() {
        TempDataHome home;
        DatabaseContext context; // no schema: reading a setting fails
        SettingsRepository settings(context);
        FakeNtpTimeProvider provider;
        TimeService clock(settings, provider);
        // The settings are read on the calling thread before a query starts, so the error surfaces
        // here.
        QVERIFY_THROWS_EXCEPTION(std::exception, clock.InitializeAsync());
        QCOMPARE(provider.Calls, 0);
    }
};

QTEST_GUILESS_MAIN(TimeServiceTest)
#include "tst_timeservice.moc"
