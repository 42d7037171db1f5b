/*
 * Turns logged entries (operation, target, details) into text in the current UI language. The
 * operation decides how the other two are read: settings, account, backup and category entries
 * each have their own formats, and text that fits none of them is returned as it was logged. An
 * operation is recognised by its "op." code or, where there is one, an older Chinese name. The
 * dashboard functions accept the codes only and bring English fallbacks for texts the dictionary
 * lacks.
 */
#include "viewmodels/OperationLogText.h"

#include "viewmodels/UiText.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace OperationLogText {

namespace {

// One known operation; its code and its synonym both lead to the same dictionary key.
struct OperationName {
    QString Code;
    // An older Chinese name of the same operation, or null.
    QString Synonym;
    QString Key;
    // What the dashboard shows when the dictionary lacks the key.
    QString English;
};

// Built once, on first use. It holds dictionary keys rather than translated texts, so it stays
// right after a language switch.
const std::vector<OperationName>& OperationNames() {
    static const std::vector<OperationName> names{
        {QStringLiteral("op.add_account"), QStringLiteral("新增账号"),
         QStringLiteral("Lang.Logs.Op.AddAccount"), QStringLiteral("Add Account")},
        {QStringLiteral("op.update_account"), QStringLiteral("更新账号"),
         QStringLiteral("Lang.Logs.Op.UpdateAccount"), QStringLiteral("Update Account")},
        {QStringLiteral("op.delete_account"), QStringLiteral("删除账号"),
         QStringLiteral("Lang.Logs.Op.DeleteAccount"), QStringLiteral("Delete Account")},
        {QStringLiteral("op.add_category"), QStringLiteral("新增分类"),
         QStringLiteral("Lang.Logs.Op.AddCategory"), QStringLiteral("Add Category")},
        {QStringLiteral("op.update_category"), QString(),
         QStringLiteral("Lang.Logs.Op.UpdateCategory"), QStringLiteral("Update Category")},
        {QStringLiteral("op.delete_category"), QStringLiteral("删除分类"),
         QStringLiteral("Lang.Logs.Op.DeleteCategory"), QStringLiteral("Delete Category")},
        {QStringLiteral("op.merge_category"), QString(),
         QStringLiteral("Lang.Logs.Op.MergeCategory"), QStringLiteral("Merge Category")},
        {QStringLiteral("op.export_backup"), QStringLiteral("导出备份"),
         QStringLiteral("Lang.Logs.Op.ExportBackup"), QStringLiteral("Export Backup")},
        {QStringLiteral("op.import_backup"), QStringLiteral("导入备份"),
         QStringLiteral("Lang.Logs.Op.ImportBackup"), QStringLiteral("Import Backup")},
        {QStringLiteral("op.update_settings"), QStringLiteral("更新设置"),
         QStringLiteral("Lang.Logs.Op.UpdateSettings"), QStringLiteral("Update Settings")},
        {QStringLiteral("op.test_log"), QStringLiteral("测试日志"),
         QStringLiteral("Lang.Logs.Op.TestLog"), QStringLiteral("Test Log")},
    };
    return names;
}

// Lists codes and synonyms apart from the table above, so a new account operation has to be added
// in both places; with the table entry alone its name is translated but its target and details
// stay raw.
bool IsAccountOperation(const QString& operation) {
    static const QStringList names{
        QStringLiteral("op.add_account"),    QStringLiteral("op.update_account"),
        QStringLiteral("op.delete_account"), QStringLiteral("新增账号"),
        QStringLiteral("更新账号"),          QStringLiteral("删除账号")};
    return names.contains(operation);
}

bool IsSettingsOperation(const QString& operation) {
    return operation == u"op.update_settings" || operation == u"更新设置";
}

bool IsBackupOperation(const QString& operation) {
    static const QStringList names{QStringLiteral("op.export_backup"),
                                   QStringLiteral("op.import_backup"), QStringLiteral("导出备份"),
                                   QStringLiteral("导入备份")};
    return names.contains(operation);
}

// "Key=Value" pieces separated by ";": keys compare without regard to case, a later key
// replaces an earlier one, and a piece without "=" is left out.
class Pairs {
public:
    // Splits each piece at its first "=", so "a=b=c" gives key "a" with value "b=c". "Accounts=5;
    // accounts = 7; note" leaves one pair, Accounts with 7.
    explicit Pairs(const QString& details) {
        for (const QString& piece : details.split(u';')) {
            const QString trimmed = piece.trimmed();
            const qsizetype equals = trimmed.indexOf(u'=');
            if (equals < 0)
                continue;
            Set(trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed());
        }
    }

    bool IsEmpty() const { return _pairs.empty(); }
    // The value, or null when the key is absent.
    QString Get(QStringView key) const {
        for (const auto& [k, v] : _pairs)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        return QString();
    }
    // Relies on Set storing no null value: "Accounts=" counts as present with an empty value,
    // while a missing key reads as null.
    bool Has(QStringView key) const { return !Get(key).isNull(); }

private:
    void Set(const QString& key, const QString& value) {
        // A repeated key takes the new value but keeps its first spelling.
        for (auto& [k, v] : _pairs) {
            if (k.compare(key, Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        }
        // A present key always reads as non-null, even with an empty value.
        _pairs.emplace_back(key, value.isNull() ? QStringLiteral("") : value);
    }

    std::vector<std::pair<QString, QString>> _pairs;
};

// The count goes in as the logged text; it is not parsed as a number.
QString CountText(const char* key, const QString& count) {
    return UiText::Format(UiText::Get(QString::fromLatin1(key)), {count});
}

} // namespace

QString TranslateOperation(const QString& operation) {
    if (operation.isNull())
        return operation;
    // The null check on the synonym matters because Qt treats a null and an empty QString as
    // equal: without it an empty operation would match the first entry that has no synonym,
    // op.update_category.
    for (const OperationName& name : OperationNames())
        if (operation == name.Code || (!name.Synonym.isNull() && operation == name.Synonym))
            return UiText::Get(name.Key);
    return operation;
}

// An empty or null target gives an empty, non-null text. The operation is tested first because the
// same target text means different things: "Security" is a fixed word for a settings entry but
// plain text for others.
QString TranslateTarget(const QString& operation, const QString& target) {
    if (target.isEmpty())
        return QStringLiteral("");
    if (IsSettingsOperation(operation)) {
        if (target == u"Security")
            return UiText::Get(QStringLiteral("Lang.Logs.Target.Security"));
        if (target == u"Settings")
            return UiText::Get(QStringLiteral("Lang.Logs.Target.Settings"));
        return target;
    }
    if (IsAccountOperation(operation)) {
        // Splits at the first " / ", whose three characters are skipped: "Example / alice" shows
        // Example as issuer and alice as account name, and "A / B / c" gives issuer A and account
        // name "B / c".
        const qsizetype slash = target.indexOf(u" / ");
        if (slash >= 0) {
            return UiText::Get(QStringLiteral("Lang.Logs.Target.Issuer")) + u'：' +
                   target.left(slash).trimmed() + u'，' +
                   UiText::Get(QStringLiteral("Lang.Logs.Target.AccountName")) + u'：' +
                   target.mid(slash + 3).trimmed();
        }
        return target;
    }
    if (operation == u"op.update_category" || operation == u"op.merge_category") {
        // "Work -> Home" becomes "Work → Home"; only the first arrow is replaced, and the 4 skips
        // its characters with both spaces.
        const qsizetype arrow = target.indexOf(u" -> ");
        if (arrow >= 0)
            return target.left(arrow) + QStringLiteral(" → ") + target.mid(arrow + 4);
    }
    return target;
}

// Picks the details format from the operation and, for settings entries, also from the target. A
// settings entry with a target other than "Security" or "Settings" matches no branch and reaches
// the end, where its details are returned unchanged.
QString TranslateDetails(const QString& operation, const QString& target, const QString& details) {
    if (details.isEmpty())
        return QStringLiteral("");
    if (IsSettingsOperation(operation) && target == u"Security") {
        return details == u"RotateAccountSecrets"
                   ? UiText::Get(QStringLiteral("Lang.Logs.Details.RotateSecrets"))
                   : details;
    }
    if (IsSettingsOperation(operation) && target == u"Settings")
        return TranslateSettingsDetails(details);
    if (IsBackupOperation(operation))
        return TranslateBackupDetails(details);
    if (IsAccountOperation(operation))
        return TranslateAccountDetails(details);
    // Only these exact words are translated; the details of op.merge_category are returned as
    // logged.
    if (operation == u"op.update_category") {
        if (details == u"Name")
            return UiText::Get(QStringLiteral("Lang.Logs.Details.CategoryName"));
        if (details == u"Description")
            return UiText::Get(QStringLiteral("Lang.Logs.Details.CategoryDescription"));
        if (details == u"NameAndDescription")
            return UiText::Get(QStringLiteral("Lang.Logs.Details.CategoryNameAndDescription"));
    }
    return details;
}

// Works piece by piece instead of through Pairs, so order and repeated keys are kept, keys must
// match in letter case, and pieces without "=" or with an unknown key still appear.
// "Theme=Dark;RefreshPeriod=30" gives the theme label with the translated Dark, then "; ", then
// the period label with "30s".
QString TranslateSettingsDetails(const QString& details) {
    QStringList shown;
    for (const QString& piece : details.split(u';')) {
        const QString trimmed = piece.trimmed();
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0) {
            shown.append(trimmed);
            continue;
        }
        const QString key = trimmed.left(equals).trimmed();
        const QString value = trimmed.mid(equals + 1).trimmed();
        const auto label = [](const char* textKey) {
            return UiText::Get(QString::fromLatin1(textKey)) + QStringLiteral(": ");
        };
        if (key == u"Theme")
            shown.append(label("Lang.Logs.Details.Theme") + TranslateThemeValue(value));
        else if (key == u"Language")
            shown.append(label("Lang.Logs.Details.Language") + value);
        else if (key == u"RefreshPeriod")
            shown.append(label("Lang.Logs.Details.RefreshPeriod") + value + u's');
        else if (key == u"AutoLockMinutes")
            shown.append(label("Lang.Logs.Details.AutoLockMinutes") + value +
                         UiText::Get(QStringLiteral("Lang.Security.MinutesUnit")));
        else
            shown.append(trimmed);
    }
    return shown.join(QStringLiteral("; "));
}

QString TranslateThemeValue(const QString& theme) {
    if (theme == u"Dark")
        return UiText::Get(QStringLiteral("Lang.Theme.Dark"));
    if (theme == u"Light")
        return UiText::Get(QStringLiteral("Lang.Theme.Light"));
    return theme;
}

// Shows the counts in a fixed order, whatever order they were logged in.
// "Skipped=0;Categories=3;Imported=12" gives the imported text with 12, then the categories text
// with 3, and nothing for the skipped ones.
QString TranslateBackupDetails(const QString& details) {
    const Pairs pairs(details);
    if (pairs.IsEmpty())
        return details;
    QStringList shown;
    // Decides where the category count goes: after the imported count when there is one, otherwise
    // straight after the accounts.
    const bool imported = pairs.Has(u"Imported");
    if (pairs.Has(u"Accounts"))
        shown.append(CountText("Lang.Logs.Details.AccountsCount", pairs.Get(u"Accounts")));
    if (pairs.Has(u"Categories") && !imported)
        shown.append(CountText("Lang.Logs.Details.CategoriesCount", pairs.Get(u"Categories")));
    if (imported) {
        shown.append(CountText("Lang.Logs.Details.Imported", pairs.Get(u"Imported")));
        if (pairs.Has(u"Categories"))
            shown.append(CountText("Lang.Logs.Details.CategoriesCount", pairs.Get(u"Categories")));
    }
    // Compared as text, so only an exact "0" hides the count.
    if (pairs.Has(u"Skipped") && pairs.Get(u"Skipped") != u"0")
        shown.append(CountText("Lang.Logs.Details.Skipped", pairs.Get(u"Skipped")));
    if (pairs.Has(u"Updated") && pairs.Get(u"Updated") != u"0")
        shown.append(CountText("Lang.Logs.Details.Updated", pairs.Get(u"Updated")));
    // Pairs were found but none of them produced a text, so the raw details are shown rather than
    // nothing.
    return shown.isEmpty() ? details : shown.join(QStringLiteral(", "));
}

// Reads two formats: "Key=Value" pairs, recognised by a Type key, and otherwise three words
// separated by spaces.
QString TranslateAccountDetails(const QString& details) {
    if (details.trimmed().isEmpty())
        return QStringLiteral("");
    const QString digitsUnit = UiText::Get(QStringLiteral("Lang.Logs.Details.DigitsUnit"));
    const Pairs pairs(details);
    if (pairs.Has(u"Type")) {
        // The defaults stand in for absent keys only: "Type=totp;Digits=8" gives "TOTP", 8 with
        // the digits unit, and "30s", while "Digits=" keeps its empty value.
        const QString digits = pairs.Has(u"Digits") ? pairs.Get(u"Digits") : QStringLiteral("6");
        const QString period = pairs.Has(u"Period") ? pairs.Get(u"Period") : QStringLiteral("30");
        return pairs.Get(u"Type").toUpper() + QStringLiteral(", ") + digits + digitsUnit +
               QStringLiteral(", ") + period + u's';
    }
    // "TOTP 6 30s" becomes "TOTP", 6 with the digits unit, and "30s". The third word is used as it
    // stands, with no "s" added, and further words are dropped. Fewer than three words, or another
    // first word, returns the details unchanged.
    const QStringList words = details.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 3 || (words[0] != u"TOTP" && words[0] != u"HOTP"))
        return details;
    return words[0] + QStringLiteral(", ") + words[1] + digitsUnit + QStringLiteral(", ") +
           words[2];
}

// Unlike TranslateOperation it ignores the synonyms, so an older Chinese name comes back as
// logged.
QString TranslateDashboardOperation(const QString& operation) {
    if (operation.isNull())
        return operation;
    for (const OperationName& name : OperationNames())
        if (operation == name.Code)
            return UiText::GetOr(name.Key, name.English);
    return operation;
}

// Translates only the two settings targets, and only under the code op.update_settings; account
// and category targets keep their logged form, separators included.
QString TranslateDashboardTarget(const QString& operation, const QString& target) {
    if (target.isEmpty())
        return QStringLiteral("");
    if (operation == u"op.update_settings") {
        if (target == u"Security")
            return UiText::GetOr(QStringLiteral("Lang.Logs.Target.Security"),
                                 QStringLiteral("Security Settings"));
        if (target == u"Settings")
            return UiText::GetOr(QStringLiteral("Lang.Logs.Target.Settings"),
                                 QStringLiteral("App Settings"));
    }
    return target;
}

} // namespace OperationLogText
