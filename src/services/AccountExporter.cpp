/*
 * Turns an account's name and link into a file name and file contents, which SafeFile then puts at
 * the path. A file name is made in two steps: the name is sanitised, then cut by its UTF-8 length,
 * so the cut measures the text that is really written. The single-file writers let exceptions
 * reach their caller, while the folder export catches them entry by entry and carries on.
 */
#include "services/AccountExporter.h"

#include "utils/QrCodeGenerator.h"
#include "utils/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcExport, "tolvane.export", QtWarningMsg)

namespace {

const QString QrSuffix = QStringLiteral("_QR.png");
const QString LinkSuffix = QStringLiteral("_OTP.txt");

// The bytes one code point takes in UTF-8; a lone surrogate is written as U+FFFD.
int Utf8Length(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

// `text` cut after its last whole character that fits in `maxBytes` of UTF-8.
QString WithinBytes(const QString& text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    // `end` moves only after a character is known to fit. With room for 4 bytes, "aé€" adds up to
    // 1, 3 and then 6, so the loop stops with `end` at 2 and "aé" is kept.
    while (end < text.size()) {
        qsizetype next = end + 1;
        char32_t codePoint = text.at(end).unicode();
        // A surrogate pair counts as one character of 4 bytes and is kept or dropped whole; a cut
        // between its halves would leave a lone surrogate.
        if (text.at(end).isHighSurrogate() && next < text.size() &&
            text.at(next).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(end), text.at(next));
            ++next;
        }
        bytes += Utf8Length(codePoint);
        if (bytes > maxBytes)
            break;
        end = next;
    }
    return text.left(end);
}

// The sanitised name, shortened so that name, `extra` and `suffix` fit in one file name.
QString FileName(QStringView name, const QString& extra, const QString& suffix) {
    // Only the name gives way, never the suffix: "_QR.png" leaves 255 - 7 = 248 bytes for it, and
    // with " (2)" in front 244.
    const qsizetype room = AccountExporter::MaxFileNameBytes - (extra + suffix).toUtf8().size();
    return WithinBytes(AccountExporter::SanitizeFileName(name), room) + extra + suffix;
}

} // namespace

QString AccountExporter::SanitizeFileName(QStringView name) {
    QStringList pieces;
    QString piece;
    for (const QChar c : name) {
        if (c == u'\0' || c == u'/') {
            // "a//b/" yields the pieces "a" and "b" and so "a_b". A name made only of separators
            // yields an empty string, and the file name is then the bare suffix.
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c.category() == QChar::Other_Control ? QChar(u'_') : c);
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(u'_');
}

QString AccountExporter::QrFileName(QStringView name) {
    return FileName(name, QString(), QrSuffix);
}

QString AccountExporter::LinkFileName(QStringView name) {
    return FileName(name, QString(), LinkSuffix);
}

QByteArray AccountExporter::QrPicture(const QString& link) {
    const QImage picture = QrCodeGenerator::Generate(link, PictureSize, PictureSize);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw std::runtime_error("The QR code picture could not be encoded as PNG.");
    return png;
}

void AccountExporter::WriteQrPicture(const QString& path, const QString& link) {
    // The picture is encoded in memory before the write starts, so a link that does not fit or a
    // failed encoding leaves an existing file as it was.
    SafeFile::WriteReplacing(path, QrPicture(link), true);
}

void AccountExporter::WriteLinkFile(const QString& path, const QString& link) {
    SafeFile::WriteReplacing(path, (link + u'\n').toUtf8(), true);
}

int AccountExporter::WriteQrPictures(const QString& folder, const std::vector<Entry>& entries) {
    const QDir directory(folder);
    const QString folderPath = QDir::cleanPath(directory.absolutePath());
    // Holds the names of this batch only: a file left in the folder by an earlier export is
    // replaced, not numbered around.
    QSet<QString> used;
    int written = 0;
    for (const Entry& entry : entries) {
        QString fileName = QrFileName(entry.Name);
        // Each try builds the name anew, so that a long one is shortened further to make room for
        // the number.
        for (int n = 2; used.contains(fileName); ++n)
            fileName = FileName(entry.Name, QStringLiteral(" (%1)").arg(n), QrSuffix);
        // Taken before the write, so a skipped entry still uses up its name.
        used.insert(fileName);
        const QString path = QDir::cleanPath(directory.absoluteFilePath(fileName));
        try {
            // Names lose every "/", so this holds; checked because the path comes from outside.
            if (QFileInfo(path).absolutePath() != folderPath)
                throw std::runtime_error("The file name leaves the chosen folder.");
            WriteQrPicture(path, entry.Link);
            ++written;
        } catch (const std::exception& error) {
            qCWarning(lcExport).noquote()
                << "Skipped the QR picture" << fileName << "of a folder export:" << error.what();
        }
    }
    return written;
}
