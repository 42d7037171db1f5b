#pragma once

#include "models/Account.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the add-account form and the QR import window share: reading links into accounts, the
// keys that find stored accounts again, and reading pictures into rows.
//
// Codes here are always HMAC-SHA1 with a 32-bit counter and a Base32 secret, so a link that says
// otherwise is refused instead of giving wrong codes. The texts are read in the language of the
// moment, with the English text when the dictionaries lack the key.
namespace QrImportReader {

// The UI text of `key`, or `english` when there is none.
QString Text(const char* key, const char* english);
// The batch-stopping message for a picture that cannot be opened.
QString FileError(const QString& displayName, const QString& reason);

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

// Makes a row of a parsed account: ready or duplicate, as the caller decides.
using RowOfAccount = std::function<QrImportItemViewModel*(const QString& sourceFile,
                                                          const QString& rawText, AccountPtr)>;
// The rows of one picture's texts: a row per account of each link, an invalid row per text that
// does not read, one no-code row when there is no text.
QList<QrImportItemViewModel*> MakeRows(const QString& sourceFile, const QStringList& texts,
                                       const RowOfAccount& rowOfAccount);

} // namespace QrImportReader

namespace QrImportReader {

// What a batch of pictures does as its results come in, on the thread of its context.
struct BatchSteps {
    // The ready or duplicate row of a parsed account.
    RowOfAccount RowOf;
    // One picture's rows, in the sources' order.
    std::function<void(const QList<QrImportItemViewModel*>&)> Append;
    // The message of the picture that stopped the batch; later pictures give no rows.
    std::function<void(const QString&)> Fail;
    // Last, whatever happened, unless the context is gone.
    std::function<void()> Finished;
};
// Reads `sources` on the pool and hands their rows to `steps` on the thread of `context`. The
// future finishes after Finished.
QFuture<void> RunBatch(QObject* context, const QrImportImageSources& sources, BatchSteps steps);

// "<ticked and selectable>/<selectable> (<all>)".
QString SummaryOf(const QList<QrImportItemViewModel*>& rows);
// The accounts of the ticked, selectable rows, in `categoryName` when it is not null.
AccountList AccountsOf(const QList<QrImportItemViewModel*>& rows, const QString& categoryName);

} // namespace QrImportReader

class IDialogHost;

namespace QrImportReader {

// Opens the picture picker (several files of the five picture types) and hands the chosen files,
// not yet opened, to `chosen`; nothing when the user cancels or `context` is gone.
void PickPictures(IDialogHost& dialogs, QObject* context,
                  std::function<void(const QrImportImageSources&)> chosen);

} // namespace QrImportReader
