#include "data/SettingKeys.h"

#include <QTest>

namespace {

// A setting of any type, seen through its stored text: whether a text reads as a value, and the
// value it reads as (the default when it does not), written back in the stored form.
struct Probe {
    std::function<bool(const QString&)> Finds;
    std::function<QString(const QString&)> Reads;
};

template <typename T> Probe Of(const Setting<T>& setting) {
    return {[&setting](const QString& stored) { return setting.Find(stored).has_value(); },
            [&setting](const QString& stored) { return setting.Format(setting.Read(stored)); }};
}

void AddRow(const Probe& probe, const QString& key, const char* what, const QString& stored,
            bool found, const QString& value) {
    QTest::addRow("%s: %s", qPrintable(key), what) << probe << stored << found << value;
}

// The written forms read back as themselves.
template <typename T> void AddRoundTrips(const Setting<T>& setting, const QList<T>& values) {
    for (const T& value : values)
        AddRow(Of(setting), setting.Key,
               qPrintable(QStringLiteral("written ") + setting.Format(value)),
               setting.Format(value), true, setting.Format(value));
}

// A missing row, and a text that does not read as a value, give the default.
template <typename T>
void AddDefault(const Setting<T>& setting, const QString& unreadable = QString()) {
    const QString fallback = setting.Format(setting.Default);
    AddRow(Of(setting), setting.Key, "missing", QString(), false, fallback);
    if (!unreadable.isNull())
        AddRow(Of(setting), setting.Key, qPrintable(QStringLiteral("unreadable ") + unreadable),
               unreadable, false, fallback);
}

} // namespace

Q_DECLARE_METATYPE(Probe)

class SettingKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Each setting: its default where nothing usable is stored, how good and bad stored texts
    // read, and that what it writes reads back as written.
    void readsAndWrites_data() {
        QTest::addColumn<Probe>("setting");
        QTest::addColumn<QString>("stored"); // null: no row
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value"); // in the stored form

        using namespace SettingKeys;
        for (const Setting<QString>* text : {&Theme, &Language, &MasterPasswordHash, &NtpServer}) {
            AddDefault(*text);
            AddRow(Of(*text), text->Key, "empty stays empty", "", true, "");
            AddRow(Of(*text), text->Key, "blanks kept", " x ", true, " x ");
        }

        for (const Setting<bool>* onOff : {&BlockScreenshots, &AppLockEnabled, &IdleAutoLockEnabled,
                                           &ClipboardClearEnabled, &CategoryManualSortMode}) {
            AddDefault(*onOff);
            AddRoundTrips(*onOff, {true, false});
            AddRow(Of(*onOff), onOff->Key, "1", "1", true, "true");
            AddRow(Of(*onOff), onOff->Key, "TRUE among blanks and NULs",
                   QString::fromUtf16(u" \0TRUE\t", 7), true, "true");
            AddRow(Of(*onOff), onOff->Key, "yes", "yes", true, "false");
        }
        AddDefault(ShowRawLog);
        AddRoundTrips(ShowRawLog, {true, false});
        AddRow(Of(ShowRawLog), ShowRawLog.Key, "lower case", "true", true, "False");

        for (const Setting<int>* count :
             {&AutoLockMinutes, &ClipboardClearDelaySeconds, &BuiltInProvidersVersion}) {
            AddDefault(*count, QStringLiteral("abc"));
            AddRoundTrips(*count, {1, 15});
            AddRow(Of(*count), count->Key, "signed among blanks", " +12 ", true, "12");
            AddRow(Of(*count), count->Key, "0", "0", false, count->Format(count->Default));
            AddRow(Of(*count), count->Key, "negative", "-3", false, count->Format(count->Default));
            AddRow(Of(*count), count->Key, "beyond 32 bits", "2147483648", false,
                   count->Format(count->Default));
        }
        AddDefault(RefreshPeriod, QStringLiteral("abc"));
        AddRoundTrips(RefreshPeriod, {-1, 0, 45});
        AddRow(Of(RefreshPeriod), RefreshPeriod.Key, "signed among blanks", " +45 ", true, "45");
        AddRow(Of(RefreshPeriod), RefreshPeriod.Key, "beyond 32 bits", "2147483648", false, "30");

        // The enum and the setting share the name: both are spelt out.
        const Setting<::TimeSource>& source = SettingKeys::TimeSource;
        AddDefault(source, QStringLiteral("ntp"));
        AddRoundTrips(source, {::TimeSource::System, ::TimeSource::Ntp});
        AddRow(Of(source), source.Key, "number 1", "1", true, "Ntp");
        AddRow(Of(source), source.Key, "number 0", "0", true, "System");
        AddRow(Of(source), source.Key, "NTP", "NTP", false, "System");

        AddDefault(CustomNtpServers);
        AddRoundTrips(CustomNtpServers, {{}, {"a"}, {" a", "b.example.org"}});
        AddRow(Of(CustomNtpServers), CustomNtpServers.Key, "empty pieces", "a;;b;", true, "a;b");

        AddDefault(LastBackupTime, QStringLiteral("yesterday"));
        AddRoundTrips(LastBackupTime, {DateTime(638'500'000'000'000'000, DateTime::Kind::Local)});
        AddRow(Of(LastBackupTime), LastBackupTime.Key, "no zone, no fraction", "2024-05-01 12:00",
               true, "2024-05-01T12:00:00.0000000");
    }
    void readsAndWrites() {
        QFETCH(Probe, setting);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        QTEST(setting.Finds(stored), "found");
        const QString read = setting.Reads(stored);
        QCOMPARE(read, value);
        QCOMPARE(read.isNull(), value.isNull());
    }
};

QTEST_GUILESS_MAIN(SettingKeysTest)
#include "tst_settingkeys.moc"
