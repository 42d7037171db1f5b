/*
 * Checks that settings written inside DatabaseContext::RunInTransaction reach the Settings table
 * together or not at all, and that the SettingsRepository used for the writes agrees with the
 * table afterwards. Each test gets a new data home and context from init. Failures are provoked by
 * throwing std::runtime_error in the transaction's body, and the tests expect that exception to
 * come out of RunInTransaction again.
 */
#include "data/DatabaseContext.h"
#include "data/SettingsRepository.h"
#include "support/TempDataHome.h"

#include <QTest>
#include <memory>
#include <stdexcept>

// Work run through DatabaseContext::RunInTransaction commits or rolls back as one, cached
// settings included.
class TransactionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    std::unique_ptr<DatabaseContext> _context;

    // Counts the rows with SQL on a connection of its own, so a repository's cached values cannot
    // influence the result.
    int SettingRows() const {
        SqliteConnection connection = _context->CreateConnection();
        SqliteStatement count = connection.Prepare(QStringLiteral("SELECT COUNT(*) FROM Settings"));
        count.Step();
        return count.Int32(0);
    }

private slots:
    void init() {
        _home = std::make_unique<TempDataHome>();
        _context = std::make_unique<DatabaseContext>();
        _context->InitializeAsync();
    }
    // Reverse order of init: the context goes first, while the data home it was created in still
    // exists.
    void cleanup() {
        _context.reset();
        _home.reset();
    }

    void commitsEverything() {
        SettingsRepository settings(*_context);
        settings.PreloadAsync();
        _context->RunInTransaction([&] {
            settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
            settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("de-DE"));
        });
        QCOMPARE(SettingRows(), 2);
        SettingsRepository fresh(*_context);
        // This repository has neither preloaded nor written anything, so the value has to come
        // from what was committed.
        QCOMPARE(fresh.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
    }

    void failureRollsBackTableAndCache() {
        SettingsRepository settings(*_context);
        settings.PreloadAsync();
        settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Light"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, _context->RunInTransaction([&] {
            // The key differs from the stored one in case alone, so the rollback has to restore
            // both the value Light and the spelling Theme.
            settings.SetValueAsync(QStringLiteral("theme"), QStringLiteral("Dark"));
            settings.SetValueAsync(QStringLiteral("Language"), QStringLiteral("de-DE"));
            throw std::runtime_error("half-way failure");
        }));
        QCOMPARE(SettingRows(), 1);
        QCOMPARE(settings.GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Light"));
        QVERIFY(settings.GetValueAsync(QStringLiteral("Language")).isNull());
        const auto entries = settings.GetAllAsync().Entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().Key, QStringLiteral("Theme"));
    }

    // Reads inside see the transaction's own writes, which nobody outside sees before it ends.
    void readsInsideSeeItsOwnWrites() {
        SettingsRepository settings(*_context);
        QString seenInside;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, _context->RunInTransaction([&] {
            settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Dark"));
            seenInside = settings.GetValueAsync(QStringLiteral("Theme"));
            throw std::runtime_error("failure after the read");
        }));
        QCOMPARE(seenInside, QStringLiteral("Dark"));
        QVERIFY(settings.GetValueAsync(QStringLiteral("Theme")).isNull());
    }

    void nestedTransactionJoinsOuter() {
        SettingsRepository settings(*_context);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, _context->RunInTransaction([&] {
            _context->RunInTransaction(
                [&] { settings.SetValueAsync(QStringLiteral("A"), QStringLiteral("1")); });
            // The second inner write goes through InTransaction of another connection, which has
            // to join the outer transaction as well.
            SqliteConnection connection = _context->CreateConnection();
            connection.InTransaction(
                [&] { settings.SetValueAsync(QStringLiteral("B"), QStringLiteral("2")); });
            throw std::runtime_error("outer failure");
        }));
        // Both inner transactions ended without an error before the throw; had either committed by
        // itself, a row would remain.
        QCOMPARE(SettingRows(), 0);
    }
};

QTEST_GUILESS_MAIN(TransactionTest)
#include "tst_transaction.moc"
