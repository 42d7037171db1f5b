/*
 * Checks that the settings repository answers correctly in both its modes: straight from the
 * Settings table, or from a cache once PreloadAsync has run. Each test builds a Fixture, which
 * plants rows past the repository, preloads if the case asks for it, then calls the repository and
 * compares its answers with the expected values or with the table read by raw SQL. Rows that a
 * preload should pick up have to be planted before it.
 */
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QTest>
#include <stdexcept>

namespace {

// A fresh database whose Settings table holds `rows` ("Key=Value", in this order).
struct Fixture {
    // The members are built before this body runs although they are declared further down, so the
    // context is usable here. InitializeAsync comes first because it creates the Settings table
    // that Plant fills.
    explicit Fixture(const QStringList& rows = {}) {
        context.InitializeAsync();
        for (const QString& row : rows)
            Plant(row);
    }
    // Writes a row past the repository, as the provider seeding does.
    void Plant(const QString& row) const {
        // Exactly one '=' is expected: "Theme=" splits into "Theme" and "", which stores an empty
        // value.
        const QStringList pair = row.split(QLatin1Char('='));
        RawSql::Execute(context, QStringLiteral("INSERT INTO Settings (Key, Value) VALUES "
                                                "('%1', '%2')")
                                     .arg(pair[0], pair[1]));
    }
    // An updated row keeps its rowid and so its place, while a new one goes to the end, so the
    // list also shows which of the two a write did.
    QStringList Table() const {
        return RawSql::Column(context, QStringLiteral("SELECT Key || '=' || Value FROM Settings "
                                                      "ORDER BY rowid"));
    }

    TempDataHome home;
    DatabaseContext context;
    SettingsRepository settings{context};
};

// One row reading from the cache after the preload, one reading from the table without it.
void PreloadRows() {
    QTest::addColumn<bool>("preload");
    QTest::newRow("cache") << true;
    QTest::newRow("table") << false;
}

QStringList Describe(const SettingsDictionary& dictionary) {
    QStringList entries;
    for (const SettingsDictionary::Entry& entry : dictionary.Entries())
        entries << entry.Key + QLatin1Char('=') + entry.Value;
    return entries;
}

} // namespace

class SettingsRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    // Before the preload a read compares the key exactly in the table; after it, the cache
    // ignores letter case. A missing key is null either way.
    void lookups_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("preload");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // null: not found

        const QStringList theme{"Theme=Dark"};
        const QStringList twins{"Theme=Light", "THEME=Dark"};
        QTest::newRow("missing, table") << theme << false << "Language" << QString();
        QTest::newRow("missing, cache") << theme << true << "Language" << QString();
        QTest::newRow("exact, table") << theme << false << "Theme"
                                      << "Dark";
        QTest::newRow("other case, table") << theme << false << "theme" << QString();
        QTest::newRow("other case, cache") << theme << true << "theme"
                                           << "Dark";
        QTest::newRow("case twins, table") << twins << false << "Theme"
                                           << "Light";
        // The preload folds both rows into one entry: Light is read first and Dark then replaces
        // it.
        QTest::newRow("case twins, cache: later row's value") << twins << true << "Theme"
                                                              << "Dark";
        QTest::newRow("empty value is no null") << QStringList{"Theme="} << true << "Theme"
                                                << "";
    }
    void lookups() {
        QFETCH(QStringList, rows);
        QFETCH(bool, preload);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Fixture f(rows);
        if (preload)
            f.settings.PreloadAsync();
        const QString read = f.settings.GetValueAsync(key);
        // QCOMPARE holds a null and an empty QString equal, so this check keeps "not found" apart
        // from an empty value.
        QCOMPARE(read.isNull(), value.isNull());
        QCOMPARE(read, value);
    }

    // What the table and the cache hold after writes: the table keeps keys exactly, the cache
    // keeps one entry per key regardless of case, in the order the keys first came.
    void writes_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("preload");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("table");

        // The write of "theme" finds no row with exactly that key and inserts one, but it matches
        // the cached entry "Theme" and replaces both its key and its value.
        QTest::newRow("other case adds a row, replaces the entry")
            << QStringList{"Theme=Light"} << true << QStringList{"theme=Dark"}
            << QStringList{"theme=Dark"} << QStringList{"Theme=Light", "theme=Dark"};
        QTest::newRow("case twins read as one entry, first key kept")
            << QStringList{"Theme=Light", "THEME=Dark"} << true << QStringList{}
            << QStringList{"Theme=Dark"} << QStringList{"Theme=Light", "THEME=Dark"};
        QTest::newRow("same key updates in place")
            << QStringList{"A=1", "B=2"} << true << QStringList{"A=9"} << QStringList{"A=9", "B=2"}
            << QStringList{"A=9", "B=2"};
        // In the cache "b" takes over the place of "B" between A and C, while the table gets b=20
        // as a new row after C.
        QTest::newRow("order kept through writes")
            << QStringList{"A=1", "B=2", "C=3"} << true << QStringList{"b=20", "D=4"}
            << QStringList{"A=1", "b=20", "C=3", "D=4"}
            << QStringList{"A=1", "B=2", "C=3", "b=20", "D=4"};
        // GetAllAsync builds its entries from the table here and folds case twins as a preload
        // does: Theme=Light followed by theme=Dark gives Theme=Dark.
        QTest::newRow("without preload the table is read")
            << QStringList{"Theme=Light", "Language=en-US"} << false
            << QStringList{"theme=Dark", "RefreshPeriod=30"}
            << QStringList{"Theme=Dark", "Language=en-US", "RefreshPeriod=30"}
            << QStringList{"Theme=Light", "Language=en-US", "theme=Dark", "RefreshPeriod=30"};
    }
    void writes() {
        QFETCH(QStringList, rows);
        QFETCH(bool, preload);
        QFETCH(QStringList, writes);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, table);
        Fixture f(rows);
        if (preload)
            f.settings.PreloadAsync();
        for (const QString& write : writes) {
            const QStringList pair = write.split(QLatin1Char('='));
            f.settings.SetValueAsync(pair[0], pair[1]);
            QCOMPARE(f.settings.GetValueAsync(pair[0]), pair[1]);
        }
        QCOMPARE(Describe(f.settings.GetAllAsync()), entries);
        QCOMPARE(f.Table(), table);
    }

    // GetAllAsync hands out a copy; after the preload, rows written past the repository stay
    // unseen until the next preload, while without one every read goes to the table.
    void allIsASnapshot_data() { PreloadRows(); }
    void allIsASnapshot() {
        QFETCH(bool, preload);
        Fixture f({QStringLiteral("Theme=Light")});
        if (preload)
            f.settings.PreloadAsync();

        SettingsDictionary snapshot = f.settings.GetAllAsync();
        // Changing the copy must not reach the repository, and the write that follows must not
        // reach the copy.
        snapshot.Replace(QStringLiteral("Added"), QStringLiteral("1"));
        QVERIFY(f.settings.GetValueAsync(QStringLiteral("Added")).isNull());
        f.settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
        QCOMPARE(snapshot.Value(QStringLiteral("Theme")), QStringLiteral("Light"));

        f.Plant(QStringLiteral("BuiltInProviders.Version=1"));
        const QString key = QStringLiteral("BuiltInProviders.Version");
        // The flag is itself the expected result: after a preload the planted key reads as null
        // and is absent from the list, without one both calls find it.
        QCOMPARE(f.settings.GetValueAsync(key).isNull(), preload);
        QCOMPARE(f.settings.GetAllAsync().Contains(key), !preload);
    }

    // The typed accessors write a setting's stored form and read the stored text by its rule.
    void typedAccessorsUseTheStoredForm_data() { PreloadRows(); }
    void typedAccessorsUseTheStoredForm() {
        QFETCH(bool, preload);
        // A stored 0 does not read as a value for this setting, so Find returns nothing and Get
        // falls back to the default 5.
        Fixture f({QStringLiteral("AutoLockMinutes=0")});
        if (preload)
            f.settings.PreloadAsync();
        QVERIFY(!f.settings.Find(SettingKeys::AutoLockMinutes));
        QCOMPARE(f.settings.Get(SettingKeys::AutoLockMinutes), 5);
        QCOMPARE(f.settings.Get(SettingKeys::ShowRawLog), false);

        f.settings.Set(SettingKeys::AutoLockMinutes, 12);
        f.settings.Set(SettingKeys::ShowRawLog, true);
        QCOMPARE(f.settings.Get(SettingKeys::AutoLockMinutes), 12);
        // The 0 is updated in place, and the flag, which had no row, is added after it. Its stored
        // form is "True" with a capital.
        QCOMPARE(f.Table(), (QStringList{"AutoLockMinutes=12", "Logs.ShowRawLog=True"}));
    }

    void nullKeyIsRefused_data() { PreloadRows(); }
    void nullKeyIsRefused() {
        QFETCH(bool, preload);
        Fixture f;
        if (preload)
            f.settings.PreloadAsync();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.settings.GetValueAsync(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f.settings.SetValueAsync(QString(), QStringLiteral("v")));
        // A count of 0 shows that the refused write left nothing in the cache or, without a
        // preload, in the table.
        QCOMPARE(f.settings.GetAllAsync().Count(), 0);
    }

    // The cache takes the value before the table write; a failed write leaves it there.
    void failedWriteKeepsCachedValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        // The null problem means that no extra SQL runs; the table itself refuses the null value.
        QTest::newRow("null value") << QString() << QString();
        QTest::newRow("no table") << QStringLiteral("Dark")
                                  << QStringLiteral("DROP TABLE Settings");
    }
    void failedWriteKeepsCachedValue() {
        QFETCH(QString, value);
        QFETCH(QString, problem);
        Fixture f({QStringLiteral("Theme=Light")});
        f.settings.PreloadAsync();
        if (!problem.isNull())
            RawSql::Execute(f.context, problem);

        QVERIFY_THROWS_EXCEPTION(SqliteError,
                                 f.settings.SetValueAsync(QStringLiteral("Theme"), value));

        // With the table dropped this value can only come from the cache, so reading the new text
        // shows that it was stored before the write failed.
        const QString cached = f.settings.GetValueAsync(QStringLiteral("Theme"));
        QCOMPARE(cached.isNull(), value.isNull());
        QCOMPARE(cached, value);
        // The table can be read only where it still exists. It keeps Light while the cache holds
        // the null, so the two disagree here.
        if (problem.isNull())
            QCOMPARE(f.Table(), QStringList{QStringLiteral("Theme=Light")});
    }
};

QTEST_GUILESS_MAIN(SettingsRepositoryTest)
#include "tst_settingsrepository.moc"
