/*
 * Seals secrets into texts of the form salt:nonce:ciphertext:tag and opens them again, under a key
 * that PBKDF2 derives from a password and the text's own salt. The session methods use the
 * password set by an unlock and cache their keys; Encrypt and Decrypt take a password and derive
 * each time. A bcrypt hash in the settings decides whether an unlock succeeds, with the stored
 * secrets as a second test for long passwords. The session password changes through
 * SetSessionPassword, which also empties the key cache. The Async methods finish their work before
 * they return.
 */
#include "services/SecurityService.h"

#include "data/SettingKeys.h"
#include "services/Pbkdf2.h"
#include "services/SecretCipher.h"
#include "services/ServiceErrors.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <crypt.h>
#include <memory>
#include <openssl/crypto.h>
#include <stdexcept>
#include <vector>

namespace {

using SecretCipher::RandomBytes;
using SecretCipher::WipeOnExit;

// libxcrypt's scratch area: too big for the stack, and wiped since it held the password.
class CryptScratch {
public:
    // make_unique zeroes the structure, which crypt_r expects before its first use.
    CryptScratch() : _data(std::make_unique<crypt_data>()) {}
    ~CryptScratch() { OPENSSL_cleanse(_data.get(), sizeof(crypt_data)); }
    CryptScratch(const CryptScratch&) = delete;
    CryptScratch& operator=(const CryptScratch&) = delete;
    crypt_data* Get() { return _data.get(); }

private:
    std::unique_ptr<crypt_data> _data;
};

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The sealed text does not record the iteration count, so a text sealed under one value of
// DefaultIterations cannot be opened after that value changes.
DerivedKey Derive(const QString& password, const QByteArray& salt) {
    QByteArray utf8 = password.toUtf8();
    const WipeOnExit wipe(utf8);
    return Pbkdf2HmacSha256(utf8, salt, ISecurityService::DefaultIterations);
}

struct SealedSecret {
    QByteArray Salt;
    QByteArray Nonce;
    QByteArray Ciphertext;
    QByteArray Tag;
};

QByteArray DecodeField(const QString& field) {
    if (std::optional<QByteArray> decoded = SecretCipher::DecodeBase64(field))
        return std::move(*decoded);
    throw CryptographicError("The encrypted text is not valid Base64");
}

// Decodes the first four parts of salt:nonce:ciphertext:tag; later parts are ignored. Decoding
// comes before the count check, so a short text with bad Base64 reports the Base64 error. The
// salt's length is left open, since PBKDF2 takes any.
SealedSecret ParseSealed(const QString& cipherText) {
    const QStringList parts = cipherText.split(QLatin1Char(':'));
    SealedSecret sealed;
    QByteArray* const fields[] = {&sealed.Salt, &sealed.Nonce, &sealed.Ciphertext, &sealed.Tag};
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = DecodeField(parts[i]);
    if (parts.size() < 4)
        throw CryptographicError("The encrypted text does not have four parts");
    // OpenSSL would take other lengths and read or write past what we hold.
    if (sealed.Nonce.size() != SecurityService::NonceSize)
        throw CryptographicError("The nonce of the encrypted text is not 12 bytes");
    if (sealed.Tag.size() != SecurityService::TagSize)
        throw CryptographicError("The tag of the encrypted text is not 16 bytes");
    return sealed;
}

QString Seal(const QString& plainText, const DerivedKey& key, const QByteArray& salt,
             const QByteArray& nonce) {
    if (nonce.size() != SecurityService::NonceSize)
        throw std::invalid_argument("The nonce must be 12 bytes");
    QByteArray plain = plainText.toUtf8();
    const WipeOnExit wipe(plain);
    const SecretCipher::Sealed sealed = SecretCipher::Seal(plain, key.Data(), nonce);
    // The salt and nonce travel in clear because opening needs them. With a 16-byte salt, an
    // 8-byte secret gives 24 + 16 + 12 + 24 Base64 characters and three colons, 79 in all.
    return QString::fromLatin1(salt.toBase64() + ':' + nonce.toBase64() + ':' +
                               sealed.Ciphertext.toBase64() + ':' + sealed.Tag.toBase64());
}

QString Open(const SealedSecret& sealed, const DerivedKey& key) {
    QByteArray plain = SecretCipher::Open(sealed.Ciphertext, sealed.Tag, key.Data(), sealed.Nonce);
    const WipeOnExit wipe(plain);
    return QString::fromUtf8(plain);
}

// Accepts revision 2a, 2b or 2y, a cost from 04 to 31, and 53 characters of salt and digest: 7 +
// 53 = 60 characters in all.
bool IsBcryptHash(const QString& hash) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\$2[aby]\\$(0[4-9]|[12][0-9]|3[01])\\$[./A-Za-z0-9]{53}")));
    return form.match(hash).hasMatch();
}

// bcrypt of the UTF-8 password under a setting ("$2a$11$" and salt) or a whole hash.
QByteArray Crypt(const QString& password, const QByteArray& setting) {
    QByteArray utf8 = password.toUtf8();
    const WipeOnExit wipe(utf8);
    CryptScratch scratch;
    const char* const result = crypt_r(utf8.constData(), setting.constData(), scratch.Get());
    // libxcrypt reports failure with null or with a text that starts with '*', so a real hash is
    // known by its '$'. The result lies in `scratch`, so it is copied before that is wiped.
    if (result == nullptr || result[0] != '$')
        throw std::runtime_error("bcrypt failed");
    return QByteArray(result);
}

// bcrypt reads the password up to its first NUL, so such a password would match a shorter one.
bool ContainsNul(const QString& password) {
    return password.contains(QChar(u'\0'));
}

} // namespace

SecurityService::~SecurityService() {
    SetSessionPassword(QString());
}

QByteArray SecurityService::DeriveKey(const QString& password, const QByteArray& salt,
                                      int iterations) const {
    QByteArray utf8 = password.toUtf8();
    const WipeOnExit wipe(utf8);
    return Pbkdf2HmacSha256(utf8, salt, iterations).ToByteArray();
}

QString SecurityService::Encrypt(const QString& plainText, const QString& password) const {
    const QByteArray salt = RandomBytes(SaltSize);
    const QByteArray nonce = RandomBytes(NonceSize);
    return Encrypt(plainText, password, salt, nonce);
}

QString SecurityService::Encrypt(const QString& plainText, const QString& password,
                                 const QByteArray& salt, const QByteArray& nonce) {
    return Seal(plainText, Derive(password, salt), salt, nonce);
}

QString SecurityService::Decrypt(const QString& cipherText, const QString& password) const {
    const SealedSecret sealed = ParseSealed(cipherText);
    return Open(sealed, Derive(password, sealed.Salt));
}

// Every call draws a new salt and so needs a new key; SessionKey remembers it, and a later
// DecryptWithSession of the same text can take it from the cache.
QString SecurityService::EncryptWithSession(const QString& plainText) {
    EnsureUnlocked();
    const QByteArray salt = RandomBytes(SaltSize);
    const QByteArray nonce = RandomBytes(NonceSize);
    return Seal(plainText, SessionKey(salt), salt, nonce);
}

QString SecurityService::DecryptWithSession(const QString& cipherText) {
    EnsureUnlocked();
    const SealedSecret sealed = ParseSealed(cipherText);
    return Open(sealed, SessionKey(sealed.Salt));
}

QByteArray SecurityService::GenerateSalt() const {
    return RandomBytes(SaltSize);
}

bool SecurityService::VerifyPassword(const QString& password, const QString& storedHash) const {
    // libxcrypt would take any other text as a DES hash and verify against that.
    if (!IsBcryptHash(storedHash))
        throw std::invalid_argument("The stored password hash is not a bcrypt hash");
    if (ContainsNul(password))
        return false;
    const QByteArray expected = storedHash.toLatin1();
    // The whole hash serves as the setting: bcrypt takes the cost and salt from its start, so the
    // right password gives back the same 60 characters.
    const QByteArray computed = Crypt(password, expected);
    return computed.size() == expected.size() &&
           CRYPTO_memcmp(computed.constData(), expected.constData(), size_t(expected.size())) == 0;
}

QString SecurityService::HashPassword(const QString& password, int cost) {
    if (ContainsNul(password))
        throw std::invalid_argument("A password cannot contain a NUL character");
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // With no random bytes passed, libxcrypt draws the salt itself. For cost 11 the setting is
    // "$2a$11$" and 22 salt characters.
    if (crypt_gensalt_rn("$2a$", cost, nullptr, 0, setting, sizeof setting) == nullptr)
        throw std::runtime_error("Cannot make a bcrypt salt");
    return QString::fromLatin1(Crypt(password, setting));
}

void SecurityService::LoadHash() {
    // Null means not read yet; a hash or a non-null empty text, once read, is not fetched again.
    if (_masterPasswordHash.isNull())
        _masterPasswordHash = _settingsRepository.Get(SettingKeys::MasterPasswordHash);
}

// Without a master password every input is accepted, but the session then runs under the empty
// password, not the one given. A refused password returns before the session changes, so an
// earlier session stays as it was.
bool SecurityService::UnlockAsync(const QString& password) {
    LoadHash();
    if (!IsBlank(_masterPasswordHash) && !VerifyPassword(password, _masterPasswordHash))
        return false;
    // bcrypt compares no more than the first 72 bytes: a password that long matches every
    // password that starts the same, and only the secrets sealed under it tell them apart.
    if (!IsBlank(_masterPasswordHash) && password.toUtf8().size() >= MaxMasterPasswordBytes &&
        !OpensStoredSecrets(password))
        return false;
    SetSessionPassword(IsBlank(_masterPasswordHash) ? QStringLiteral("") : password);
    _unlocked = true;
    return true;
}

bool SecurityService::OpensStoredSecrets(const QString& password) const {
    // Only well-formed encryptions can answer: a plain or damaged secret opens under no
    // password.
    std::vector<SealedSecret> sealed;
    for (const AccountPtr& account : _accountRepository.GetAllAsync()) {
        try {
            sealed.push_back(ParseSealed(account->Secret()));
        } catch (const CryptographicError&) {
            continue;
        }
    }
    const auto opensUnder = [](const QString& candidate) {
        return [&candidate](const SealedSecret& secret) {
            try {
                // The opened text is dropped: only whether the tag verifies counts.
                Open(secret, Derive(candidate, secret.Salt));
                return true;
            } catch (const CryptographicError&) {
                return false;
            }
        };
    };
    // Each try costs a full key derivation, and any_of and all_of stop at the first result that
    // decides. With no well-formed secret, any_of is false and all_of is true, so the password
    // passes.
    if (std::any_of(sealed.begin(), sealed.end(), opensUnder(password)))
        return true;
    // Secrets move to a master password when first read or rotated; until then they are all
    // still under the empty password and say nothing about this one.
    return std::all_of(sealed.begin(), sealed.end(), opensUnder(QStringLiteral("")));
}

void SecurityService::UnlockOnStartupAsync() {
    LoadHash();
    if (!IsBlank(_masterPasswordHash))
        return;
    SetSessionPassword(QStringLiteral(""));
    _unlocked = true;
}

// A null session password goes with the locked state, while an empty one belongs to an open
// session without a master password.
void SecurityService::LockAsync() {
    SetSessionPassword(QString());
    _unlocked = false;
}

bool SecurityService::HasMasterPasswordAsync() {
    LoadHash();
    return !IsBlank(_masterPasswordHash);
}

// Stored secrets are not sealed again here; StorageService::RotateAccountSecretsAsync does that.
void SecurityService::SetMasterPasswordAsync(const QString& password) {
    if (password.toUtf8().size() > MaxMasterPasswordBytes)
        throw std::invalid_argument("The master password is too long: at most 72 bytes in UTF-8 "
                                    "(72 letters or digits of English, fewer of most other "
                                    "scripts).");
    // Hashing and storing come first so that, if either throws, the old hash and session stay in
    // use.
    const QString hash = HashPassword(password, BcryptCost);
    _settingsRepository.Set(SettingKeys::MasterPasswordHash, hash);
    _masterPasswordHash = hash;
    SetSessionPassword(password);
    _unlocked = true;
}

void SecurityService::ClearMasterPasswordAsync() {
    _settingsRepository.Set(SettingKeys::MasterPasswordHash, QStringLiteral(""));
    // Null makes LoadHash read the setting again on the next query, where it finds the empty text
    // just stored.
    _masterPasswordHash = QString();
    SetSessionPassword(QStringLiteral(""));
    _unlocked = true;
}

void SecurityService::EnsureUnlocked() const {
    if (!_unlocked)
        throw InvalidOperationError("Locked");
}

// Looks the key up by salt and password together. Threads that miss the same pair at once each
// derive it, and arrive at the same key.
DerivedKey SecurityService::SessionKey(const QByteArray& salt) {
    QByteArray password = _sessionPassword.toUtf8();
    const WipeOnExit wipe(password);
    if (const std::optional<DerivedKey> cached = _keyCache.Find(salt, password))
        return *cached;
    const DerivedKey key = Pbkdf2HmacSha256(password, salt, DefaultIterations);
    _keyCache.Insert(salt, password, key);
    return key;
}

void SecurityService::SetSessionPassword(const QString& password) {
    // data() detaches a shared buffer first, so this never overwrites a caller's copy.
    if (!_sessionPassword.isEmpty())
        OPENSSL_cleanse(_sessionPassword.data(), size_t(_sessionPassword.size()) * sizeof(QChar));
    // A buffer of our own, so that the next wipe reaches it.
    _sessionPassword =
        password.isNull() ? QString() : QString(password.constData(), password.size());
    _keyCache.Clear();
}
