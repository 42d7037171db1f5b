/*
 * Tests the form that adds accounts in three ways: typed fields, a pasted link or pictures of QR
 * codes. A parsed link fills the same fields that the manual tab uses, and Save then builds
 * accounts from whatever the open tab holds. Pictures take a separate path: they are read
 * asynchronously into rows, and the ticked rows are built into accounts by their own call. Helpers
 * write migration links and PNG files byte by byte, so that limits and failures can be reached
 * without stored sample files.
 */
#include "support/MigrationLink.h"
#include "viewmodels/accounts/QrImportReader.h"
#include "viewmodels/accounts/QrPictureFixture.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtEndian>

namespace {

const QString KnownSecret = QStringLiteral("JBFHX9CSUMMI2IFV");
const QString OtherSecret = QStringLiteral("GEZDGNBVGY3TQOJQ");

ServiceProviderPtr Provider(const QString& name) {
    auto provider = std::make_shared<ServiceProvider>();
    provider->SetName(name);
    return provider;
}

CategoryPtr NamedCategory(const QString& name) {
    auto category = std::make_shared<Category>();
    category->SetName(name);
    return category;
}

// Three accounts in one migration link: alice, bob and carol of Example.
QString ThreeAccountLink() {
    using namespace MigrationLink;
    // Each entry is another occurrence of field 1, which is how a repeated message is encoded. The
    // save test relies on the order of the names and on each entry carrying KnownSecret.
    return Proto()
        .Message(1, Entry("alice", "Example"))
        .Message(1, Entry("bob", "Example"))
        .Message(1, Entry("carol", "Example"))
        .Link();
}

// The CRC-32 that PNG chunks carry.
quint32 Crc32(const QByteArray& bytes) {
    // This is the bitwise form of the checksum: it starts with all ones, works from the lowest bit
    // up and inverts the result at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters because char may be signed: a byte such as 0x89 would otherwise be
        // sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        // The mask 0 - (crc & 1) is all ones when the lowest bit is 1 and zero otherwise, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One PNG chunk: length, type, data and CRC.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    // PNG stores its numbers with the highest byte first, whatever the byte order of the machine.
    const auto bigEndian = [](quint32 value) {
        value = qToBigEndian(value);
        return QByteArray(reinterpret_cast<const char*>(&value), 4);
    };
    // The length counts the data alone, while the CRC covers type and data. An empty chunk
    // therefore has length 0 but still needs a CRC over its four type letters.
    return bigEndian(quint32(data.size())) + type + data + bigEndian(Crc32(type + data));
}

// A PNG whose header claims `width` by `height` pixels and that holds no pixel data.
QByteArray PngHeaderOnly(quint32 width, quint32 height) {
    // The numbers are padded to eight hex digits to give four bytes each: 8000 is 1f40, which
    // becomes 00001f40.
    const QByteArray size =
        QByteArray::fromHex(QByteArray::number(width, 16).rightJustified(8, '0') +
                            QByteArray::number(height, 16).rightJustified(8, '0'));
    // The checksums are correct and the chunks are in order, so a reader can take the size from
    // the header and refuse the picture before it needs any pixels.
    return QByteArray::fromHex("89504e470d0a1a0a") +
           PngChunk("IHDR", size + QByteArray::fromHex("0802000000")) + PngChunk("IDAT", {}) +
           PngChunk("IEND", {});
}

// Gives file:name:status for each row. Rows without an account have an empty name, hence the
// double colon in "blank.png::No QR code found".
QStringList Statuses(const QrImportItemListModel& rows) {
    QStringList statuses;
    for (const QrImportItemViewModel* row : rows.Items())
        statuses.append(row->SourceFile() + u':' + row->Name() + u':' + row->Status());
    return statuses;
}

} // namespace

class UnifiedAddAccountViewModelTest : public QObject {
    Q_OBJECT

    QrPictureFixture _pictures;

    static std::unique_ptr<UnifiedAddAccountViewModel> Form(const AccountList& existing = {},
                                                            IDialogHost* dialogs = nullptr) {
        // The providers are passed unsorted and in mixed case on purpose. The form sorts them, so
        // the tests use the indexes 0 Alpha, 1 beta, 2 GitHub and 3 for the custom entry.
        return std::make_unique<UnifiedAddAccountViewModel>(
            CategoryList{NamedCategory(QStringLiteral("Work"))},
            ServiceProviderList{Provider(QStringLiteral("beta")),
                                Provider(QStringLiteral("GitHub")),
                                Provider(QStringLiteral("Alpha"))},
            existing, dialogs);
    }
    static void Add(UnifiedAddAccountViewModel& form, const QStringList& paths) {
        QFuture<void> added = form.AddQrImagesAsync(QrPictureFixture::Sources(paths));
        // Busy has to be set before the call returns. It is checked again once the future has
        // finished, because a form that stayed busy would block the next batch.
        QVERIFY(form.IsBusy());
        QTRY_VERIFY(added.isFinished());
        QVERIFY(!form.IsBusy());
    }

private slots:
    void aFreshFormHasItsDefaultsAndSortedProviders() {
        const auto form = Form();
        QCOMPARE(form->Digits(), QStringLiteral("6"));
        QCOMPARE(form->Period(), QStringLiteral("30"));
        QCOMPARE(form->Type(), OtpType::Totp);
        QVERIFY(!form->IsUrlValid());
        QCOMPARE(form->UrlParseStatusColor(), QStringLiteral("#F44336"));
        QCOMPARE(form->QrSummaryText(), QStringLiteral("0/0 (0)"));
        // The order ignores letter case; a plain comparison would put "GitHub" before "beta". The
        // custom entry isn't sorted in but always comes last.
        QCOMPARE(form->ServiceProviderNames(),
                 (QStringList{"Alpha", "beta", "GitHub", "✎ Custom Provider"}));
        QCOMPARE(form->ServiceProviders().back(),
                 UnifiedAddAccountViewModel::CustomProviderSentinel());
        // The null Id tells the custom entry apart from real providers.
        QVERIFY(form->CustomProviderSentinel()->Id().isNull());
        QCOMPARE(form->OtpTypes(), (QStringList{"Totp", "Hotp"}));
    }

    void choosingAProviderFillsOrFreesTheIssuer() {
        const auto form = Form();
        QSignalSpy shown(form.get(), &UnifiedAddAccountViewModel::ShowIssuerInputChanged);
        form->SetSelectedServiceProviderIndex(2);
        QCOMPARE(form->Issuer(), QStringLiteral("GitHub"));
        QVERIFY(!form->ShowIssuerInput());
        // The custom entry clears the issuer and shows its input, so that the previous provider's
        // name isn't saved by mistake.
        form->SetSelectedServiceProviderIndex(3);
        QCOMPARE(form->Issuer(), QStringLiteral(""));
        QVERIFY(form->ShowIssuerInput());
        form->SetIssuer(QStringLiteral("Mine"));
        // Selecting nothing hides the input but keeps the issuer that was typed. Each of the three
        // selections signals once, hence the count of 3 below.
        form->SetSelectedServiceProviderIndex(-1);
        QVERIFY(!form->ShowIssuerInput());
        QCOMPARE(form->Issuer(), QStringLiteral("Mine"));
        QCOMPARE(shown.count(), 3);
    }

    void eachLinkGivesItsStatus_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");

        const QString ok = QStringLiteral("解析成功");
        const QString typed = QStringLiteral("typed");
        // A blank link is no error worth a message: the status is empty, yet the link doesn't
        // count as valid.
        QTest::newRow("blank") << "  \n "
                               << "" << false << typed;
        QTest::newRow("not a URI") << "just text"
                                   << "Invalid URI" << false << typed;
        QTest::newRow("other scheme") << "https://example.com/?secret=" + KnownSecret
                                      << "Not an otpauth URI" << false << typed;
        QTest::newRow("other host")
            << "otpauth://push/a?secret=" + KnownSecret << "Unsupported OTP type" << false << typed;
        QTest::newRow("no secret") << "otpauth://totp/a?issuer=b"
                                   << "Missing secret" << false << typed;
        // The digits 1 and 0 are not in the Base32 alphabet, which has only A to Z and 2 to 7.
        QTest::newRow("secret not Base32") << "otpauth://totp/a?secret=JBSW1DP0"
                                           << "Invalid secret (not Base32)" << false << typed;
        QTest::newRow("digits 0") << "otpauth://totp/a?digits=0&secret=" + KnownSecret
                                  << "Invalid digits" << false << typed;
        QTest::newRow("digits 11") << "otpauth://totp/a?digits=11&secret=" + KnownSecret
                                   << "Invalid digits" << false << typed;
        // Ten is the largest number of digits accepted, so the rows for 10 and 11 pin the upper
        // limit from both sides.
        QTest::newRow("digits 10")
            << "otpauth://totp/a?digits=10&secret=" + KnownSecret << ok << true << "a";
        QTest::newRow("period 0") << "otpauth://totp/a?period=0&secret=" + KnownSecret
                                  << "Invalid period" << false << typed;
        QTest::newRow("period 601") << "otpauth://totp/a?period=601&secret=" + KnownSecret
                                    << "Invalid period" << false << typed;
        // 600 seconds is the longest period accepted, and 601 above is the first one refused.
        QTest::newRow("period 600")
            << "otpauth://totp/a?period=600&secret=" + KnownSecret << ok << true << "a";
        // Counter-based codes don't use a period, so a value that fails for totp is accepted here.
        QTest::newRow("counter-based, period 0")
            << "otpauth://hotp/a?period=0&counter=5&secret=" + KnownSecret << ok << true << "a";
        // The name is %20, which decodes to a single space and is empty once trimmed.
        QTest::newRow("blank name") << "otpauth://totp/Example:%20?secret=" + KnownSecret
                                    << "Missing account name" << false << typed;
        QTest::newRow("upper-case scheme and host")
            << "OTPAUTH://TOTP/Example:alice?secret=" + KnownSecret << ok << true << "alice";
        QTest::newRow("SHA256") << "otpauth://totp/a?algorithm=SHA256&secret=" + KnownSecret
                                << "Unsupported algorithm (only SHA1)" << false << typed;
        QTest::newRow("sha1 in lower case")
            << "otpauth://totp/a?algorithm=sha1&secret=" + KnownSecret << ok << true << "a";
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
        QTest::newRow("counter beyond 32 bits")
            << "otpauth://hotp/a?counter=4294967296&secret=" + KnownSecret << "Invalid counter"
            << false << typed;
        // The status tells how many accounts were found, while the fields show only the first of
        // them.
        QTest::newRow("migration, 3 accounts")
            << ThreeAccountLink() << "解析成功：找到 3 个账号" << true << "alice";
        QTest::newRow("broken migration") << "otpauth-migration://offline?data=!!!!"
                                          << "解析失败：Invalid Base64 data" << false << typed;
        using namespace MigrationLink;
        // The first entry is fine and the second isn't. One bad entry fails the whole link, so the
        // name field doesn't change to "a".
        QTest::newRow("migration with MD5")
            << Proto()
                   .Message(1, Entry("a", "b"))
                   .Message(1, Entry("c", "d").Varint(Algorithm, 4))
                   .Link()
            << "解析失败：Unsupported algorithm (only SHA1)" << false << typed;
        QTest::newRow("migration counter beyond 32 bits")
            << Proto()
                   .Message(1, Entry("a", "b").Varint(Type, Hotp).Varint(Counter, 1ull << 32))
                   .Link()
            << "解析失败：Invalid counter" << false << typed;
    }
    void eachLinkGivesItsStatus() {
        QFETCH(QString, link);
        QFETCH(QString, status);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        const auto form = Form();
        form->SetName(QStringLiteral("typed"));
        // A valid link goes in first so that the form has a good state to lose; otherwise a link
        // that is ignored would look the same as one that is refused. This link sets the name to
        // "x", so "typed" has to be entered again after it.
        form->SetOtpAuthUrl(QStringLiteral("otpauth://totp/x?secret=") + KnownSecret);
        form->SetName(QStringLiteral("typed"));
        form->SetOtpAuthUrl(link);
        QCOMPARE(form->UrlParseStatus(), status);
        QCOMPARE(form->IsUrlValid(), valid);
        QCOMPARE(form->UrlParseStatusColor(), valid ? "#4CAF50" : "#F44336");
        // A failed parse leaves the fields alone.
        QCOMPARE(form->Name(), name);
    }

    void aLinkSelectsItsProvider_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("shownIssuer");
        QTest::addColumn<int>("provider");
        // The provider is found regardless of letter case, and the issuer then takes the
        // provider's spelling.
        QTest::newRow("known, other case") << "github"
                                           << "GitHub" << 2;
        // An issuer without a matching provider selects the custom entry, which keeps the name
        // from the link and shows it in the issuer input.
        QTest::newRow("unknown") << "Acme Corp"
                                 << "Acme Corp" << 3;
        // Without an issuer no provider is selected, not even the custom entry, so the input stays
        // hidden.
        QTest::newRow("none") << ""
                              << "" << -1;
    }
    void aLinkSelectsItsProvider() {
        QFETCH(QString, issuer);
        QFETCH(QString, shownIssuer);
        QFETCH(int, provider);
        const auto form = Form();
        // Both values go in through one arg call, so the "%20" within the issuer is not taken for
        // another place marker.
        form->SetOtpAuthUrl(
            QStringLiteral("otpauth://totp/alice?secret=%1&issuer=%2")
                .arg(KnownSecret, QString(issuer).replace(u' ', QStringLiteral("%20"))));
        QVERIFY(form->IsUrlValid());
        QCOMPARE(form->Issuer(), shownIssuer);
        QCOMPARE(form->SelectedServiceProviderIndex(), provider);
        QCOMPARE(form->ShowIssuerInput(), provider == 3);
    }

    void manualInputIsCheckedOnSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("period");
        // The type is the index into OtpTypes: 0 for Totp and 1 for Hotp.
        QTest::addColumn<int>("type");
        // The error shown, or "name|secret|digits|period" of the account.
        QTest::addColumn<QString>("outcome");

        // Text that is no number falls back to the default of 6 and raises no error.
        QTest::newRow("letters as digits") << "a" << KnownSecret << "six"
                                           << "30" << 0 << "a|" + KnownSecret + "|6|30";
        // Name and digits are trimmed, and an empty period becomes the default of 30.
        QTest::newRow("blanks around 7, no period") << " a " << KnownSecret << " 7 "
                                                    << "" << 0 << "a|" + KnownSecret + "|7|30";
        // Blanks are removed everywhere in the secret, also inside it, but its letters are stored
        // as typed.
        QTest::newRow("secret with spaces keeps its case") << "a"
                                                           << " jbsw y3dp "
                                                           << "6"
                                                           << "30" << 0 << "a|jbswy3dp|6|30";
        // Hyphens and padding pass the Base32 check and are stored unchanged, so later readers of
        // the secret have to cope with them.
        QTest::newRow("hyphens and padding") << "a"
                                             << "JBSW-Y3DP=="
                                             << "6"
                                             << "30" << 0 << "a|JBSW-Y3DP==|6|30";
        QTest::newRow("name of spaces") << "   " << KnownSecret << "6"
                                        << "30" << 0 << "Missing account name";
        QTest::newRow("no secret") << "a"
                                   << " "
                                   << "6"
                                   << "30" << 0 << "Missing secret";
        QTest::newRow("not Base32") << "a"
                                    << "JBSWY3DP!"
                                    << "6"
                                    << "30" << 0 << "Invalid secret (not Base32)";
        // One Base32 letter carries 5 bits, too few for a single byte, so there is nothing to
        // decode.
        QTest::newRow("one letter") << "a"
                                    << "J"
                                    << "6"
                                    << "30" << 0 << "Invalid secret (not Base32)";
        QTest::newRow("digits 0") << "a" << KnownSecret << "0"
                                  << "30" << 0 << "Invalid digits";
        // Unlike "six", "-1" is a number, so it is checked against the range and doesn't fall back
        // to the default.
        QTest::newRow("digits -1") << "a" << KnownSecret << "-1"
                                   << "30" << 0 << "Invalid digits";
        QTest::newRow("digits 11") << "a" << KnownSecret << "11"
                                   << "30" << 0 << "Invalid digits";
        QTest::newRow("digits 10, period 600") << "a" << KnownSecret << "10"
                                               << "600" << 0 << "a|" + KnownSecret + "|10|600";
        QTest::newRow("period 0") << "a" << KnownSecret << "6"
                                  << "0" << 0 << "Invalid period";
        QTest::newRow("period 601") << "a" << KnownSecret << "6"
                                    << "601" << 0 << "Invalid period";
        // The period isn't checked for Hotp, and the 0 is saved as it stands.
        QTest::newRow("counter-based, period 0") << "a" << KnownSecret << "6"
                                                 << "0" << 1 << "a|" + KnownSecret + "|6|0";
    }
    void manualInputIsCheckedOnSave() {
        QFETCH(QString, name);
        QFETCH(QString, secret);
        QFETCH(QString, digits);
        QFETCH(QString, period);
        QFETCH(int, type);
        QFETCH(QString, outcome);
        const auto form = Form();
        form->SetName(name);
        form->SetSecret(secret);
        form->SetDigits(digits);
        form->SetPeriod(period);
        form->SetTypeIndex(type);
        // No tab is selected first: a fresh form saves from the manual fields.
        const QVariant saved = form->Save();
        // Error texts contain no bar, so a bar in the expected outcome marks the rows that should
        // save an account.
        if (!outcome.contains(u'|')) {
            // A failed save returns an invalid QVariant and leaves its reason in ErrorText.
            QVERIFY(!saved.isValid());
            QCOMPARE(form->ErrorText(), outcome);
            // Editing a field takes the complaint away.
            form->SetName(name + u'x');
            QCOMPARE(form->ErrorText(), QStringLiteral(""));
            return;
        }
        QVERIFY(saved.canConvert<AccountList>());
        const AccountList accounts = saved.value<AccountList>();
        QCOMPARE(accounts.size(), size_t(1));
        const Account& a = *accounts.front();
        QCOMPARE(QStringList({a.Name(), a.Secret(), QString::number(a.Digits()),
                              QString::number(a.Period())})
                     .join(u'|'),
                 outcome);
        QCOMPARE(a.Type(), static_cast<OtpType>(type));
        QCOMPARE(form->ErrorText(), QStringLiteral(""));
    }

    void saveTakesWhatTheOpenTabHolds() {
        const auto form = Form();
        form->SetSelectedCategoryIndex(0);
        form->SetSelectedTabIndex(UnifiedAddAccountViewModel::LinkTab);
        // Fields typed on the manual tab are not a parsed link.
        form->SetName(QStringLiteral("a"));
        form->SetSecret(KnownSecret);
        QVERIFY(!form->Save().isValid());

        form->SetOtpAuthUrl(ThreeAccountLink());
        // All three accounts of the link are saved, not just the one shown in the fields, and each
        // goes into the chosen category.
        AccountList accounts = form->Save().value<AccountList>();
        QStringList names;
        for (const AccountPtr& account : accounts) {
            names.append(account->Name());
            QCOMPARE(account->Group(), QStringLiteral("Work"));
            QCOMPARE(account->Secret(), KnownSecret);
        }
        QCOMPARE(names, (QStringList{"alice", "bob", "carol"}));

        // The first account is saved as the fields show it, counter not taken over.
        form->SetOtpAuthUrl(QStringLiteral("otpauth://hotp/Example:dave?counter=9&secret=") +
                            KnownSecret);
        // Editing a field after parsing changes what is saved: the account is named "david"
        // although the link says "dave".
        form->SetName(QStringLiteral("david"));
        accounts = form->Save().value<AccountList>();
        QCOMPARE(accounts.size(), size_t(1));
        QCOMPARE(accounts.front()->Name(), QStringLiteral("david"));
        QCOMPARE(accounts.front()->Counter(), 0);
        QCOMPARE(accounts.front()->Type(), OtpType::Hotp);

        form->SetSelectedTabIndex(UnifiedAddAccountViewModel::QrTab);
        // Save returns nothing on the QR tab here, where no picture was added, nor for the tab
        // index 7 below.
        QVERIFY(!form->Save().isValid());
        form->SetSelectedTabIndex(7);
        QVERIFY(!form->Save().isValid());
    }

    void picturesGiveOneRowPerCode() {
        const auto form = Form();
        QAbstractItemModelTester tester(form->QrItems());
        QSignalSpy summary(form.get(), &UnifiedAddAccountViewModel::QrSummaryTextChanged);
        using namespace MigrationLink;
        // Expected are two rows from two.png, one from the blank picture and two from odd.png,
        // where one text is no link and the other names an algorithm that isn't supported.
        Add(*form,
            {_pictures.Picture(QStringLiteral("two.png"),
                               {QrPictureFixture::Link("Example", "alice", KnownSecret),
                                QrPictureFixture::Link("Example", "bob", OtherSecret)}),
             _pictures.Picture(QStringLiteral("blank.png"), {}),
             _pictures.Picture(QStringLiteral("odd.png"),
                               {QStringLiteral("hello"),
                                Proto().Message(1, Entry("c", "d").Varint(Algorithm, 2)).Link()})});
        QStringList rows = Statuses(*form->QrItems());
        // Sorting makes the check independent of the order in which the codes within one picture
        // are found.
        rows.sort();
        QCOMPARE(rows,
                 (QStringList{"blank.png::No QR code found", "odd.png::Invalid", "odd.png::Invalid",
                              "two.png:alice:Ready", "two.png:bob:Ready"}));
        QStringList details;
        for (const QrImportItemViewModel* row : form->QrItems()->Items())
            details.append(row->StatusDetails());
        QVERIFY(details.contains("No QR code found"));
        QVERIFY(details.contains("Invalid URI"));
        QVERIFY(details.contains("Unsupported algorithm (only SHA1)"));
        // Only the two ready rows can be ticked, so the three others appear just in the total of
        // 5.
        QCOMPARE(form->QrSummaryText(), QStringLiteral("2/2 (5)"));

        // Adding the pictures has signalled already; clearing the spy leaves only the signal
        // caused by the tick. The first row belongs to two.png whichever of its codes was found
        // first, so it is a ready one.
        summary.clear();
        form->QrItems()->Items().front()->SetIsSelected(false);
        QCOMPARE(summary.count(), 1);
        QCOMPARE(form->QrSummaryText(), QStringLiteral("1/2 (5)"));
        form->SetSelectedCategoryIndex(0);
        const AccountList accounts = form->BuildAccountsFromQrImport();
        QCOMPARE(accounts.size(), size_t(1));
        QCOMPARE(accounts.front()->Group(), QStringLiteral("Work"));

        form->ClearQrImages();
        QCOMPARE(form->QrItems()->Count(), 0);
        QCOMPARE(form->QrSummaryText(), QStringLiteral("0/0 (0)"));
    }

    void storedAccountsMarkTheirRows() {
        const QString picture = _pictures.Picture(
            QStringLiteral("codes.png"),
            {QrPictureFixture::Link("Example", "same-secret", KnownSecret),
             QrPictureFixture::Link("EXAMPLE", "Bob", OtherSecret),
             QrPictureFixture::Link("Other", "new", QStringLiteral("MFRGGZDFMZTWQ2LK"))});
        // Each stored account tests one rule. The first matches by secret in spite of its lower
        // case and other name, and the second by issuer and name in spite of another secret. The
        // third has the same secret as "new" but is counter-based, and accounts of different types
        // never match.
        const auto form =
            Form({QrPictureFixture::Stored("Else", "else", KnownSecret.toLower()),
                  QrPictureFixture::Stored(" example ", "bob", QStringLiteral("AAAA")),
                  QrPictureFixture::Stored("Other", "elsewhere", QStringLiteral("MFRGGZDFMZTWQ2LK"),
                                           OtpType::Hotp)});
        // The same picture twice: only stored accounts count, so the copies stay ready.
        Add(*form, {picture, picture});
        QStringList rows = Statuses(*form->QrItems());
        // Two copies of the picture give each row twice, and both copies of "new" stay ready.
        // QrImportViewModel would mark the later one as "Duplicate in import".
        QCOMPARE(rows.count("codes.png:new:Ready"), 2);
        QCOMPARE(rows.count("codes.png:same-secret:Duplicate"), 2);
        QCOMPARE(rows.count("codes.png:Bob:Duplicate"), 2);
        for (const QrImportItemViewModel* row : form->QrItems()->Items()) {
            QCOMPARE(row->IsSelected(), row->Name() == u"new");
            if (row->Name() != u"new")
                QCOMPARE(row->StatusDetails(), QStringLiteral("Already exists"));
        }
    }

    // More pictures than the pool has threads, finishing in any order: the rows still come in the
    // order the pictures were chosen.
    void aLargeBatchKeepsThePicturesOrder() {
        // With 4 threads this makes 13 pictures, so some have to wait for a free thread. All share
        // one secret, which is harmless because this form compares only with stored accounts.
        const int count = 3 * QThread::idealThreadCount() + 1;
        QStringList paths;
        QStringList expected;
        for (int n = 0; n < count; ++n) {
            const QString name = QStringLiteral("n%1").arg(n);
            paths.append(_pictures.Picture(name + QStringLiteral(".png"),
                                           {QrPictureFixture::Link("Example", name, KnownSecret)}));
            expected.append(name + QStringLiteral(".png:") + name + QStringLiteral(":Ready"));
        }
        const auto form = Form();
        Add(*form, paths);
        // The rows are compared unsorted, since their order is what this test is about.
        QCOMPARE(Statuses(*form->QrItems()), expected);
    }

    void aPictureThatCannotBeReadStopsTheBatch_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a picture") << "notes.png" << QByteArray("just text\n")
                                       << "notes.png is not a picture that can be read.";
        // 8000 x 8000 is 64 million pixels, twice the limit. The file has no pixel data, so this
        // message can only come from the size in the header.
        QTest::newRow("too large") << "huge.png" << PngHeaderOnly(8000, 8000)
                                   << "huge.png is too large (8000 x 8000 pixels); at most 32 "
                                      "million pixels are supported.";
    }
    void aPictureThatCannotBeReadStopsTheBatch() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile bad(dir.filePath(file));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(content);
        // Closing writes out the buffered content; the reader would otherwise find an empty or
        // partial file.
        bad.close();
        const auto form = Form();
        const QString good = _pictures.Picture(
            QStringLiteral("good.png"), {QrPictureFixture::Link("Example", "alice", KnownSecret)});
        // This has to come before the batch runs. It also makes the warning mandatory, because
        // QTest fails a test whose expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        Add(*form, {good, bad.fileName(), good});
        // The row read before the bad file is kept, and the good picture after it is not added.
        QCOMPARE(Statuses(*form->QrItems()), QStringList{"good.png:alice:Ready"});
        QCOMPARE(form->QrStatusText(), message);
        // A new batch starts without the old complaint.
        Add(*form, {good});
        QCOMPARE(form->QrStatusText(), QStringLiteral(""));
        // The second batch is appended to the row left by the first, which makes two.
        QCOMPARE(form->QrItems()->Count(), 2);
    }

    void thePickerOffersPicturesAndAddsWhatIsChosen() {
        // The host is declared before the form so that it is destroyed after it, as the form holds
        // a plain pointer to it.
        PickingDialogHost host;
        const auto form = Form({}, &host);
        // The host has no paths yet, as when the user cancels the dialog: it is asked once, and
        // the form doesn't become busy.
        form->SelectQrImages();
        QCOMPARE(host.Picks, 1);
        QVERIFY(host.Multiple);
        QCOMPARE(host.Title, QStringLiteral("Select QR images..."));
        QCOMPARE(host.Filters.size(), 1);
        QCOMPARE(host.Filters.front().Name, QStringLiteral("Image files"));
        QCOMPARE(host.Filters.front().Patterns,
                 (QStringList{"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.webp"}));
        QVERIFY(!form->IsBusy());

        host.Paths = {_pictures.Picture(QStringLiteral("a.png"),
                                        {QrPictureFixture::Link("Example", "alice", KnownSecret)})};
        form->SelectQrImages();
        // Reading goes on after SelectQrImages returns, so the test waits for the row to appear.
        // Choosing the same file again adds a second row.
        QTRY_COMPARE(form->QrItems()->Count(), 1);
        form->SelectQrImages();
        QTRY_COMPARE(form->QrItems()->Count(), 2);
        QTRY_VERIFY(!form->IsBusy());
    }

    void keysIgnoreBlanksAndLetterCase() {
        const AccountPtr account =
            QrPictureFixture::Stored(QStringLiteral(" Example "), QStringLiteral("alice smith"),
                                     QStringLiteral(" jbsw y3dp "), OtpType::Hotp);
        // Both keys start with the type's number, 1 for Hotp, so accounts of different types never
        // share a key. The secret loses all its blanks, while issuer and name are only trimmed:
        // "alice smith" keeps its inner space.
        QCOMPARE(QrImportReader::BuildSecretKey(*account), QStringLiteral("1|JBSWY3DP"));
        QCOMPARE(QrImportReader::BuildNameKey(*account), QStringLiteral("1|EXAMPLE|ALICE SMITH"));
    }
};

QTEST_MAIN(UnifiedAddAccountViewModelTest)
#include "tst_unifiedaddaccountviewmodel.moc"
