#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcExport)

// Writes accounts to files: a QR picture or a text file holding each account's otpauth:// link.
// The files carry the secret in the clear, which is their purpose, so they are readable by
// their owner alone, replaced atomically and never written through a symbolic link. A link is
// never logged. Stateless; safe from any thread.
class AccountExporter {
public:
    // What an export needs of one account, read on the UI thread before the work starts.
    struct Entry {
        QString Name;
        QString Link;
    };

    static constexpr int PictureSize = 512;
    // The longest file name the usual file systems take, in bytes.
    static constexpr int MaxFileNameBytes = 255;

    // The account name as a file name: cut at every NUL and "/", empty pieces dropped, the rest
    // joined with "_"; control characters become "_". Other characters stay.
    static QString SanitizeFileName(QStringView name);
    // The default file names: the sanitised name followed by "_QR.png" or "_OTP.txt", the name
    // shortened (never inside a character) so the whole stays within MaxFileNameBytes.
    static QString QrFileName(QStringView name);
    static QString LinkFileName(QStringView name);

    // The link's QR code as a PNG of PictureSize by PictureSize pixels. Throws
    // std::invalid_argument when the link does not fit a QR code.
    static QByteArray QrPicture(const QString& link);
    // The picture or the link followed by one line feed (UTF-8, no byte-order mark) at `path`,
    // replacing a file there. Throws std::exception with a message for the user on failure.
    static void WriteQrPicture(const QString& path, const QString& link);
    static void WriteLinkFile(const QString& path, const QString& link);

    // One QR picture per entry directly in `folder`, named QrFileName, with " (2)", " (3)", ...
    // before "_QR.png" for names the batch already used. A file that cannot be written is
    // skipped (logged without its link). Returns how many files were written.
    static int WriteQrPictures(const QString& folder, const std::vector<Entry>& entries);
};
