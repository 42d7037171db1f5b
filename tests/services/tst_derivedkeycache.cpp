/*
 * Checks that the cache returns a key only for the exact salt and password it was stored with, and
 * that a later insert for the same salt displaces the earlier one.
 */
#include "services/DerivedKeyCache.h"

#include <QTest>
#include <algorithm>

namespace {

// Every byte is the same, so one number is enough to recognise a key.
DerivedKey KeyOf(unsigned char fill) {
    DerivedKey key;
    std::fill(key.Data(), key.Data() + DerivedKey::Size, fill);
    return key;
}

} // namespace

class DerivedKeyCacheTest : public QObject {
    Q_OBJECT

private slots:
    void findsOnlyItsOwnPassword_data() {
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("found");
        QTest::newRow("same") << QByteArray("salt") << QByteArray("pw") << true;
        // Equal length and a difference in case alone, so comparing lengths would not tell them
        // apart.
        QTest::newRow("other password, same length")
            << QByteArray("salt") << QByteArray("pW") << false;
        QTest::newRow("longer password") << QByteArray("salt") << QByteArray("pw ") << false;
        QTest::newRow("empty password") << QByteArray("salt") << QByteArray("") << false;
        // A beginning of the stored salt must not match either.
        QTest::newRow("other salt") << QByteArray("sal") << QByteArray("pw") << false;
    }
    void findsOnlyItsOwnPassword() {
        QFETCH(QByteArray, salt);
        QFETCH(QByteArray, password);
        QFETCH(bool, found);
        DerivedKeyCache cache;
        cache.Insert("salt", "pw", KeyOf(7));
        const std::optional<DerivedKey> key = cache.Find(salt, password);
        QCOMPARE(bool(key), found);
        if (found)
            QCOMPARE(key->ToByteArray(), QByteArray(DerivedKey::Size, char(7)));
    }

    void replacesAndClears() {
        DerivedKeyCache cache;
        cache.Insert("salt", "pw", KeyOf(1));
        cache.Insert("salt", "other", KeyOf(2));
        // The second insert used the same salt with another password, and the first key is gone.
        QVERIFY(!cache.Find("salt", "pw"));
        QCOMPARE(cache.Find("salt", "other")->ToByteArray(), QByteArray(DerivedKey::Size, char(2)));
        cache.Clear();
        QVERIFY(!cache.Find("salt", "other"));
    }
};

QTEST_GUILESS_MAIN(DerivedKeyCacheTest)
#include "tst_derivedkeycache.moc"
