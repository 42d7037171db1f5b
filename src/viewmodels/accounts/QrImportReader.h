#pragma once

#include "models/Account.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"

#include <QFuture>
#include <QString>
#include <QStringList>

// Reading links into accounts, the keys that find stored accounts again, and reading the QR
// texts of pictures: what the add-account form and the QR import batch share.
//
// Codes here are always HMAC-SHA1 with a 32-bit counter and a Base32 secret, so a link that says
// otherwise is refused instead of giving wrong codes. The texts are read in the language of the
// moment, with the English text when the dictionaries lack the key.
namespace QrImportReader {

// The UI text of `key`, or `english` when there is none.
QString Text(const char* key, const char* english);

// Reads one otpauth:// text into a new account, or gives the error text of the first test it
// fails: blank, not a URI, another scheme, another type, no secret, a secret that is not
// Base32, digits outside 1..10, a time-based period outside 1..600, an algorithm other than SHA1,
// a counter outside 0..2^31-1, no account name. Never throws.
bool TryParseOtpAuth(const QString& text, AccountPtr& account, QString& error);
// Reads an otpauth-migration:// text into its accounts, or gives the parser's error text, or the
// text of the first entry whose algorithm or counter the codes cannot follow. Never throws.
bool TryParseMigration(const QString& text, AccountList& accounts, QString& error);
// Whether `text` is a migration link rather than an otpauth:// one.
bool IsMigrationLink(const QString& text);

// "<type>|<SECRET WITHOUT BLANKS>" and "<type>|<ISSUER>|<NAME>": an account whose either key
// matches a stored one's counts as stored.
QString BuildSecretKey(const Account& account);
QString BuildNameKey(const Account& account);

// What one picture gave: its distinct QR texts, or the message that stops the batch.
struct PictureTexts {
    QStringList Texts;
    QString Failure;
    bool Failed = false;
};
// Opens, reads and decodes one picture. Any thread; never throws.
PictureTexts ReadPicture(const QrImportImageSource& source);
// Reads the pictures on all cores, one task a picture; the results keep the sources' order.
QFuture<PictureTexts> ReadPictures(const QrImportImageSources& sources);

} // namespace QrImportReader
