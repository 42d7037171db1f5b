/*
 * Turns link texts and pictures into accounts, or into an error text for the user. Each link goes
 * through a parser first and is then tested against what an account can hold, so a link the codes
 * cannot follow is refused as a whole. Pictures take a separate path: ReadPictures runs
 * ReadPicture on a pool of its own, and the result is plain QR texts, which the two TryParse
 * functions can then read. Apart from that pool the functions share no state; failures come back
 * in results and out parameters.
 */
#include "viewmodels/accounts/QrImportReader.h"

#include "viewmodels/accounts/AccountFieldRules.h"

#include "utils/Base32.h"
#include "utils/GoogleAuthMigrationParser.h"
#include "utils/OtpUriParser.h"
#include "utils/QrCodeDecoder.h"
#include "utils/UriText.h"
#include "viewmodels/UiText.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <cstdint>
#include <exception>
#include <limits>

namespace {

constexpr int32_t MigrationSha1 = 1;
// 2147483647, held in 64 bits so that a counter past the limit can be compared without wrapping.
constexpr uint64_t MaxCounter = std::numeric_limits<int32_t>::max();

// Pictures are read on threads that end as soon as their batch is done, so every batch starts new
// threads, which the kernel spreads over the idle cores at once. The shared pool's sleeping
// threads, woken together, were often put two to a core for several scheduler ticks, and a batch
// of twenty took about 15% longer. Called on the UI thread; the application waits for the pool's
// work when it ends.
QThreadPool* PictureThreads() {
    // The pool belongs to the application object and is deleted with it. The QPointer then reads
    // as null, so a later call makes a new pool instead of returning a dangling pointer. The test
    // and the creation are not locked, hence the rule about the UI thread.
    static QPointer<QThreadPool> pool;
    if (pool == nullptr) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setExpiryTimeout(0);
    }
    return pool;
}

// Trimming drops any white space at the ends, but inside the text only the space character goes: "
// ab cd " gives "abcd", while a tab between letters stays.
QString WithoutSpaces(const QString& text) {
    QString result = text.trimmed();
    result.remove(u' ');
    return result;
}

// A counter written as a whole number that the 32-bit counter cannot hold. Other texts read as 0,
// as the link parser reads them.
bool CounterOutOfRange(const QString& text) {
    QStringView digits = QStringView(text).trimmed();
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return false;
    uint64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        // The limit is tested after each digit, so the value is at most 2147483647 before it is
        // multiplied and cannot overflow 64 bits, however long the text is. For "2147483648" the
        // first nine digits give 214748364, and the tenth gives 2147483648, which is over the
        // limit.
        value = value * 10 + (c.unicode() - u'0');
        if (value > MaxCounter)
            return true;
    }
    // A minus sign matters only before a value other than zero: "-0" is accepted, "-5" is out of
    // range.
    return negative && value != 0;
}

// The link's algorithm and counter, tested on the raw query: the account model keeps neither.
QString UnsupportedParameter(const QString& text, OtpType type) {
    const auto parts = UriText::SplitAbsolute(text);
    if (!parts)
        return {};
    const QueryParameters parameters = OtpUriParser::ParseQuery(parts->Query);
    if (const auto algorithm = parameters.find(QStringLiteral("algorithm"));
        algorithm != parameters.end() && !algorithm->second.trimmed().isEmpty() &&
        algorithm->second.trimmed().compare(QLatin1String("SHA1"), Qt::CaseInsensitive) != 0)
        return QrImportReader::Text("Lang.QrImport.Detail.UnsupportedAlgorithm",
                                    "Unsupported algorithm (only SHA1)");
    if (const auto counter = parameters.find(QStringLiteral("counter"));
        type == OtpType::Hotp && counter != parameters.end() && CounterOutOfRange(counter->second))
        return QrImportReader::Text("Lang.QrImport.Detail.InvalidCounter", "Invalid counter");
    return {};
}

// Keeps blanks inside the text, unlike WithoutSpaces: "My Bank" and "MyBank" remain different
// names in a key.
QString Upper(const QString& text) {
    return text.trimmed().toUpper();
}

} // namespace

namespace QrImportReader {

// ReadPicture calls this on pool threads, so the lookup behind it must stand being used outside
// the UI thread.
QString Text(const char* key, const char* english) {
    return UiText::GetOr(QLatin1String(key), QString::fromUtf8(english));
}

// The account is usable only when this returns true: after a failure it is either a blank one or
// the parsed one that broke a rule. Scheme and host are tested before the parser runs, so the user
// gets the specific message for them. Exceptions from the parser end up as the error text.
bool TryParseOtpAuth(const QString& text, AccountPtr& account, QString& error) {
    account = std::make_shared<Account>();
    error = QStringLiteral("");
    const auto fail = [&](const char* key, const char* english) {
        error = Text(key, english);
        return false;
    };
    try {
        if (text.trimmed().isEmpty())
            return fail("Lang.QrImport.Detail.EmptyQrText", "Empty QR text");
        const auto parts = UriText::SplitAbsolute(text);
        if (!parts)
            return fail("Lang.QrImport.Detail.InvalidUri", "Invalid URI");
        if (parts->Scheme.compare(QLatin1String("otpauth"), Qt::CaseInsensitive) != 0)
            return fail("Lang.QrImport.Detail.NotOtpAuth", "Not an otpauth URI");
        if (parts->Host.compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0 &&
            parts->Host.compare(QLatin1String("hotp"), Qt::CaseInsensitive) != 0)
            return fail("Lang.QrImport.Detail.UnsupportedOtpType", "Unsupported OTP type");
        account = OtpUriParser::Parse(text);
        // Cleaned before the rules run, so the secret that is tested is the one the account keeps:
        // "JBSW Y3DP" becomes "JBSWY3DP".
        account->SetSecret(WithoutSpaces(account->Secret()));
        // A null text means that no rule is broken, so the test is isNull and not isEmpty.
        if (const QString broken = AccountFieldRules::BrokenValueRule(
                {account->Secret(), account->Type(), account->Digits(), account->Period(),
                 account->Counter()});
            !broken.isNull()) {
            error = broken;
            return false;
        }
        if (const QString unsupported = UnsupportedParameter(text, account->Type());
            !unsupported.isEmpty()) {
            error = unsupported;
            return false;
        }
        if (account->Name().trimmed().isEmpty())
            return fail("Lang.QrImport.Detail.MissingAccountName", "Missing account name");
        return true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
}

// All or nothing: one refused entry empties the list, including the entries already accepted, so a
// caller never gets part of a link. If the third of five entries is refused, no account comes
// back.
bool TryParseMigration(const QString& text, AccountList& accounts, QString& error) {
    accounts.clear();
    std::vector<GoogleAuthMigrationParser::Entry> entries;
    if (!GoogleAuthMigrationParser::TryParseEntries(text, entries, error))
        return false;
    for (const GoogleAuthMigrationParser::Entry& entry : entries) {
        // An algorithm of 0 is accepted as well as MigrationSha1; any other value refuses the
        // link.
        if (entry.Algorithm != 0 && entry.Algorithm != MigrationSha1) {
            accounts.clear();
            error = Text("Lang.QrImport.Detail.UnsupportedAlgorithm",
                         "Unsupported algorithm (only SHA1)");
            return false;
        }
        // Tested on the entry's own counter, because the account's 32-bit counter could not show
        // that the value was too large. Time-based entries skip the test.
        if (entry.Account->Type() == OtpType::Hotp && entry.Counter > MaxCounter) {
            accounts.clear();
            error = Text("Lang.QrImport.Detail.InvalidCounter", "Invalid counter");
            return false;
        }
        accounts.push_back(entry.Account);
    }
    return true;
}

bool IsMigrationLink(const QString& text) {
    return text.startsWith(QLatin1String("otpauth-migration://"), Qt::CaseInsensitive);
}

// The type comes first, so one secret used for both a time-based and a counter-based account gives
// two keys. "jbsw y3dp" and "JBSWY3DP" of one type give the same key.
QString BuildSecretKey(const Account& account) {
    return QString::number(static_cast<int>(account.Type())) + u'|' +
           WithoutSpaces(account.Secret()).toUpper();
}

// Case and outer blanks do not count. A blank issuer leaves its place empty, as in
// "<type>||ALICE", so it matches only accounts that have no issuer either.
QString BuildNameKey(const Account& account) {
    return QString::number(static_cast<int>(account.Type())) + u'|' + Upper(account.Issuer()) +
           u'|' + Upper(account.Name());
}

PictureTexts ReadPicture(const QrImportImageSource& source) {
    PictureTexts outcome;
    const auto fail = [&](const QString& message) {
        outcome.Failed = true;
        outcome.Failure = message;
        return outcome;
    };
    try {
        if (!source.OpenRead || !*source.OpenRead)
            return fail(QrImportImageSource::OpenError(source.DisplayName, QString()));
        // Declared before the reader, which only borrows the device, so the stream is destroyed
        // after it.
        const std::unique_ptr<QIODevice> stream = (*source.OpenRead)();
        QImageReader reader(stream.get());
        const QSize size = reader.size();
        // Refused from the header, before any pixel memory is taken.
        if (qint64{size.width()} * size.height() > QrCodeDecoder::MaxPicturePixels)
            return fail(UiText::Format(
                Text("Lang.QrImport.Error.TooLarge",
                     "{0} is too large ({1} x {2} pixels); at most {3} million pixels are "
                     "supported."),
                {source.DisplayName, QString::number(size.width()), QString::number(size.height()),
                 QString::number(QrCodeDecoder::MaxPicturePixels / 1'000'000)}));
        const QImage picture = reader.read();
        if (picture.isNull())
            return fail(UiText::Format(
                Text("Lang.QrImport.Error.NotPicture", "{0} is not a picture that can be read."),
                {source.DisplayName}));
        // Failed stays false even if the list of texts is empty: a picture without a QR code is a
        // result, not a failure.
        outcome.Texts = QrCodeDecoder::DecodeQrTexts(picture);
        return outcome;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    } catch (...) {
        return fail(QrImportImageSource::OpenError(source.DisplayName, QString()));
    }
}

// Returns at once. One unreadable picture does not stop the others from being read, because
// ReadPicture reports it in its own result.
QFuture<PictureTexts> ReadPictures(const QrImportImageSources& sources) {
    return QtConcurrent::mapped(PictureThreads(), sources, &ReadPicture);
}

} // namespace QrImportReader
