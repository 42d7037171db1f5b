/*
 * Checks how SecurityService encrypts secrets, derives keys, hashes the master password and opens
 * or locks a session. An encrypted text is four Base64 fields joined by colons: salt, nonce,
 * ciphertext and tag; its key comes from the password and the salt. Tests of these functions
 * mostly use a Fixture without tables, while session tests store a bcrypt hash in the settings and
 * then unlock. The session password shows the state: null is locked, empty is open without a
 * master password. A hash once loaded is kept, so later changes made directly in the settings go
 * unseen.
 */
#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/SecurityService.h"
#include "services/ServiceErrors.h"
#include "support/TempDataHome.h"

#include <QTest>
#include <QtConcurrent>
#include <memory>
#include <openssl/evp.h>

namespace {

// Bytes 0, 1, 2 and so on: fixed salts and nonces that make an encryption repeatable.
QByteArray Sequence(int length) {
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(i));
    return bytes;
}

// Replaces one Base64 field of an encrypted text.
QString WithField(const QString& cipherText, int index, const QString& field) {
    QStringList parts = cipherText.split(QLatin1Char(':'));
    parts[index] = field;
    return parts.join(QLatin1Char(':'));
}

} // namespace

class SecurityServiceTest : public QObject {
    Q_OBJECT

    // A fresh database with its settings table, and a service over it.
    struct Fixture {
        TempDataHome home;
        DatabaseContext context;
        SettingsRepository settings{context};
        AccountRepository accounts{context};
        SecurityService service{settings, accounts};
        // Without tables for the tests that never touch the settings.
        explicit Fixture(bool initialize = true) {
            if (initialize)
                context.InitializeAsync();
        }
    };

    // Cost 4 keeps these tests fast; one test below runs the real cost.
    static QString QuickHash(const QString& password) {
        return SecurityService::HashPassword(password, 4);
    }

private slots:
    void knownEncryption_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty password")
            << QStringLiteral("")
            << QStringLiteral("AAECAwQFBgcICQoLDA0ODw==:AAECAwQFBgcICQoL:"
                              "L7sa3TCIKMkrt/0DUP7Tzw==:o/CeoXe+a2wm1UZcDCYMGA==");
        QTest::newRow("non-ASCII password")
            << QStringLiteral("pässwörd")
            << QStringLiteral("AAECAwQFBgcICQoLDA0ODw==:AAECAwQFBgcICQoL:RlKBHDfC66qAbuEV24I/6A==:"
                              "ol4z2eKrvn+7+3hqcDXAyg==");
    }
    // With salt and nonce given, the output is fixed, so this pins the stored format: a change
    // here would make existing secrets unreadable. Decrypt gets only the text and the password and
    // must find salt and nonce in it.
    void knownEncryption() {
        QFETCH(QString, password);
        QFETCH(QString, expected);
        const QString plain = QStringLiteral("JBFHX9CSUMMI2IFV");
        QCOMPARE(SecurityService::Encrypt(plain, password, Sequence(16), Sequence(12)), expected);
        // Encryption under an explicit password needs neither tables nor an unlocked session.
        Fixture f(false);
        QCOMPARE(f.service.Decrypt(expected, password), plain);
    }

    void deriveKey() {
        Fixture f(false);
        // RFC 7914's PBKDF2-HMAC-SHA256 vector, first 32 bytes.
        QCOMPARE(
            f.service.DeriveKey(QStringLiteral("passwd"), QByteArrayLiteral("salt"), 1).toHex(),
            QByteArrayLiteral("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
        // The default is 100,000 iterations over the UTF-8 password.
        QCOMPARE(
            f.service.DeriveKey(QStringLiteral("pässwörd"), Sequence(16)).toHex(),
            QByteArrayLiteral("b6b9a7d7879a26a7ad99c592249c145952ca50ec9fefae618844337989ef6a53"));
        // PBKDF2 is defined from one iteration up; 0 must be refused and not yield a key.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f.service.DeriveKey(QStringLiteral("x"), Sequence(16), 0));
    }

    // Against OpenSSL's own PBKDF2: passwords on either side of the HMAC key's block (a longer
    // key is hashed first), salts that end in the first hash block or run into the second, and
    // the first iterations, whose XOR a slip would show.
    void deriveKeyMatchesOpenSsl_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        const QString p = QStringLiteral("p");
        QTest::newRow("empty password and salt") << QString() << QByteArray() << 1;
        QTest::newRow("two iterations") << QStringLiteral("secret") << Sequence(16) << 2;
        QTest::newRow("three iterations") << QStringLiteral("secret") << Sequence(16) << 3;
        QTest::newRow("64-byte password") << p.repeated(64) << Sequence(16) << 3;
        // ä takes two bytes in UTF-8, so 63 + 2 = 65, one more than SHA-256's 64-byte block.
        // Counted in characters it would be 64 and miss the case.
        QTest::newRow("65 bytes, hashed first")
            << p.repeated(63) + QStringLiteral("ä") << Sequence(16) << 3;
        QTest::newRow("200-byte password") << p.repeated(200) << Sequence(16) << 2;
        // After the 64-byte key block, the hash takes the salt, a 4-byte block number and at least
        // 9 bytes of padding. 51 + 4 + 9 = 64 fills one block exactly; a salt of 52 bytes needs
        // another.
        QTest::newRow("salt filling the first block") << QStringLiteral("pw") << Sequence(51) << 2;
        QTest::newRow("salt into the second block") << QStringLiteral("pw") << Sequence(52) << 2;
        QTest::newRow("long salt") << QStringLiteral("pw") << Sequence(200) << 2;
        QTest::newRow("1,000 iterations") << QStringLiteral("日本語") << Sequence(16) << 1000;
    }

    void deriveKeyMatchesOpenSsl() {
        QFETCH(QString, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        const QByteArray utf8 = password.toUtf8();
        QByteArray expected(32, Qt::Uninitialized);
        // OpenSSL returns 1 on success; only then does the buffer, left uninitialised above, hold
        // the 32 expected bytes.
        QVERIFY(PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                  reinterpret_cast<const unsigned char*>(salt.constData()),
                                  int(salt.size()), iterations, EVP_sha256(), int(expected.size()),
                                  reinterpret_cast<unsigned char*>(expected.data())) == 1);
        Fixture f(false);
        // Compared as hex so that a failure prints readable keys.
        QCOMPARE(f.service.DeriveKey(password, salt, iterations).toHex(), expected.toHex());
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty secret") << QStringLiteral("") << QStringLiteral("pw");
        QTest::newRow("base32") << QStringLiteral("JBFHX9CSUMMI2IFV") << QStringLiteral("");
        QTest::newRow("non-ASCII") << QStringLiteral("Grüße 秘密 🔑") << QStringLiteral("pässwörd");
        // Blanks at the ends belong to the password and must not be trimmed on either side.
        QTest::newRow("untrimmed password") << QStringLiteral("ABC") << QStringLiteral(" pw ");
    }
    // Salt and nonce are drawn anew for each call, so equal input gives different texts that both
    // decrypt. The ciphertext is as long as the UTF-8 plain text, so an empty secret leaves the
    // third field empty, and that must still be valid.
    void roundTrip() {
        QFETCH(QString, plain);
        QFETCH(QString, password);
        Fixture f(false);
        const QString first = f.service.Encrypt(plain, password);
        const QString second = f.service.Encrypt(plain, password);
        QVERIFY(first != second);
        const QStringList parts = first.split(QLatin1Char(':'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(QByteArray::fromBase64(parts[0].toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(parts[1].toLatin1()).size(), 12);
        QCOMPARE(parts[2].isEmpty(), plain.isEmpty());
        QCOMPARE(QByteArray::fromBase64(parts[2].toLatin1()).size(), plain.toUtf8().size());
        QCOMPARE(QByteArray::fromBase64(parts[3].toLatin1()).size(), 16);
        QCOMPARE(f.service.Decrypt(first, password), plain);
        QCOMPARE(f.service.Decrypt(second, password), plain);
        QVERIFY_THROWS_EXCEPTION(CryptographicError,
                                 f.service.Decrypt(first, password + QStringLiteral("x")));
        // Differs from the password in every row: "pw" becomes "pw " and " pw " also becomes "pw
        // ". Trimming inside the service would let some of these through.
        QVERIFY_THROWS_EXCEPTION(
            CryptographicError, f.service.Decrypt(first, password.trimmed() + QStringLiteral(" ")));
    }

    // Faults of form and failed authentication must end in the same CryptographicError, so callers
    // have one case to handle.
    void malformedTextFails_data() {
        const QString valid = SecurityService::Encrypt(
            QStringLiteral("JBFHX9CSUMMI2IFV"), QStringLiteral("pw"), Sequence(16), Sequence(12));
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("three parts") << valid.section(QLatin1Char(':'), 0, 2);
        QTest::newRow("not Base64") << WithField(valid, 2, QStringLiteral("!!!!"));
        // The right salt without its two padding signs. A lenient decoder would accept it, so this
        // row demands strict decoding.
        QTest::newRow("unpadded Base64")
            << WithField(valid, 0, QStringLiteral("AAECAwQFBgcICQoLDA0ODw"));
        QTest::newRow("non-Latin-1 field") << WithField(valid, 0, QStringLiteral("ÄÄÄÄ"));
        // 8 bytes here and 16 in the next row, where the nonce must have 12.
        QTest::newRow("short nonce") << WithField(valid, 1, QStringLiteral("AAECAwQFBgc="));
        QTest::newRow("long nonce")
            << WithField(valid, 1, QStringLiteral("AAECAwQFBgcICQoLDA0ODw=="));
        // 12 bytes instead of 16. A shortened tag would be easier to forge and must be refused for
        // its length.
        QTest::newRow("short tag") << WithField(valid, 3, QStringLiteral("AAECAwQFBgcICQoL"));
        QTest::newRow("empty tag") << WithField(valid, 3, QStringLiteral(""));
        // Still 16 bytes, as are the tag and salt in the rows after it: the form is right, and
        // only the authentication can notice the change.
        QTest::newRow("altered ciphertext")
            << WithField(valid, 2, QString::fromLatin1(QByteArray(16, 'A').toBase64()));
        QTest::newRow("altered tag")
            << WithField(valid, 3, QString::fromLatin1(QByteArray(16, 'A').toBase64()));
        QTest::newRow("other salt")
            << WithField(valid, 0, QStringLiteral("AAECAwQFBgcICQoLDA0ODg=="));
    }
    void malformedTextFails() {
        QFETCH(QString, text);
        Fixture f(false);
        QVERIFY_THROWS_EXCEPTION(CryptographicError, f.service.Decrypt(text, QStringLiteral("pw")));
    }

    void partsAfterTheFourthAreIgnored() {
        Fixture f(false);
        const QString text = f.service.Encrypt(QStringLiteral("ABC"), QStringLiteral("pw"));
        QCOMPARE(f.service.Decrypt(text + QStringLiteral(":extra"), QStringLiteral("pw")),
                 QStringLiteral("ABC"));
    }

    void generateSalt() {
        Fixture f(false);
        const QByteArray a = f.service.GenerateSalt();
        QCOMPARE(a.size(), 16);
        QVERIFY(a != f.service.GenerateSalt());
    }

    // Checks the locked state twice, before any unlock and after LockAsync, which must bring back
    // the same state. The unlock in between takes any password because no master password is set.
    void lockedServiceRefusesSessionWork() {
        Fixture f;
        // Made under an explicit empty password, which works while locked; only the session calls
        // need an open session.
        const QString text = f.service.Encrypt(QStringLiteral("ABC"), QStringLiteral(""));
        const auto checkLocked = [&] {
            QVERIFY(!f.service.IsUnlocked());
            QVERIFY(f.service.GetSessionPassword().isNull());
            try {
                f.service.EncryptWithSession(QStringLiteral("ABC"));
                QFAIL("encrypted while locked");
            } catch (const InvalidOperationError& e) {
                // QCOMPARE compares the text of C strings, not their addresses.
                QCOMPARE(e.what(), "Locked");
            }
            QVERIFY_THROWS_EXCEPTION(InvalidOperationError, f.service.DecryptWithSession(text));
        };
        checkLocked();
        QVERIFY(f.service.UnlockAsync(QStringLiteral("ignored")));
        QCOMPARE(f.service.DecryptWithSession(text), QStringLiteral("ABC"));
        f.service.LockAsync();
        checkLocked();
    }

    void openWithoutMasterPassword_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("no row") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        // A stored value of white space counts as no master password, like an empty one or no row.
        QTest::newRow("white space") << QStringLiteral(" \t ");
    }
    void openWithoutMasterPassword() {
        QFETCH(QString, stored);
        for (const bool onStartup : {false, true}) {
            // A new Fixture for each way of opening, so that the second one starts locked too.
            Fixture f;
            if (!stored.isNull())
                f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key, stored);
            if (onStartup)
                f.service.UnlockOnStartupAsync();
            else
                QVERIFY(f.service.UnlockAsync(QStringLiteral("any password")));
            QVERIFY(f.service.IsUnlocked());
            const QString session = f.service.GetSessionPassword();
            // QString treats null and empty as equal, so null has to be asked about separately: it
            // would mean locked.
            QVERIFY(!session.isNull() && session.isEmpty());
            QVERIFY(!f.service.HasMasterPasswordAsync());
            // Session secrets are plain empty-password encryptions, both ways.
            const QString sealed = f.service.EncryptWithSession(QStringLiteral("ABC"));
            QCOMPARE(f.service.Decrypt(sealed, QStringLiteral("")), QStringLiteral("ABC"));
            QCOMPARE(f.service.DecryptWithSession(
                         f.service.Encrypt(QStringLiteral("DEF"), QStringLiteral(""))),
                     QStringLiteral("DEF"));
        }
    }

    // With a hash stored, start-up must leave the service locked. Empty and differently cased
    // passwords fail, and a failed attempt must not leave a session password behind.
    void unlockWithMasterPassword() {
        Fixture f;
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key,
                                 QuickHash(QStringLiteral("m")));
        QVERIFY(f.service.HasMasterPasswordAsync());
        f.service.UnlockOnStartupAsync();
        QVERIFY(!f.service.IsUnlocked());
        QVERIFY(!f.service.UnlockAsync(QStringLiteral("")));
        QVERIFY(!f.service.UnlockAsync(QStringLiteral("M")));
        QVERIFY(!f.service.IsUnlocked());
        QVERIFY(f.service.GetSessionPassword().isNull());

        QVERIFY(f.service.UnlockAsync(QStringLiteral("m")));
        QVERIFY(f.service.IsUnlocked());
        QCOMPARE(f.service.GetSessionPassword(), QStringLiteral("m"));
        const QString sealed = f.service.EncryptWithSession(QStringLiteral("ABC"));
        // Session encryption is ordinary encryption under the session password, so the explicit
        // call can open it.
        QCOMPARE(f.service.Decrypt(sealed, QStringLiteral("m")), QStringLiteral("ABC"));

        // A wrong password later leaves the open session as it was.
        QVERIFY(!f.service.UnlockAsync(QStringLiteral("wrong")));
        QVERIFY(f.service.IsUnlocked());
        QCOMPARE(f.service.GetSessionPassword(), QStringLiteral("m"));
    }

    // Moves one service from the empty password to "m" and back. Setting or clearing the password
    // does not rewrite texts held elsewhere: underEmpty opens only while the session password is
    // empty, underM only while it is "m".
    void sessionKeysFollowThePassword() {
        Fixture f;
        f.service.UnlockOnStartupAsync();
        const QString underEmpty = f.service.Encrypt(QStringLiteral("ABC"), QStringLiteral(""));
        // This first use derives the key for the text's salt; a key kept by salt alone would
        // wrongly serve the next session as well.
        QCOMPARE(f.service.DecryptWithSession(underEmpty), QStringLiteral("ABC"));
        // A key remembered under the old session password must not open the text any more.
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key,
                                 QuickHash(QStringLiteral("m")));
        // Unlocking an open service with the right password replaces the session password. The new
        // hash is seen because none had been found before.
        QVERIFY(f.service.UnlockAsync(QStringLiteral("m")));
        QVERIFY_THROWS_EXCEPTION(CryptographicError, f.service.DecryptWithSession(underEmpty));
        f.service.LockAsync();
        QVERIFY(f.service.UnlockAsync(QStringLiteral("m")));
        const QString underM = f.service.EncryptWithSession(QStringLiteral("DEF"));
        QCOMPARE(f.service.DecryptWithSession(underM), QStringLiteral("DEF"));
        f.service.ClearMasterPasswordAsync();
        QVERIFY_THROWS_EXCEPTION(CryptographicError, f.service.DecryptWithSession(underM));
        QCOMPARE(f.service.DecryptWithSession(underEmpty), QStringLiteral("ABC"));
    }

    // Several threads decrypt through one service, so whatever it shares between calls must stand
    // concurrent use. blockingMapped returns when all are done, so the references in the lambda
    // stay valid, and it keeps the order of the input.
    void sessionDecryptionInParallel() {
        Fixture f;
        f.service.UnlockOnStartupAsync();
        QStringList texts;
        for (int i = 0; i < 16; ++i)
            texts << f.service.Encrypt(QString::number(i), QStringLiteral(""));
        // Each text twice, so that threads meet on the same salt.
        const QStringList doubled = texts + texts;
        const QList<QString> plain = QtConcurrent::blockingMapped(
            doubled, [&](const QString& text) { return f.service.DecryptWithSession(text); });
        for (int i = 0; i < doubled.size(); ++i)
            QCOMPARE(plain[i], QString::number(i % 16));
    }

    void setMasterPasswordAtFullCost() {
        Fixture f;
        const QString password = QStringLiteral("pässwörd");
        f.service.SetMasterPasswordAsync(password);
        QVERIFY(f.service.IsUnlocked());
        QCOMPARE(f.service.GetSessionPassword(), password);
        const QString hash = f.settings.GetValueAsync(SettingKeys::MasterPasswordHash.Key);
        // A bcrypt hash has 7 characters of prefix, here with cost 11, then 22 of salt and 31 of
        // digest: 60 in all.
        QCOMPARE(hash.size(), 60);
        QVERIFY(hash.startsWith(QStringLiteral("$2a$11$")));
        QVERIFY(f.service.HasMasterPasswordAsync());

        // A second service over the same settings has no loaded hash and no session, so it has to
        // judge by what was really stored.
        SecurityService fresh(f.settings, f.accounts);
        QVERIFY(!fresh.UnlockAsync(QStringLiteral("passwort")));
        QVERIFY(fresh.UnlockAsync(password));
        QCOMPARE(fresh.GetSessionPassword(), password);
    }

    // Clearing does not lock: the session stays open and goes over to the empty password. The
    // loaded hash has to be dropped as well, or HasMasterPasswordAsync would still say yes.
    void clearMasterPassword() {
        Fixture f;
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key,
                                 QuickHash(QStringLiteral("m")));
        QVERIFY(f.service.UnlockAsync(QStringLiteral("m")));
        f.service.ClearMasterPasswordAsync();
        QVERIFY(f.service.IsUnlocked());
        const QString session = f.service.GetSessionPassword();
        QVERIFY(!session.isNull() && session.isEmpty());
        QCOMPARE(f.settings.GetValueAsync(SettingKeys::MasterPasswordHash.Key), QStringLiteral(""));
        QVERIFY(!f.service.HasMasterPasswordAsync());
    }

    void hashIsLoadedOnceFound() {
        Fixture f;
        QVERIFY(!f.service.HasMasterPasswordAsync());
        // No row was found, so the next question reads the setting again...
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key,
                                 QuickHash(QStringLiteral("m")));
        QVERIFY(f.service.HasMasterPasswordAsync());
        // ...but a hash once loaded is kept.
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key, QStringLiteral(""));
        QVERIFY(f.service.HasMasterPasswordAsync());
        // The kept hash of "m" decides, although the setting is now empty and would open for any
        // password.
        QVERIFY(!f.service.UnlockAsync(QStringLiteral("")));
    }

    void verifyPassword_data() {
        const QString hash = QuickHash(QStringLiteral("pässwörd"));
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << QStringLiteral("pässwörd") << hash << true;
        QTest::newRow("other case") << QStringLiteral("Pässwörd") << hash << false;
        QTest::newRow("other encoding") << QStringLiteral("passwörd") << hash << false;
        QTest::newRow("empty") << QStringLiteral("") << hash << false;
        // Index 2 is the revision letter in "$2a$". For this password 2a, 2b and 2y give the same
        // digest, so the changed hash must still verify.
        QTest::newRow("revision 2b")
            << QStringLiteral("pässwörd") << QString(hash).replace(2, 1, QLatin1Char('b')) << true;
        QTest::newRow("revision 2y")
            << QStringLiteral("pässwörd") << QString(hash).replace(2, 1, QLatin1Char('y')) << true;
        // bcrypt stops at a NUL; a password with more after it is not the same password.
        QTest::newRow("NUL and more")
            << QStringLiteral("pässwörd") + QChar(u'\0') + QStringLiteral("x") << hash << false;
    }
    void verifyPassword() {
        QFETCH(QString, password);
        QFETCH(QString, hash);
        QFETCH(bool, matches);
        Fixture f(false);
        QCOMPARE(f.service.VerifyPassword(password, hash), matches);
    }

    // A damaged or foreign hash must raise std::invalid_argument, not return false, which would
    // look like a wrong password.
    void nonBcryptHashFails_data() {
        const QString good = QuickHash(QStringLiteral("password"));
        QTest::addColumn<QString>("hash");
        // libxcrypt would verify "password" against this as a DES hash.
        QTest::newRow("DES") << QStringLiteral("abJnggxhB/yWI");
        QTest::newRow("text") << QStringLiteral("not a hash");
        // 59 and 61 characters: the length must be exactly 60.
        QTest::newRow("truncated") << good.left(59);
        QTest::newRow("longer") << good + QLatin1Char('x');
        // A pattern that ends in $ may let a final line feed through, so this needs its own row.
        QTest::newRow("trailing newline") << good + QLatin1Char('\n');
        QTest::newRow("revision 2x") << QString(good).replace(2, 1, QLatin1Char('x'));
        // Characters 4 and 5 are the cost, "04" in these hashes. bcrypt's lowest cost is 4, so 03
        // must be refused.
        QTest::newRow("cost 03") << QString(good).replace(4, 2, QStringLiteral("03"));
        // Position 40 lies in the digest, and the asterisk is not in bcrypt's alphabet.
        QTest::newRow("bad character") << QString(good).replace(40, 1, QLatin1Char('*'));
    }
    void nonBcryptHashFails() {
        QFETCH(QString, hash);
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f.service.VerifyPassword(QStringLiteral("password"), hash));
        // The same hash by way of the settings: the exception must reach the caller of UnlockAsync
        // and leave the service locked.
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key, hash);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f.service.UnlockAsync(QStringLiteral("password")));
        QVERIFY(!f.service.IsUnlocked());
        QVERIFY(f.service.GetSessionPassword().isNull());
    }

    // bcrypt would stop at the NUL and hash only "a". The refusal has to come before anything is
    // written, so the setting stays without a row.
    void passwordWithNulIsRefused() {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 f.service.SetMasterPasswordAsync(
                                     QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
        QVERIFY(!f.service.IsUnlocked());
        QVERIFY(f.settings.GetValueAsync(SettingKeys::MasterPasswordHash.Key).isNull());
    }

    // bcrypt stops after 72 bytes of a password; a longer one would stand for all passwords
    // that start the same.
    void setMasterPasswordRefusesMoreThan72Bytes_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("72 ASCII") << QString(72, u'a') << true;
        QTest::newRow("73 ASCII") << QString(73, u'a') << false;
        // The limit counts UTF-8 bytes: ü takes two, so 36 make 72 and 37 make 74. The emoji takes
        // four, so 18 make 72 and 19 make 76.
        QTest::newRow("72 bytes of umlauts") << QString(36, u'ü') << true;
        QTest::newRow("74 bytes of umlauts") << QString(37, u'ü') << false;
        QTest::newRow("72 bytes of emoji") << QString(QStringLiteral("🔑")).repeated(18) << true;
        QTest::newRow("76 bytes of emoji") << QString(QStringLiteral("🔑")).repeated(19) << false;
    }
    void setMasterPasswordRefusesMoreThan72Bytes() {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        Fixture f;
        // Opens the session under the empty password, so that a refused change can be seen to
        // leave it there.
        f.service.UnlockOnStartupAsync();
        if (!accepted) {
            try {
                f.service.SetMasterPasswordAsync(password);
                QFAIL("a password longer than 72 bytes was accepted");
            } catch (const std::invalid_argument& e) {
                QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("at most 72 bytes")));
            }
            QVERIFY(f.settings.GetValueAsync(SettingKeys::MasterPasswordHash.Key).isNull());
            QCOMPARE(f.service.GetSessionPassword(), QStringLiteral(""));
            return;
        }
        // Cheap enough at cost 11 for a few rows.
        f.service.SetMasterPasswordAsync(password);
        QCOMPARE(f.service.GetSessionPassword(), password);
        SecurityService fresh(f.settings, f.accounts);
        QVERIFY(fresh.UnlockAsync(password));
        // One UTF-16 unit less alters the last of the 72 bytes, which shows that the hash covers
        // them all. For the emoji row this cuts the final character in half.
        QVERIFY(!fresh.UnlockAsync(password.chopped(1)));
    }

    // A master password set before the limit, longer than 72 bytes: bcrypt takes any
    // password that starts with the same 72 bytes, so the stored secrets must also open.
    void longMasterPasswordMustOpenTheSecrets_data() {
        const QString stem(72, u'a');
        QTest::addColumn<QStringList>("sealedUnder"); // the passwords of the stored secrets
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("right password") << QStringList{stem + "REAL"} << stem + "REAL" << true;
        // bcrypt accepts this password, since the first 72 bytes agree, but the stored secret does
        // not open under it, so the unlock must fail.
        QTest::newRow("other ending") << QStringList{stem + "REAL"} << stem + "typo" << false;
        QTest::newRow("the first 72 bytes alone") << QStringList{stem + "REAL"} << stem << false;
        // One secret that opens is enough; others may have been sealed under an older password or
        // the empty one.
        QTest::newRow("one of several opens")
            << QStringList{stem + "OLD", "", stem + "REAL"} << stem + "REAL" << true;
        QTest::newRow("a damaged secret says nothing")
            << QStringList{"damaged", stem + "REAL"} << stem + "REAL" << true;
        // Nothing to check against: bcrypt has the last word.
        QTest::newRow("no secrets") << QStringList{} << stem + "typo" << true;
        QTest::newRow("plain secrets only") << QStringList{"plain"} << stem + "typo" << true;
        // Not yet moved to the master password: they open under the empty one.
        QTest::newRow("all under the empty password")
            << QStringList{"", ""} << stem + "REAL" << true;
    }
    // Only secrets that look encrypted, are intact and do not open under the empty password speak
    // against a password that bcrypt accepts. With none of those, the unlock goes by the hash
    // alone.
    void longMasterPasswordMustOpenTheSecrets() {
        QFETCH(QStringList, sealedUnder);
        QFETCH(QString, password);
        QFETCH(bool, unlocks);
        Fixture f;
        f.settings.SetValueAsync(SettingKeys::MasterPasswordHash.Key,
                                 QuickHash(QString(72, u'a') + QStringLiteral("REAL")));
        // "plain" and "damaged" are markers, not passwords. The damaged secret has four Base64
        // fields, so it looks encrypted, but each holds 3 bytes and cannot be decrypted.
        for (const QString& under : sealedUnder) {
            Account account;
            account.SetName(QStringLiteral("a"));
            if (under == QLatin1String("plain"))
                account.SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
            else if (under == QLatin1String("damaged"))
                account.SetSecret(QStringLiteral("AAAA:BBBB:CCCC:DDDD"));
            else
                account.SetSecret(f.service.Encrypt(QStringLiteral("JBSWY3DP"), under));
            f.accounts.AddAsync(account);
        }
        QCOMPARE(f.service.UnlockAsync(password), unlocks);
        QCOMPARE(f.service.IsUnlocked(), unlocks);
        QCOMPARE(f.service.GetSessionPassword(), unlocks ? password : QString());
    }

    void failedSettingsWriteKeepsState_data() {
        QTest::addColumn<bool>("set");
        QTest::newRow("set") << true;
        QTest::newRow("clear") << false;
    }
    // The session may change only after the setting is written. Otherwise the service would be
    // open under a password that the database does not know, and the next start would judge by the
    // old state.
    void failedSettingsWriteKeepsState() {
        QFETCH(bool, set);
        Fixture f(false); // no tables: every settings write fails
        if (set)
            QVERIFY_THROWS_EXCEPTION(SqliteError,
                                     f.service.SetMasterPasswordAsync(QStringLiteral("m")));
        else
            QVERIFY_THROWS_EXCEPTION(SqliteError, f.service.ClearMasterPasswordAsync());
        QVERIFY(!f.service.IsUnlocked());
        QVERIFY(f.service.GetSessionPassword().isNull());
    }
};

QTEST_GUILESS_MAIN(SecurityServiceTest)
#include "tst_securityservice.moc"
