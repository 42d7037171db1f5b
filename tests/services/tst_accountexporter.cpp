/*
 * Checks an exporter that writes account links as text files and as QR pictures, from the file
 * name through content and mode to the failures a folder export has to survive. Tests that touch
 * the disk work in temporary folders of their own, so the order in which they run does not matter.
 * Pictures are read back with the decoder and compared by the link they hold. A folder export is
 * judged by the count it returns together with what lies in the folder afterwards, because an
 * account that fails is logged and skipped there, while writing one link file throws.
 */
#include "services/AccountExporter.h"
#include "utils/QrCodeDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The three links differ in their secret, so the text decoded from a picture tells which account
// it was made for.
const QString LinkA = QStringLiteral("otpauth://totp/Mail:a?secret=JBFHX9CSUMMI2IFV&issuer=Mail");
const QString LinkB = QStringLiteral("otpauth://totp/Mail:b?secret=KRSXG5CTMVRXEZLU&issuer=Mail");
const QString LinkC = QStringLiteral("otpauth://hotp/c?secret=GEZDGNBVGY3TQOJQ&counter=4");

// A file that cannot be opened reads as empty, the same as an empty one. Callers compare with text
// that is not empty, so a missing file still fails their test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permission bits as the file system holds them, without Qt's reading of them.
int Mode(const QString& path) {
    // The mask leaves out the file type and the set-ID and sticky bits, so the result compares
    // directly with 0600. A failed stat gives -1, which no mode equals.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 0777)
               : -1;
}

} // namespace

class AccountExporterTest : public QObject {
    Q_OBJECT

private slots:
    // Two rules meet in these rows. A run of slashes and NULs becomes one underscore between two
    // pieces and vanishes at the ends, so "/a/" gives "a". Control characters, DEL among them, are
    // replaced in place, so the one at the end of "a\tb\nc\x7f" still leaves its underscore.
    void sanitisedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash") << "Mail/work"
                               << "Mail_work";
        QTest::newRow("double slash") << "a//b"
                                      << "a_b";
        QTest::newRow("slashes around") << "/a/"
                                        << "a";
        QTest::newRow("empty") << ""
                               << "";
        // The NUL is added as a QChar, because text taken from a plain char pointer would end at
        // it.
        QTest::newRow("only separators") << QStringLiteral("/") + QChar(u'\0') + u'/' << "";
        QTest::newRow("NUL cuts like a slash")
            << QStringLiteral("a") + QChar(u'\0') + u'b' << "a_b";
        QTest::newRow("control characters") << "a\tb\nc\x7f"
                                            << "a_b_c_";
        QTest::newRow("everything else stays") << "Ünïcode: a\\b ..\u4e2d"
                                               << "Ünïcode: a\\b ..\u4e2d";
    }
    void sanitisedNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(AccountExporter::SanitizeFileName(name), expected);
    }

    // The limit counts UTF-8 bytes, not characters, and the cut must fall between whole
    // characters. 82 CJK characters fill 246 of the 248 bytes, so that name ends at 253 bytes; 62
    // emoji fill all 248.
    void defaultFileNamesStayWithinTheLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "Mail/work"
                               << "Mail_work_QR.png";
        QTest::newRow("empty") << ""
                               << "_QR.png";
        // 300 ASCII letters: cut to 248 so that "_QR.png" makes 255 bytes.
        QTest::newRow("long ASCII") << QString(300, u'a') << QString(248, u'a') + "_QR.png";
        // Three bytes each: 82 fit in 248 bytes, the 83rd would split.
        QTest::newRow("long CJK") << QString(100, QChar(0x4e2d))
                                  << QString(82, QChar(0x4e2d)) + "_QR.png";
        // Four bytes each and two UTF-16 units: 62 fit, never half of one.
        QTest::newRow("long emoji") << QStringLiteral("\U0001F600").repeated(80)
                                    << QStringLiteral("\U0001F600").repeated(62) + "_QR.png";
    }
    void defaultFileNamesStayWithinTheLimit() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString fileName = AccountExporter::QrFileName(name);
        QCOMPARE(fileName, expected);
        QVERIFY(fileName.toUtf8().size() <= AccountExporter::MaxFileNameBytes);
        // "_OTP.txt" is 8 bytes, one more than "_QR.png", so a long name has to be cut to 247
        // bytes here. A cut worked out for the picture suffix would go one byte over.
        QVERIFY(AccountExporter::LinkFileName(name).toUtf8().size() <=
                AccountExporter::MaxFileNameBytes);
        // The name gives way to the limit, not the suffix.
        QVERIFY(AccountExporter::LinkFileName(name).endsWith("_OTP.txt"));
    }

    void linkFileHoldsTheLinkAndOneLineFeed() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a_OTP.txt");
        AccountExporter::WriteLinkFile(path, LinkA);
        QCOMPARE(ReadAll(path), LinkA.toUtf8() + '\n');
        // The file holds the secret in plain text, so nobody but its owner gets access.
        QCOMPARE(Mode(path), 0600);
        // An older file of that name is replaced whole.
        AccountExporter::WriteLinkFile(path, LinkC);
        // LinkC has 50 bytes and LinkA 57, so writing over the old file without cutting it would
        // leave the end of LinkA behind.
        QCOMPARE(ReadAll(path), LinkC.toUtf8() + '\n');
    }

    void qrPictureDecodesBackToItsLink() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a_QR.png");
        AccountExporter::WriteQrPicture(path, LinkA);
        const QImage picture(path, "PNG");
        QCOMPARE(picture.size(), QSize(512, 512));
        // Comparing with a list of one also shows that the picture holds a single symbol.
        QCOMPARE(QrCodeDecoder::DecodeQrTexts(picture), QStringList{LinkA});
        QCOMPARE(Mode(path), 0600);
    }

    void folderExportNamesCollidingAccountsApart() {
        QTemporaryDir dir;
        // "a/b" and "a//b" both become "a_b", which the second account already has as its real
        // name. The first to come keeps the plain name and later ones are numbered from 2 in the
        // order given.
        const int written = AccountExporter::WriteQrPictures(
            dir.path(), {{"a/b", LinkA}, {"a_b", LinkB}, {"a//b", LinkC}, {"c", LinkC}});
        QCOMPARE(written, 4);
        // Sorted by name, a space comes before an underscore, so the numbered files precede the
        // plain one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"a_b (2)_QR.png", "a_b (3)_QR.png", "a_b_QR.png", "c_QR.png"}));
        const auto decoded = [&](const char* name) {
            return QrCodeDecoder::DecodeQrTexts(QImage(dir.filePath(name), "PNG"));
        };
        QCOMPARE(decoded("a_b_QR.png"), QStringList{LinkA});
        QCOMPARE(decoded("a_b (2)_QR.png"), QStringList{LinkB});
        QCOMPARE(decoded("a_b (3)_QR.png"), QStringList{LinkC});
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QCOMPARE(Mode(dir.filePath(name)), 0600);
    }

    void aCollisionAtTheLengthLimitStaysWithinIt() {
        QTemporaryDir dir;
        const QString longName(300, u'x');
        QCOMPARE(
            AccountExporter::WriteQrPictures(dir.path(), {{longName, LinkA}, {longName, LinkB}}),
            2);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        // The number must fit in the limit too: " (2)" takes 4 bytes, so the name is cut to 244
        // and 244 + 4 + 7 makes 255 again. Adding it after the cut to 248 would give 259.
        QCOMPARE(files,
                 (QStringList{QString(244, u'x') + " (2)_QR.png", QString(248, u'x') + "_QR.png"}));
    }

    // A file that cannot be written is skipped and not counted; the others are written.
    void anUnwritableFileCountsAsNotWritten() {
        QTemporaryDir dir;
        // A folder in the way of b's picture.
        QVERIFY(QDir(dir.path()).mkdir("b_QR.png"));
        // QtTest fails a test whose ignored message does not arrive, so this also checks that the
        // skip is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Skipped the QR picture b_QR.png"));
        // The failing account stands in the middle, so the picture of c shows that the export goes
        // on after a failure.
        QCOMPARE(AccountExporter::WriteQrPictures(dir.path(),
                                                  {{"a", LinkA}, {"b", LinkB}, {"c", LinkC}}),
                 2);
        QVERIFY(QFileInfo(dir.filePath("a_QR.png")).isFile());
        QVERIFY(QFileInfo(dir.filePath("c_QR.png")).isFile());
        QVERIFY(QFileInfo(dir.filePath("b_QR.png")).isDir());
        // No half-written temporary file stays behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void aPlantedSymlinkIsNotFollowed() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("victim");
        {
            // The inner scope closes the file, so its text is written out before the export runs.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QVERIFY(QFile::link(target, dir.filePath("a_QR.png")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("symbolic link"));
        QCOMPARE(AccountExporter::WriteQrPictures(dir.path(), {{"a", LinkA}, {"b", LinkB}}), 1);
        QCOMPARE(ReadAll(target), QByteArray("keep me"));
        QVERIFY(QFileInfo(dir.filePath("a_QR.png")).isSymLink());

        // The same link refuses a single write as well, but here the caller gets an exception
        // instead of a log line and a count.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 AccountExporter::WriteLinkFile(dir.filePath("a_QR.png"), LinkA));
        QCOMPARE(ReadAll(target), QByteArray("keep me"));
    }

    void aMissingFolderWritesNothing() {
        QTemporaryDir dir;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Skipped the QR picture a_QR.png"));
        // A folder that does not exist fails for each account like any other write error: the
        // export returns 0 and does not throw.
        QCOMPARE(AccountExporter::WriteQrPictures(dir.filePath("gone"), {{"a", LinkA}}), 0);
    }

    // The log names the file, never the link with its secret.
    void noLinkInTheLog() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("a_QR.png"));
        // A message handler is a plain function pointer, so the lambda can capture nothing and the
        // text it looks for is written out. The second text is the start of LinkA's secret, which
        // catches a secret logged without its parameter name. The folder made above forces the
        // failure that gets logged.
        QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                if (message.contains("secret=") || message.contains("JBSWY3DP"))
                    qFatal("A link reached the log");
            });
        const int written = AccountExporter::WriteQrPictures(dir.path(), {{"a", LinkA}});
        // The handler holds for the whole process. It is put back before the comparison, because a
        // failing QCOMPARE returns at once and would leave it installed for later tests.
        qInstallMessageHandler(previous);
        QCOMPARE(written, 0);
    }
};

// A core application is enough, since QImage works without a GUI one. The moc include below
// belongs to a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(AccountExporterTest)
#include "tst_accountexporter.moc"
