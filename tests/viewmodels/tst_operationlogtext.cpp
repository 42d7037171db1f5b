/*
 * Checks the functions that turn a stored log entry into display text by running tables of input
 * and expected output through them. The stored operation comes first in the path: it picks the
 * rule by which the target and then the details are read, so those functions get the raw operation
 * beside their own text. Whatever no rule recognises is expected back unchanged. The texts come
 * from the dictionary of the running application, which the fixture rebuilds around each row; the
 * last test takes it away to show what remains.
 */
#include "viewmodels/OperationLogText.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QTest>

#include <memory>

using namespace OperationLogText;

// The translation of stored log entries, row by row: what the log page and the dashboard show
// for an operation, a target and details, in English unless a row says otherwise.
class OperationLogTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;

    // An empty language leaves the English that init applied, so a row with "" in its language
    // column needs no switch. It has to run before the translation call, because the texts are
    // looked up in the language current at that moment.
    void UseLanguage(const QString& language) {
        if (!language.isEmpty())
            AppAppearance::ApplyLanguage(language);
    }

private slots:
    // Qt Test calls this before each data row, not once per table, so a row that switches to
    // Chinese cannot affect the next one. The pointer must be empty by now: make_unique builds the
    // new application before the assignment would release an old one, and a second living
    // UiApplication throws std::logic_error.
    void init() {
        _app = std::make_unique<UiApplication>();
        // A new application starts with Chinese texts. Without this call the English expectations
        // below would fail.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
    }
    // Runs after each row, also after a failed one. Resetting an empty pointer does nothing, so a
    // test may drop the application itself.
    void cleanup() { _app.reset(); }

    // The literals reach the QString columns decoded as UTF-8, which the Chinese rows need. A
    // literal "" becomes an empty text that is not null, so this table does not cover null;
    // absentTextsStayAbsent does.
    void operations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("shown");
        QTest::newRow("add account") << "op.add_account"
                                     << "Add Account";
        QTest::newRow("update account") << "op.update_account"
                                        << "Update Account";
        QTest::newRow("delete account") << "op.delete_account"
                                        << "Delete Account";
        QTest::newRow("add category") << "op.add_category"
                                      << "Add Category";
        QTest::newRow("update category") << "op.update_category"
                                         << "Update Category";
        QTest::newRow("delete category") << "op.delete_category"
                                         << "Delete Category";
        QTest::newRow("merge category") << "op.merge_category"
                                        << "Merge Category";
        QTest::newRow("export backup") << "op.export_backup"
                                       << "Export Backup";
        QTest::newRow("import backup") << "op.import_backup"
                                       << "Import Backup";
        QTest::newRow("update settings") << "op.update_settings"
                                         << "Update Settings";
        QTest::newRow("test log") << "op.test_log"
                                  << "Test Log";
        // The stored operation may be a Chinese text instead of a code. It is translated like the
        // code it stands for: this one gives the same "Add Account" as "op.add_account".
        QTest::newRow("synonym") << "新增账号"
                                 << "Add Account";
        QTest::newRow("synonym of a backup") << "导入备份"
                                             << "Import Backup";
        QTest::newRow("test log synonym") << "测试日志"
                                          << "Test Log";
        // Provider codes have dictionary texts, but the log shows them as stored.
        QTest::newRow("add provider") << "op.add_service_provider"
                                      << "op.add_service_provider";
        QTest::newRow("update provider") << "op.update_service_provider"
                                         << "op.update_service_provider";
        QTest::newRow("delete provider") << "op.delete_service_provider"
                                         << "op.delete_service_provider";
        // Codes are matched with exact letter case. "OP.ADD_ACCOUNT" is therefore an unknown
        // operation and comes back as stored, like "rename" in the next row.
        QTest::newRow("other letter case") << "OP.ADD_ACCOUNT"
                                           << "OP.ADD_ACCOUNT";
        QTest::newRow("unknown") << "rename"
                                 << "rename";
        // An empty operation counts as unknown too and stays empty; no placeholder text is put in
        // its place.
        QTest::newRow("empty") << ""
                               << "";
    }
    void operations() {
        QFETCH(QString, operation);
        QFETCH(QString, shown);
        QCOMPARE(TranslateOperation(operation), shown);
    }

    // A null text must not turn into a visible one. Where isNull is used the result has to be null
    // itself; the comparisons with "" are looser, since QString treats null and empty as equal.
    void absentTextsStayAbsent() {
        QVERIFY(TranslateOperation(QString()).isNull());
        QVERIFY(TranslateDashboardOperation(QString()).isNull());
        QCOMPARE(TranslateTarget(QStringLiteral("op.add_account"), QString()), QString(""));
        // The operation has a details rule of its own, yet absent details must not bring up that
        // rule's default values, such as the 6 digits and 30s that an account entry gets for keys
        // it lacks.
        QCOMPARE(TranslateDetails(QStringLiteral("op.add_account"), QString(), QString()),
                 QString(""));
        QVERIFY(TranslateThemeValue(QString()).isNull());
    }

    // The operation decides how a target is read: account operations split it into issuer and
    // name, the settings operation knows two fixed words, and updating or merging a category turns
    // an arrow. The same target under another operation is left alone, which several rows check in
    // pairs.
    void targets_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shown");
        QTest::newRow("issuer and name") << ""
                                         << "op.add_account"
                                         << "Mail / user1"
                                         << "Issuer：Mail，Account：user1";
        // Only the first " / " separates. "A / B / C" gives the issuer "A" and the account "B /
        // C", so an account name may contain the separator but an issuer cannot.
        QTest::newRow("split at the first slash") << ""
                                                  << "op.delete_account"
                                                  << "A / B / C"
                                                  << "Issuer：A，Account：B / C";
        // The separator takes one space from each side of the slash. The spaces left over, in
        // "Mail " and " user1", are trimmed before the labels are put in front.
        QTest::newRow("extra spaces around the slash") << ""
                                                       << "op.update_account"
                                                       << "Mail  /  user1"
                                                       << "Issuer：Mail，Account：user1";
        // The synonym has to select the account rule as well, not just translate the operation's
        // own name.
        QTest::newRow("synonym of an account operation") << ""
                                                         << "更新账号"
                                                         << "Mail / user1"
                                                         << "Issuer：Mail，Account：user1";
        // Without a separator there is no telling issuer from account, so the text stays bare and
        // gets no label.
        QTest::newRow("name only") << ""
                                   << "op.add_account"
                                   << "user1"
                                   << "user1";
        // The spaces belong to the separator. A slash inside a name, as in "a/b", does not split
        // it.
        QTest::newRow("slash without spaces") << ""
                                              << "op.add_account"
                                              << "a/b"
                                              << "a/b";
        // The colon and comma are the same fullwidth marks that the English rows expect. Only the
        // two labels change with the language.
        QTest::newRow("fullwidth marks in Chinese") << "zh-CN"
                                                    << "op.add_account"
                                                    << "Mail / user1"
                                                    << "服务商：Mail，账号：user1";
        QTest::newRow("security settings") << ""
                                           << "op.update_settings"
                                           << "Security"
                                           << "Security Settings";
        QTest::newRow("app settings") << ""
                                      << "更新设置"
                                      << "Settings"
                                      << "App Settings";
        // Just "Security" and "Settings" are known as targets of a settings entry; another word
        // such as "Time" is shown as stored.
        QTest::newRow("other settings target") << ""
                                               << "op.update_settings"
                                               << "Time"
                                               << "Time";
        // "Security" may also be the name a user gave a category. The operation is looked at
        // first, so such a name is not turned into "Security Settings".
        QTest::newRow("settings target of another operation") << ""
                                                              << "op.add_category"
                                                              << "Security"
                                                              << "Security";
        QTest::newRow("rename") << ""
                                << "op.update_category"
                                << "Work -> Office"
                                << "Work → Office";
        // Only the first " -> " is replaced, and the parts are not trimmed, unlike those of an
        // account target. The text splits into " A " and "B -> C", and joining them with " → "
        // gives " A  → B -> C", with both spaces after the A.
        QTest::newRow("merge, parts kept as they are") << ""
                                                       << "op.merge_category"
                                                       << " A  -> B -> C"
                                                       << " A  → B -> C";
        // Adding a category involves no second name, so an arrow in the target is part of the name
        // and stays.
        QTest::newRow("arrow of another operation") << ""
                                                    << "op.add_category"
                                                    << "Work -> Office"
                                                    << "Work -> Office";
        QTest::newRow("provider") << ""
                                  << "op.add_service_provider"
                                  << "Contoso"
                                  << "Contoso";
        QTest::newRow("empty") << ""
                               << "op.add_account"
                               << ""
                               << "";
    }
    void targets() {
        QFETCH(QString, language);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, shown);
        UseLanguage(language);
        QCOMPARE(TranslateTarget(operation, target), shown);
    }

    // The target is a column here too because settings details depend on it: pairs are translated
    // for "Settings", one fixed word for "Security", and nothing for other targets. In the
    // remaining groups the operation alone selects the rule, and many of their rows leave the
    // target empty.
    void details_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("shown");
        // Settings.
        QTest::newRow("settings")
            << ""
            << "op.update_settings"
            << "Settings"
            << "Theme=Dark; Language=en-US; RefreshPeriod=30; AutoLockMinutes=5"
            << "Theme: Dark; Language: en-US; Refresh Period: 30s; Auto-lock Time: 5 minutes";
        // Spaces around the keys, the values and the semicolon are dropped, and the parts are
        // joined again with "; ". The language value is shown as its code, not as a language name.
        QTest::newRow("settings, light theme and spaces") << ""
                                                          << "更新设置"
                                                          << "Settings"
                                                          << " Theme = Light ;Language=zh-CN"
                                                          << "Theme: Light; Language: zh-CN";
        // Each part falls back on its own. A known key with an unknown value keeps the value,
        // giving "Theme: Blue", while an unknown key or a part without "=" is kept whole, so "Font
        // = Inter" even retains the spaces around its equals sign.
        QTest::newRow("settings, other theme and keys") << ""
                                                        << "op.update_settings"
                                                        << "Settings"
                                                        << "Theme=Blue; Font = Inter; Plain"
                                                        << "Theme: Blue; Font = Inter; Plain";
        // The final semicolon leaves an empty last part. It is kept when the parts are joined,
        // hence the "; " at the end of the expected text.
        QTest::newRow("settings ending with a semicolon") << ""
                                                          << "op.update_settings"
                                                          << "Settings"
                                                          << "Theme=Dark;"
                                                          << "Theme: Dark; ";
        // The theme value is translated along with the key. The unit comes with the language as
        // well: "5分钟" has no space where English has "5 minutes". The separators stay the ASCII
        // colon and semicolon, unlike the fullwidth marks of the targets.
        QTest::newRow("settings in Chinese") << "zh-CN"
                                             << "op.update_settings"
                                             << "Settings"
                                             << "Theme=Dark; AutoLockMinutes=5"
                                             << "主题: 深色; 自动锁定时间: 5分钟";
        // Details of the security target are one fixed word, not a list of pairs.
        QTest::newRow("rotated secrets") << ""
                                         << "op.update_settings"
                                         << "Security"
                                         << "RotateAccountSecrets"
                                         << "Re-encrypted all account secrets";
        // Pairs are not translated under "Security", though the same text under "Settings" would
        // give "Theme: Dark".
        QTest::newRow("other security details") << ""
                                                << "op.update_settings"
                                                << "Security"
                                                << "Theme=Dark"
                                                << "Theme=Dark";
        QTest::newRow("settings details of another target") << ""
                                                            << "op.update_settings"
                                                            << "Time"
                                                            << "Theme=Dark"
                                                            << "Theme=Dark";
        // Backups.
        QTest::newRow("export") << ""
                                << "op.export_backup"
                                << "b.tolvanebackup"
                                << "Accounts=12; Categories=3"
                                << "12 accounts, 3 categories";
        // A zero count of updated accounts is left out, so "Updated=0" adds nothing while
        // "Skipped=1" is shown. The next row has these two the other way round.
        QTest::newRow("import") << ""
                                << "op.import_backup"
                                << "b.tolvanebackup"
                                << "Imported=5; Categories=2; Skipped=1; Updated=0"
                                << "imported 5 accounts, 2 categories, skipped 1";
        QTest::newRow("import, nothing skipped, some updated")
            << ""
            << "导入备份"
            << ""
            << "Imported=5; Categories=2; Skipped=0; Updated=4"
            << "imported 5 accounts, 2 categories, updated 4";
        // Keys in the details are matched in any letter case, unlike operation codes, which must
        // match exactly.
        QTest::newRow("keys without regard to case") << ""
                                                     << "op.export_backup"
                                                     << ""
                                                     << "accounts=4"
                                                     << "4 accounts";
        // The two keys differ only in case and so are one key. The later value wins, giving "2
        // accounts" and not 1, nor both.
        QTest::newRow("a later key replaces an earlier one") << ""
                                                             << "op.export_backup"
                                                             << ""
                                                             << "Accounts=1; ACCOUNTS=2"
                                                             << "2 accounts";
        // The only count is a zero and is left out, so no part remains to show. The stored text is
        // then returned instead of a blank field.
        QTest::newRow("only nothing skipped") << ""
                                              << "op.import_backup"
                                              << ""
                                              << "Skipped=0"
                                              << "Skipped=0";
        // Text without any "=" yields no counts and falls back to itself in the same way.
        QTest::newRow("no pairs") << ""
                                  << "op.export_backup"
                                  << ""
                                  << "done"
                                  << "done";
        // In Chinese the number stands inside the phrase, "共 12 个账号", so the dictionary text has
        // to set its position. The parts are still joined by an ASCII comma and a space.
        QTest::newRow("export in Chinese") << "zh-CN"
                                           << "op.export_backup"
                                           << ""
                                           << "Accounts=12; Categories=3"
                                           << "共 12 个账号, 3 个分类";
        // Accounts.
        QTest::newRow("account pairs")
            << ""
            << "op.add_account"
            << "Mail / user1"
            << "Id=0b6f; Type=Totp; Digits=6; Period=30; Group=-; Favorite=False"
            << "TOTP, 6 digits, 30s";
        // Missing keys get defaults: with only a type given, 6 digits and 30 seconds are shown.
        // The type is put in upper case, so "hotp" and "Totp" read "HOTP" and "TOTP".
        QTest::newRow("account type in lower case") << ""
                                                    << "op.update_account"
                                                    << ""
                                                    << "type=hotp"
                                                    << "HOTP, 6 digits, 30s";
        // Details may also be three words in the order type, digits, period. In this form the
        // period is shown as it stands: "60" gets no "s", while a pair Period=60 would give "60s".
        QTest::newRow("account in words") << ""
                                          << "op.delete_account"
                                          << ""
                                          << "TOTP 8 60"
                                          << "TOTP, 8 digits, 60";
        // Repeated spaces count as one separator and words after the third are ignored. "HOTP  6
        // 30 extra" is therefore read as HOTP, 6 and 30.
        QTest::newRow("account in words, more of them") << ""
                                                        << "删除账号"
                                                        << ""
                                                        << "HOTP  6 30 extra"
                                                        << "HOTP, 6 digits, 30";
        // Two words are not enough for this form. No default is filled in for the missing period,
        // as it would be for pairs; the text stays as stored.
        QTest::newRow("account in words, too few") << ""
                                                   << "op.add_account"
                                                   << ""
                                                   << "TOTP 8"
                                                   << "TOTP 8";
        // In the word form the type must be in upper case to be recognised. This is stricter than
        // the pair form, which accepts "hotp".
        QTest::newRow("account in words, other type") << ""
                                                      << "op.add_account"
                                                      << ""
                                                      << "totp 8 60"
                                                      << "totp 8 60";
        // Blank details give an empty text, not the three stored spaces and not the default digits
        // and period.
        QTest::newRow("account details blank") << ""
                                               << "op.add_account"
                                               << ""
                                               << "   "
                                               << "";
        // The unit for digits follows its number directly in Chinese, "8位", so the space in "8
        // digits" belongs to the English text. The period keeps its "s" in both languages.
        QTest::newRow("digits in Chinese, no space") << "zh-CN"
                                                     << "op.add_account"
                                                     << ""
                                                     << "Type=Totp; Digits=8; Period=60"
                                                     << "TOTP, 8位, 60s";
        // Categories and the rest.
        QTest::newRow("category name") << ""
                                       << "op.update_category"
                                       << ""
                                       << "Name"
                                       << "Updated name";
        QTest::newRow("category description") << ""
                                              << "op.update_category"
                                              << ""
                                              << "Description"
                                              << "Updated description";
        // This is a stored word of its own. It is matched whole, not put together from the "Name"
        // and "Description" cases.
        QTest::newRow("category name and description") << ""
                                                       << "op.update_category"
                                                       << ""
                                                       << "NameAndDescription"
                                                       << "Updated name and description";
        // A category word that is not known is shown as stored, without "Updated" in front.
        QTest::newRow("other category details") << ""
                                                << "op.update_category"
                                                << ""
                                                << "Colour"
                                                << "Colour";
        // The words are translated for an update only. Merging shares the arrow rule for targets
        // with it, but not this rule for details.
        QTest::newRow("merge details") << ""
                                       << "op.merge_category"
                                       << ""
                                       << "Name"
                                       << "Name";
        // Provider entries have no details rule. The same kind of pair under an export would give
        // "3 accounts".
        QTest::newRow("provider details") << ""
                                          << "op.add_service_provider"
                                          << ""
                                          << "Accounts=3"
                                          << "Accounts=3";
        QTest::newRow("empty") << ""
                               << "op.export_backup"
                               << ""
                               << ""
                               << "";
    }
    void details() {
        QFETCH(QString, language);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, details);
        QFETCH(QString, shown);
        UseLanguage(language);
        QCOMPARE(TranslateDetails(operation, target, details), shown);
    }

    // The dashboard uses two functions of its own, which translate less than those of the log
    // page. There is no language column, so each row runs in the English that init applied.
    void dashboard_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("shownOperation");
        QTest::addColumn<QString>("shownTarget");
        // The log page would show this target as "Issuer：Mail，Account：user1"; the dashboard leaves
        // it unsplit.
        QTest::newRow("account, target as stored") << "op.add_account"
                                                   << "Mail / user1"
                                                   << "Add Account"
                                                   << "Mail / user1";
        // The two settings targets are the ones the dashboard does translate, with the same result
        // as the log page.
        QTest::newRow("security settings") << "op.update_settings"
                                           << "Security"
                                           << "Update Settings"
                                           << "Security Settings";
        QTest::newRow("app settings") << "op.update_settings"
                                      << "Settings"
                                      << "Update Settings"
                                      << "App Settings";
        // The dashboard knows the codes only.
        QTest::newRow("synonym") << "更新设置"
                                 << "Settings"
                                 << "更新设置"
                                 << "Settings";
        // The arrow stays "->" here, where TranslateTarget would put "→".
        QTest::newRow("rename") << "op.update_category"
                                << "A -> B"
                                << "Update Category"
                                << "A -> B";
        QTest::newRow("provider") << "op.add_service_provider"
                                  << "Contoso"
                                  << "op.add_service_provider"
                                  << "Contoso";
        QTest::newRow("no target") << "op.test_log"
                                   << ""
                                   << "Test Log"
                                   << "";
    }
    // Both calls get the stored operation. Passing the translated "Update Settings" to the second
    // would match no code and leave the target untranslated.
    void dashboard() {
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, shownOperation);
        QFETCH(QString, shownTarget);
        QCOMPARE(TranslateDashboardOperation(operation), shownOperation);
        QCOMPARE(TranslateDashboardTarget(operation, target), shownTarget);
    }

    // Without dictionaries the log page shows the keys, the dashboard its English texts.
    void withoutDictionary() {
        // The dictionary goes away with the application, so this must come before the lookups. The
        // cleanup that follows finds an empty pointer.
        _app.reset();
        QCOMPARE(TranslateOperation(QStringLiteral("op.add_account")),
                 QStringLiteral("Lang.Logs.Op.AddAccount"));
        // The operation and target are still recognised without a dictionary; what is missing is
        // just the text for the key they lead to. A target that no rule knows would come back as
        // stored, not as a key.
        QCOMPARE(TranslateTarget(QStringLiteral("op.update_settings"), QStringLiteral("Settings")),
                 QStringLiteral("Lang.Logs.Target.Settings"));
        // The key takes the place of the whole count text, so the number 2 does not appear.
        QCOMPARE(TranslateDetails(QStringLiteral("op.export_backup"), QString(),
                                  QStringLiteral("Accounts=2")),
                 QStringLiteral("Lang.Logs.Details.AccountsCount"));
        // The dashboard texts must therefore be obtainable without a dictionary, which makes them
        // differ from the bare key checked above for the same operation.
        QCOMPARE(TranslateDashboardOperation(QStringLiteral("op.add_account")),
                 QStringLiteral("Add Account"));
        QCOMPARE(TranslateDashboardTarget(QStringLiteral("op.update_settings"),
                                          QStringLiteral("Security")),
                 QStringLiteral("Security Settings"));
    }
};

QTEST_GUILESS_MAIN(OperationLogTextTest)
#include "tst_operationlogtext.moc"
