/*
 * Checks the user interface texts of eight languages against three things: the keys named in the
 * program's sources, the translators' JSON files and wordings quoted here. The dictionaries come
 * from UiTextDictionaries::Load and are looked up by key with Find. Many tests run once per
 * language, with a _data function supplying the language code as the row. Further tests hold rules
 * that code joining or filling the texts relies on, such as equal placeholders, blanks in units
 * and line breaks. The last two cover which paths Load accepts and how Fill treats a repeated key.
 */
#include "viewmodels/UiText.h"
#include "viewmodels/UiTextDictionary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <stdexcept>

namespace {

// The order counts: eightLanguagesStartingWithChinese compares this list with
// UiTextDictionaries::Codes() element by element, and the first entry supplies the keys the other
// languages are measured against. The codes also serve as names of the JSON files and of the test
// rows, so their spelling has to match both.
const QStringList kCodes = {"zh-CN", "en-US", "ja-JP", "ko-KR", "es-ES", "fr-FR", "de-DE", "ru-RU"};

// The lines of the notices, which begin with a bullet and a blank.
const char* const kBulletKeys[] = {"Lang.Backup.Reminder1",
                                   "Lang.Backup.Reminder2",
                                   "Lang.Backup.Reminder3",
                                   "Lang.Backup.Reminder4",
                                   "Lang.Backup.SecurityWarning1",
                                   "Lang.Backup.SecurityWarning2",
                                   "Lang.Backup.SecurityWarning3",
                                   "Lang.Export.Notice1",
                                   "Lang.Export.Notice2",
                                   "Lang.Export.Notice3",
                                   "Lang.Security.HasPasswordDesc1",
                                   "Lang.Security.HasPasswordDesc2",
                                   "Lang.Security.HasPasswordDesc3",
                                   "Lang.Security.NoPasswordDesc1",
                                   "Lang.Security.NoPasswordDesc2",
                                   "Lang.Security.NoPasswordDesc3",
                                   "Lang.TimeSettings.Note1",
                                   "Lang.TimeSettings.Note2",
                                   "Lang.TimeSettings.Note3"};

// Every "Lang." key the program's code and views name as a whole text, with a file that names
// it. A key put together from parts ("Lang.Backup." + name) is not seen.
QMap<QString, QString> UsedKeys() {
    // Captures a string literal that is a key from quote to quote: "Lang" and then one or more
    // parts of a dot and word characters. "Lang.Logs.TotalPrefix" matches, while "Lang.Backup."
    // does not, because a word character has to stand before the closing quote.
    static const QRegularExpression key(QStringLiteral("\"(Lang(?:\\.\\w+)+)\""));
    QMap<QString, QString> used;
    for (const char* folder : {"/../src", "/../qml"}) {
        // TOLVANE_TEST_DIR has to be a string literal, since QStringLiteral accepts nothing else.
        // The two folders are siblings of the test directory, hence the step up with "/..".
        const QString root = QStringLiteral(TOLVANE_TEST_DIR) + QLatin1String(folder);
        QDirIterator files(
            root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
            QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = key.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                // The first file found to name a key is kept and later ones are ignored; one place
                // is enough for the failure message. The path is stored relative to src or qml to
                // keep that message short.
                if (!used.contains(name))
                    used.insert(name, QDir(root).relativeFilePath(file.fileName()));
            }
        }
    }
    return used;
}

// Reads the translator's file of a language as raw bytes, so that a caller can both parse it and
// search its text. A file that cannot be opened gives an empty array, which
// compiledTextsEqualTheirSource reports as a parse error, because empty input is not a JSON
// document.
QByteArray SourceJson(const QString& code) {
    QFile file(QStringLiteral(TOLVANE_TEST_DIR "/../i18n/") + code + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Loads a language the way the program's lookup by path does and unwraps the optional. A missing
// dictionary throws, because the QtTest macros leave a function with a plain return and so do not
// fit one that returns a value.
UiTextDictionary Dictionary(const QString& code) {
    auto dictionary = UiTextDictionaries::Load(UiTextDictionaries::PathOf(code));
    if (!dictionary)
        throw std::runtime_error("no dictionary for " + code.toStdString());
    return *dictionary;
}

// Lists the numbered placeholders in the order they stand in the text, repeats included. "Merge
// {1} accounts into \"{0}\", delete {2} categories" gives {1}, {0}, {2}. Braces around anything
// but digits are not counted.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

// Shared body of the _data functions for tests that run once per language. The column name and
// type have to fit the QFETCH(QString, code) in those tests, and the row name is the code, so a
// failure shows its language.
void AddCodeRows() {
    QTest::addColumn<QString>("code");
    for (const QString& code : kCodes)
        QTest::newRow(qPrintable(code)) << code;
}

} // namespace

// Holds the dictionaries of all eight languages in _loaded, filled once before the tests, for
// checks that look at several languages or at many rows. Other tests load a copy of their own
// through Dictionary. Each function ending in _data feeds the test of the same name without that
// ending.
class UiTextDictionariesTest : public QObject {
    Q_OBJECT

    QHash<QString, UiTextDictionary> _loaded;

    // A missing language or key gives a null text instead of an access to an empty optional, so a
    // test comparing it with a real wording fails with a readable message.
    QString Text(const QString& code, const QString& key) const {
        return _loaded.value(code).Find(key).value_or(QString());
    }

private slots:
    // QtTest calls this once before the first test function, so the tests below can count on an
    // entry in _loaded for each code in kCodes.
    void initTestCase() {
        for (const QString& code : kCodes)
            _loaded.insert(code, Dictionary(code));
    }

    // Compares the order as well as the content, so adding or moving a language in the program
    // needs the same change in kCodes.
    void eightLanguagesStartingWithChinese() { QCOMPARE(UiTextDictionaries::Codes(), kCodes); }

    // A key the code or a view names and a dictionary lacks would show as the key itself.
    void everyUsedKeyIsInTheDictionary_data() { AddCodeRows(); }
    // Searches the sources for keys and looks each of them up in the row's dictionary. The search
    // is repeated for every language row. The first missing key ends the row, and the message
    // gives the key and a file that names it.
    void everyUsedKeyIsInTheDictionary() {
        QFETCH(QString, code);
        const QMap<QString, QString> used = UsedKeys();
        // With a wrong source folder or a pattern that matches nothing, the loop below would have
        // nothing to check and the test would pass; this line turns that into a failure.
        QVERIFY(!used.isEmpty());
        const UiTextDictionary& dictionary = _loaded[code];
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            QVERIFY2(dictionary.Find(it.key()).has_value(),
                     qPrintable(it.key() + QStringLiteral(", named in ") + it.value()));
    }

    // Every language has the keys of the first, and so of every other, each with a text.
    void everyDictionaryHasTheSameKeys_data() { AddCodeRows(); }
    // Compares the row's keys with those of the first language in kCodes. For that language itself
    // the comparison holds trivially, and the check for blank texts is what remains.
    void everyDictionaryHasTheSameKeys() {
        QFETCH(QString, code);
        const UiTextDictionary& dictionary = _loaded[code];
        QStringList keys = dictionary.Keys();
        // Both lists are sorted because the order in which Keys() returns them is not what is
        // tested. Sorting keeps repeats, so a list with a doubled key would still differ.
        keys.sort();
        QStringList firstKeys = _loaded[kCodes.first()].Keys();
        firstKeys.sort();
        QCOMPARE(keys, firstKeys);
        // The keys come from this same dictionary, so Find can be dereferenced without a check.
        // Trimming makes a text of nothing but whitespace count as missing.
        for (const QString& key : keys)
            QVERIFY2(!dictionary.Find(key)->trimmed().isEmpty(), qPrintable(key));
    }

    // The compiled table says exactly what the translator's file says, key for key.
    void compiledTextsEqualTheirSource_data() { AddCodeRows(); }
    // Ties three counts together: members written in the file, members of the parsed object and
    // entries of the loaded dictionary. With the counts equal and every source key found with its
    // text, the dictionary has no room for an entry the file lacks.
    void compiledTextsEqualTheirSource() {
        QFETCH(QString, code);
        const QByteArray json = SourceJson(code);
        QJsonParseError error;
        // A failed parse yields an empty object here, so the error is checked next, before the
        // object's size is used.
        const QJsonObject source = QJsonDocument::fromJson(json, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // A key written twice would silently lose one text in a JSON reader.
        static const QRegularExpression member(QStringLiteral("\"Lang\\.[^\"]*\"\\s*:"));
        // The raw text is counted because the parsed object holds a name once. A file with
        // "Lang.A" twice and "Lang.B" once gives 3 matches but 2 members. A member whose name does
        // not begin with "Lang." also breaks the equality, since the pattern passes over it.
        QCOMPARE(QString::fromUtf8(json).count(member), source.size());
        const UiTextDictionary dictionary = Dictionary(code);
        // This equality rules out extra entries in the dictionary; the loop below then finds
        // missing keys and differing texts. Expected values are wrapped in std::optional so that
        // an absent key compares unequal to an empty text.
        QCOMPARE(dictionary.Count(), source.size());
        for (auto it = source.begin(); it != source.end(); ++it)
            QCOMPARE(dictionary.Find(it.key()), std::optional<QString>(it.value().toString()));
    }

    // Wordings written out by hand, independent of the JSON files, so an intended change of one of
    // these texts has to be made here too. Format texts and texts joined to other output come
    // first, in all eight languages; the rows from Lang.CopySuccess on cover English and Chinese.
    void quotedTexts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Codes and keys are plain ASCII, so Latin-1 is enough for them; the texts hold characters
        // beyond it and are decoded as UTF-8. The row is named by code and key, such as "en-US
        // Lang.CopySuccess", which shows in a failure and can be used to run that row alone.
        const auto Row = [](const char* code, const char* key, const char* text) {
            QTest::addRow("%s %s", code, key)
                << QString::fromLatin1(code) << QString::fromLatin1(key) << QString::fromUtf8(text);
        };
        Row("zh-CN", "Lang.AccountCount", "{0} 个账号");
        Row("en-US", "Lang.AccountCount", "{0} accounts");
        Row("ja-JP", "Lang.AccountCount", "{0} アカウント");
        Row("ko-KR", "Lang.AccountCount", "{0} 계정");
        Row("es-ES", "Lang.AccountCount", "{0} cuentas");
        Row("fr-FR", "Lang.AccountCount", "{0} comptes");
        Row("de-DE", "Lang.AccountCount", "{0} Konten");
        Row("ru-RU", "Lang.AccountCount", "{0} аккаунтов");
        // {0} is the target category's name, {1} the number of accounts and {2} the number of
        // categories. All eight languages mention {1} first, then {0}, then {2}, which
        // placeholdersAgreeAcrossLanguages requires. With "Work", 5 and 2 the English text reads:
        // Merge 5 accounts into "Work", delete 2 categories.
        Row("zh-CN", "Lang.Category.MergePreviewFormat",
            "将 {1} 个账号合并到\"{0}\"，删除 {2} 个分类");
        Row("en-US", "Lang.Category.MergePreviewFormat",
            "Merge {1} accounts into \"{0}\", delete {2} categories");
        Row("ja-JP", "Lang.Category.MergePreviewFormat",
            "{1}個のアカウントを\"{0}\"に統合し、{2}個のカテゴリを削除");
        Row("ko-KR", "Lang.Category.MergePreviewFormat",
            "{1}개 계정을 \"{0}\"에 병합하고 {2}개 카테고리 삭제");
        Row("es-ES", "Lang.Category.MergePreviewFormat",
            "Fusionar {1} cuentas en \"{0}\", eliminar {2} categorías");
        Row("fr-FR", "Lang.Category.MergePreviewFormat",
            "Fusionner {1} comptes dans \"{0}\", supprimer {2} catégories");
        Row("de-DE", "Lang.Category.MergePreviewFormat",
            "{1} Konten in \"{0}\" zusammenführen, {2} Kategorien löschen");
        Row("ru-RU", "Lang.Category.MergePreviewFormat",
            "Объединить {1} аккаунтов в \"{0}\", удалить {2} категорий");
        // {0} is a number of days. Lang.Dashboard.BackupWarningLong further down is the wording
        // that does without a number.
        Row("zh-CN", "Lang.Dashboard.BackupWarning", "已超过 {0} 天未备份，建议立即备份");
        Row("en-US", "Lang.Dashboard.BackupWarning", "No backup for {0} days, backup recommended");
        Row("ja-JP", "Lang.Dashboard.BackupWarning",
            "{0}日間バックアップされていません、バックアップを推奨");
        Row("ko-KR", "Lang.Dashboard.BackupWarning", "{0}일 동안 백업되지 않음, 백업 권장");
        Row("es-ES", "Lang.Dashboard.BackupWarning",
            "Sin copia de seguridad durante {0} días, se recomienda hacer copia");
        Row("fr-FR", "Lang.Dashboard.BackupWarning",
            "Aucune sauvegarde depuis {0} jours, sauvegarde recommandée");
        Row("de-DE", "Lang.Dashboard.BackupWarning",
            "Seit {0} Tagen kein Backup, Backup empfohlen");
        Row("ru-RU", "Lang.Dashboard.BackupWarning",
            "Нет резервной копии {0} дней, рекомендуется создать копию");
        Row("zh-CN", "Lang.DeleteSelectedConfirmMessage",
            "确定要删除所选的 {0} 个账号吗？此操作无法撤销。");
        Row("en-US", "Lang.DeleteSelectedConfirmMessage",
            "Are you sure you want to delete {0} selected accounts? This action cannot be undone.");
        Row("ja-JP", "Lang.DeleteSelectedConfirmMessage",
            "選択した{0}個のアカウントを削除してもよろしいですか？この操作は元に戻せません。");
        Row("ko-KR", "Lang.DeleteSelectedConfirmMessage",
            "선택한 {0}개의 계정을 삭제하시겠습니까? 이 작업은 되돌릴 수 없습니다.");
        // Adjacent literals are joined into one text, so the blank before the closing quote of the
        // first belongs to the sentence. Without it the words on either side would run together
        // and the comparison would fail.
        Row("es-ES", "Lang.DeleteSelectedConfirmMessage",
            "¿Está seguro de que desea eliminar {0} cuentas seleccionadas? Esta acción no se puede "
            "deshacer.");
        Row("fr-FR", "Lang.DeleteSelectedConfirmMessage",
            "Êtes-vous sûr de vouloir supprimer {0} comptes sélectionnés ? Cette action est "
            "irréversible.");
        Row("de-DE", "Lang.DeleteSelectedConfirmMessage",
            "Möchten Sie wirklich {0} ausgewählte Konten löschen? Diese Aktion kann nicht "
            "rückgängig gemacht werden.");
        Row("ru-RU", "Lang.DeleteSelectedConfirmMessage",
            "Вы уверены, что хотите удалить {0} выбранных аккаунтов? Это действие нельзя "
            "отменить.");
        // The placeholder stands last in Chinese and English and first in the other six languages.
        // Code therefore has to fill the format and cannot simply append the value to a fixed
        // beginning.
        Row("zh-CN", "Lang.DeleteSuccessFormat", "成功删除 {0}");
        Row("en-US", "Lang.DeleteSuccessFormat", "Successfully deleted {0}");
        Row("ja-JP", "Lang.DeleteSuccessFormat", "{0} を削除しました");
        Row("ko-KR", "Lang.DeleteSuccessFormat", "{0} 삭제 완료");
        Row("es-ES", "Lang.DeleteSuccessFormat", "{0} eliminado con éxito");
        Row("fr-FR", "Lang.DeleteSuccessFormat", "{0} supprimé avec succès");
        Row("de-DE", "Lang.DeleteSuccessFormat", "{0} erfolgreich gelöscht");
        Row("ru-RU", "Lang.DeleteSuccessFormat", "{0} успешно удалён");
        // {0} is the number exported and {1} the number it is measured against: 3 and 5 give
        // "Successfully exported 3/5 accounts". The slash belongs to the text in all eight
        // languages.
        Row("zh-CN", "Lang.Export.BatchSuccess", "成功导出 {0}/{1} 个账号");
        Row("en-US", "Lang.Export.BatchSuccess", "Successfully exported {0}/{1} accounts");
        Row("ja-JP", "Lang.Export.BatchSuccess", "{0}/{1} アカウントのエクスポートに成功");
        Row("ko-KR", "Lang.Export.BatchSuccess", "{0}/{1}개 계정 내보내기 성공");
        Row("es-ES", "Lang.Export.BatchSuccess", "{0}/{1} cuentas exportadas con éxito");
        Row("fr-FR", "Lang.Export.BatchSuccess", "{0}/{1} comptes exportés avec succès");
        Row("de-DE", "Lang.Export.BatchSuccess", "{0}/{1} Konten erfolgreich exportiert");
        Row("ru-RU", "Lang.Export.BatchSuccess", "{0}/{1} аккаунтов успешно экспортировано");
        // Close to Lang.AccountCount but a key of its own: the Chinese text adds a word in front
        // and the Korean one a counter after the number, while the other six languages have equal
        // wordings.
        Row("zh-CN", "Lang.Logs.Details.AccountsCount", "共 {0} 个账号");
        Row("en-US", "Lang.Logs.Details.AccountsCount", "{0} accounts");
        Row("ja-JP", "Lang.Logs.Details.AccountsCount", "{0} アカウント");
        Row("ko-KR", "Lang.Logs.Details.AccountsCount", "{0}개 계정");
        Row("es-ES", "Lang.Logs.Details.AccountsCount", "{0} cuentas");
        Row("fr-FR", "Lang.Logs.Details.AccountsCount", "{0} comptes");
        Row("de-DE", "Lang.Logs.Details.AccountsCount", "{0} Konten");
        Row("ru-RU", "Lang.Logs.Details.AccountsCount", "{0} аккаунтов");
        Row("zh-CN", "Lang.Logs.Details.CategoriesCount", "{0} 个分类");
        Row("en-US", "Lang.Logs.Details.CategoriesCount", "{0} categories");
        Row("ja-JP", "Lang.Logs.Details.CategoriesCount", "{0} カテゴリ");
        Row("ko-KR", "Lang.Logs.Details.CategoriesCount", "{0}개 카테고리");
        Row("es-ES", "Lang.Logs.Details.CategoriesCount", "{0} categorías");
        Row("fr-FR", "Lang.Logs.Details.CategoriesCount", "{0} catégories");
        Row("de-DE", "Lang.Logs.Details.CategoriesCount", "{0} Kategorien");
        Row("ru-RU", "Lang.Logs.Details.CategoriesCount", "{0} категорий");
        // The English wordings of Imported, Skipped and Updated begin with a small letter. The
        // comparison in quotedTexts is exact, so a change of case alone makes a row fail.
        Row("zh-CN", "Lang.Logs.Details.Imported", "导入 {0} 个账号");
        Row("en-US", "Lang.Logs.Details.Imported", "imported {0} accounts");
        Row("ja-JP", "Lang.Logs.Details.Imported", "{0} アカウントをインポート");
        Row("ko-KR", "Lang.Logs.Details.Imported", "{0}개 계정 가져옴");
        Row("es-ES", "Lang.Logs.Details.Imported", "{0} cuentas importadas");
        Row("fr-FR", "Lang.Logs.Details.Imported", "{0} comptes importés");
        Row("de-DE", "Lang.Logs.Details.Imported", "{0} Konten importiert");
        Row("ru-RU", "Lang.Logs.Details.Imported", "{0} аккаунтов импортировано");
        // Skipped and Updated name no noun, yet the Spanish and French forms agree in gender with
        // the word for accounts in Imported. Reusing these keys for other things would read
        // wrongly there.
        Row("zh-CN", "Lang.Logs.Details.Skipped", "跳过 {0} 个");
        Row("en-US", "Lang.Logs.Details.Skipped", "skipped {0}");
        Row("ja-JP", "Lang.Logs.Details.Skipped", "{0} スキップ");
        Row("ko-KR", "Lang.Logs.Details.Skipped", "{0}개 건너뜀");
        Row("es-ES", "Lang.Logs.Details.Skipped", "{0} omitidas");
        Row("fr-FR", "Lang.Logs.Details.Skipped", "{0} ignorés");
        Row("de-DE", "Lang.Logs.Details.Skipped", "{0} übersprungen");
        Row("ru-RU", "Lang.Logs.Details.Skipped", "{0} пропущено");
        Row("zh-CN", "Lang.Logs.Details.Updated", "更新 {0} 个");
        Row("en-US", "Lang.Logs.Details.Updated", "updated {0}");
        Row("ja-JP", "Lang.Logs.Details.Updated", "{0} 更新");
        Row("ko-KR", "Lang.Logs.Details.Updated", "{0}개 업데이트");
        Row("es-ES", "Lang.Logs.Details.Updated", "{0} actualizadas");
        Row("fr-FR", "Lang.Logs.Details.Updated", "{0} mis à jour");
        Row("de-DE", "Lang.Logs.Details.Updated", "{0} aktualisiert");
        Row("ru-RU", "Lang.Logs.Details.Updated", "{0} обновлено");
        // {0} takes the error's text at the end of the message. The French wording has a blank
        // before the colon, as French typography asks, and so do its other texts with a colon in
        // these rows.
        Row("zh-CN", "Lang.Logs.ExportFailedFormat", "导出失败: {0}");
        Row("en-US", "Lang.Logs.ExportFailedFormat", "Export failed: {0}");
        Row("ja-JP", "Lang.Logs.ExportFailedFormat", "エクスポートに失敗しました: {0}");
        Row("ko-KR", "Lang.Logs.ExportFailedFormat", "내보내기 실패: {0}");
        Row("es-ES", "Lang.Logs.ExportFailedFormat", "Error al exportar: {0}");
        Row("fr-FR", "Lang.Logs.ExportFailedFormat", "Échec de l'export : {0}");
        Row("de-DE", "Lang.Logs.ExportFailedFormat", "Export fehlgeschlagen: {0}");
        Row("ru-RU", "Lang.Logs.ExportFailedFormat", "Ошибка экспорта: {0}");
        // {0} is the error code. This is the hint for a failed attempt; the hints for supported
        // and unsupported systems are separate keys near the end and have no placeholder.
        Row("zh-CN", "Lang.Security.BlockScreenshotsHintFailedFormat", "启用失败（错误码：{0}）。");
        Row("en-US", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "Failed to enable (error: {0}).");
        Row("ja-JP", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "有効化に失敗しました（エラー：{0}）。");
        Row("ko-KR", "Lang.Security.BlockScreenshotsHintFailedFormat", "활성화 실패(오류: {0}).");
        Row("es-ES", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "No se pudo activar (error: {0}).");
        // The apostrophe here is the curly one, while the French Lang.Logs.ExportFailedFormat has
        // the straight one. The two look alike in many fonts but compare as different characters.
        Row("fr-FR", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "Échec de l’activation (erreur : {0}).");
        Row("de-DE", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "Aktivierung fehlgeschlagen (Fehler: {0}).");
        Row("ru-RU", "Lang.Security.BlockScreenshotsHintFailedFormat",
            "Не удалось включить (ошибка: {0}).");
        // The marks around the provider's name belong to each text and differ by language:
        // straight quotes in Chinese, English, Korean and Spanish, corner brackets in Japanese,
        // angle quotes in French and Russian, with inner blanks in French. Code passes the bare
        // name for {0}; quotes added there would appear twice.
        Row("zh-CN", "Lang.ServiceProvider.DeleteConfirmMessage", "确定要删除服务商\"{0}\"吗？");
        Row("en-US", "Lang.ServiceProvider.DeleteConfirmMessage",
            "Are you sure you want to delete provider \"{0}\"?");
        Row("ja-JP", "Lang.ServiceProvider.DeleteConfirmMessage",
            "プロバイダー「{0}」を削除してもよろしいですか？");
        Row("ko-KR", "Lang.ServiceProvider.DeleteConfirmMessage",
            "제공자 \"{0}\"을(를) 삭제하시겠습니까?");
        Row("es-ES", "Lang.ServiceProvider.DeleteConfirmMessage",
            "¿Está seguro de que desea eliminar el proveedor \"{0}\"?");
        Row("fr-FR", "Lang.ServiceProvider.DeleteConfirmMessage",
            "Voulez-vous vraiment supprimer le fournisseur « {0} » ?");
        Row("de-DE", "Lang.ServiceProvider.DeleteConfirmMessage",
            "Möchten Sie den Anbieter „{0}\" wirklich löschen?");
        Row("ru-RU", "Lang.ServiceProvider.DeleteConfirmMessage",
            "Вы уверены, что хотите удалить провайдера «{0}»?");
        // Has the same wording as Lang.Logs.Details.AccountsCount in every language but Chinese,
        // which says here that the accounts use the provider.
        Row("zh-CN", "Lang.ServiceProvider.UsageCount", "{0} 个账号使用");
        Row("en-US", "Lang.ServiceProvider.UsageCount", "{0} accounts");
        Row("ja-JP", "Lang.ServiceProvider.UsageCount", "{0} アカウント");
        Row("ko-KR", "Lang.ServiceProvider.UsageCount", "{0}개 계정");
        Row("es-ES", "Lang.ServiceProvider.UsageCount", "{0} cuentas");
        Row("fr-FR", "Lang.ServiceProvider.UsageCount", "{0} comptes");
        Row("de-DE", "Lang.ServiceProvider.UsageCount", "{0} Konten");
        Row("ru-RU", "Lang.ServiceProvider.UsageCount", "{0} аккаунтов");
        Row("zh-CN", "Lang.TimeSettings.TestErrorFormat", "测试失败: {0}");
        Row("en-US", "Lang.TimeSettings.TestErrorFormat", "Test failed: {0}");
        Row("ja-JP", "Lang.TimeSettings.TestErrorFormat", "テスト失敗: {0}");
        Row("ko-KR", "Lang.TimeSettings.TestErrorFormat", "테스트 실패: {0}");
        Row("es-ES", "Lang.TimeSettings.TestErrorFormat", "Prueba fallida: {0}");
        Row("fr-FR", "Lang.TimeSettings.TestErrorFormat", "Échec du test : {0}");
        Row("de-DE", "Lang.TimeSettings.TestErrorFormat", "Test fehlgeschlagen: {0}");
        Row("ru-RU", "Lang.TimeSettings.TestErrorFormat", "Тест не удался: {0}");
        // {0} is the network time and {1} the offset in seconds. The two line breaks split the
        // text into a headline, a time line and an offset line, a layout that
        // onlyTheNtpTestResultBreaksLines checks in each language.
        Row("zh-CN", "Lang.TimeSettings.TestSuccessFormat",
            "连接成功！\n网络时间: {0} UTC\n时间偏差: {1} 秒");
        Row("en-US", "Lang.TimeSettings.TestSuccessFormat",
            "Connection successful!\nNetwork time: {0} UTC\nTime offset: {1} seconds");
        Row("ja-JP", "Lang.TimeSettings.TestSuccessFormat",
            "接続成功！\nネットワーク時刻: {0} UTC\n時間差: {1} 秒");
        Row("ko-KR", "Lang.TimeSettings.TestSuccessFormat",
            "연결 성공!\n네트워크 시간: {0} UTC\n시간 오차: {1}초");
        Row("es-ES", "Lang.TimeSettings.TestSuccessFormat",
            "¡Conexión exitosa!\nHora de red: {0} UTC\nDesfase horario: {1} segundos");
        Row("fr-FR", "Lang.TimeSettings.TestSuccessFormat",
            "Connexion réussie !\nHeure réseau : {0} UTC\nDécalage horaire : {1} secondes");
        Row("de-DE", "Lang.TimeSettings.TestSuccessFormat",
            "Verbindung erfolgreich!\nNetzwerkzeit: {0} UTC\nZeitabweichung: {1} Sekunden");
        Row("ru-RU", "Lang.TimeSettings.TestSuccessFormat",
            "Соединение успешно!\nСетевое время: {0} UTC\nСмещение времени: {1} секунд");
        // Prefix and suffix enclose a number: "Total " + 12 + " logs" gives "Total 12 logs". The
        // blank at the end of the prefix is part of the text in all eight languages and would be
        // lost if an editor or a tool trimmed it.
        Row("zh-CN", "Lang.Logs.TotalPrefix", "共 ");
        Row("en-US", "Lang.Logs.TotalPrefix", "Total ");
        Row("ja-JP", "Lang.Logs.TotalPrefix", "合計 ");
        Row("ko-KR", "Lang.Logs.TotalPrefix", "총 ");
        Row("es-ES", "Lang.Logs.TotalPrefix", "Total ");
        Row("fr-FR", "Lang.Logs.TotalPrefix", "Total ");
        Row("de-DE", "Lang.Logs.TotalPrefix", "Gesamt ");
        Row("ru-RU", "Lang.Logs.TotalPrefix", "Всего ");
        // The blank before the noun belongs to the suffix. Korean has none, because its counter
        // attaches directly to the number.
        Row("zh-CN", "Lang.Logs.TotalSuffix", " 条");
        Row("en-US", "Lang.Logs.TotalSuffix", " logs");
        Row("ja-JP", "Lang.Logs.TotalSuffix", " 件");
        Row("ko-KR", "Lang.Logs.TotalSuffix", "개의 로그");
        Row("es-ES", "Lang.Logs.TotalSuffix", " registros");
        Row("fr-FR", "Lang.Logs.TotalSuffix", " journaux");
        Row("de-DE", "Lang.Logs.TotalSuffix", " Protokolle");
        Row("ru-RU", "Lang.Logs.TotalSuffix", " журналов");
        // Written straight after a number, so 6 gives "6 digits" in English and the number with
        // its unit unseparated in Chinese, Japanese and Korean. unitsJoinedToANumber checks this
        // rule in general.
        Row("zh-CN", "Lang.Logs.Details.DigitsUnit", "位");
        Row("en-US", "Lang.Logs.Details.DigitsUnit", " digits");
        Row("ja-JP", "Lang.Logs.Details.DigitsUnit", "桁");
        Row("ko-KR", "Lang.Logs.Details.DigitsUnit", "자리");
        Row("es-ES", "Lang.Logs.Details.DigitsUnit", " dígitos");
        Row("fr-FR", "Lang.Logs.Details.DigitsUnit", " chiffres");
        Row("de-DE", "Lang.Logs.Details.DigitsUnit", " Stellen");
        Row("ru-RU", "Lang.Logs.Details.DigitsUnit", " цифр");
        // A complete CSV header line of four column names. The separators are ASCII commas in
        // Chinese and Japanese too, and no name contains a comma, so the line works without
        // quoting. A translation with a comma inside a name would shift the columns.
        Row("zh-CN", "Lang.Logs.ExportCsvHeader", "时间,操作,目标,详情");
        Row("en-US", "Lang.Logs.ExportCsvHeader", "Time,Operation,Target,Details");
        Row("ja-JP", "Lang.Logs.ExportCsvHeader", "時間,操作,対象,詳細");
        Row("ko-KR", "Lang.Logs.ExportCsvHeader", "시간,작업,대상,세부 정보");
        Row("es-ES", "Lang.Logs.ExportCsvHeader", "Hora,Operación,Objetivo,Detalles");
        Row("fr-FR", "Lang.Logs.ExportCsvHeader", "Heure,Opération,Cible,Détails");
        Row("de-DE", "Lang.Logs.ExportCsvHeader", "Zeit,Aktion,Ziel,Details");
        Row("ru-RU", "Lang.Logs.ExportCsvHeader", "Время,Операция,Цель,Детали");
        // From here on the rows quote English and Chinese, and none of the texts has a
        // placeholder. The other six languages of these keys are still compared with their JSON
        // files by compiledTextsEqualTheirSource.
        Row("en-US", "Lang.CopySuccess", "Copied");
        Row("zh-CN", "Lang.CopySuccess", "已复制");
        Row("en-US", "Lang.DeleteConfirmTitle", "Delete Account");
        Row("zh-CN", "Lang.DeleteConfirmTitle", "删除账号");
        Row("en-US", "Lang.DeleteConfirmMessage",
            "Are you sure you want to delete this account? This action cannot be undone.");
        Row("zh-CN", "Lang.DeleteConfirmMessage", "确定要删除此账号吗？此操作无法撤销。");
        Row("en-US", "Lang.DeleteSelectedConfirmTitle", "Delete Selected Accounts");
        Row("zh-CN", "Lang.DeleteSelectedConfirmTitle", "批量删除账号");
        Row("en-US", "Lang.Export.NoAccountSelected", "Please select at least one account");
        Row("zh-CN", "Lang.Export.NoAccountSelected", "请至少选择一个账号");
        Row("en-US", "Lang.Export.Generating", "Generating...");
        Row("zh-CN", "Lang.Export.Generating", "正在生成...");
        Row("en-US", "Lang.Export.Success", "Export successful!");
        Row("zh-CN", "Lang.Export.Success", "导出成功！");
        Row("en-US", "Lang.Export.Failed", "Export failed");
        Row("zh-CN", "Lang.Export.Failed", "导出失败");
        Row("en-US", "Lang.Backup.PasswordEmpty", "Backup password cannot be empty");
        Row("zh-CN", "Lang.Backup.PasswordEmpty", "备份密码不能为空");
        // The minimum length is written into the wording and not filled in by code, so a different
        // limit would need a new text in every language.
        Row("en-US", "Lang.Backup.PasswordTooShort", "Password must be at least 8 characters");
        Row("zh-CN", "Lang.Backup.PasswordTooShort", "密码至少需要8个字符");
        Row("en-US", "Lang.Backup.PasswordMismatch", "Passwords do not match");
        Row("zh-CN", "Lang.Backup.PasswordMismatch", "两次输入的密码不一致");
        Row("en-US", "Lang.Backup.ExportSuccessTitle", "Export Successful");
        Row("zh-CN", "Lang.Backup.ExportSuccessTitle", "导出成功");
        // Ends in a colon, full-width in Chinese, and has no placeholder for what follows. Code
        // has to put the location after it; the same holds for the two error messages below that
        // end in a colon.
        Row("en-US", "Lang.Backup.ExportSuccessMessage", "Backup file saved to:");
        Row("zh-CN", "Lang.Backup.ExportSuccessMessage", "备份文件已保存到：");
        Row("en-US", "Lang.Backup.ExportFailedTitle", "Export Failed");
        Row("zh-CN", "Lang.Backup.ExportFailedTitle", "导出失败");
        Row("en-US", "Lang.Backup.ExportFailedMessage", "Error exporting backup:");
        Row("zh-CN", "Lang.Backup.ExportFailedMessage", "导出备份时发生错误：");
        Row("en-US", "Lang.Backup.ImportSuccessTitle", "Import Successful");
        Row("zh-CN", "Lang.Backup.ImportSuccessTitle", "导入成功");
        Row("en-US", "Lang.Backup.ImportCompletedMessage", "Import completed!");
        Row("zh-CN", "Lang.Backup.ImportCompletedMessage", "导入完成！");
        Row("en-US", "Lang.Backup.ImportFailedTitle", "Import Failed");
        Row("zh-CN", "Lang.Backup.ImportFailedTitle", "导入失败");
        Row("en-US", "Lang.Backup.ImportFailedMessage", "Error importing backup:");
        Row("zh-CN", "Lang.Backup.ImportFailedMessage", "导入备份时发生错误：");
        Row("en-US", "Lang.Backup.InvalidBackupFileMessage", "Invalid backup file format");
        Row("zh-CN", "Lang.Backup.InvalidBackupFileMessage", "备份文件格式无效");
        Row("en-US", "Lang.Backup.OverwriteWarningTitle", "Warning");
        Row("zh-CN", "Lang.Backup.OverwriteWarningTitle", "警告");
        Row("en-US", "Lang.Backup.OverwriteWarning",
            "Overwrite mode will delete all existing data! This action cannot be undone, please "
            "proceed with caution.");
        Row("zh-CN", "Lang.Backup.OverwriteWarning",
            "覆盖模式将删除所有现有数据！此操作无法撤销，请谨慎操作。");
        Row("en-US", "Lang.Backup.SecurityWarningTitle", "Security Notice");
        Row("zh-CN", "Lang.Backup.SecurityWarningTitle", "安全提示");
        // Bullet and blank are part of these texts and not added by a view. The three warning keys
        // therefore also stand in kBulletKeys, which noticeLinesAndStatisticsKeepTheirMarks
        // compares with every text.
        Row("en-US", "Lang.Backup.SecurityWarning1",
            "• Keep your backup password safe, data cannot be recovered if lost");
        Row("zh-CN", "Lang.Backup.SecurityWarning1", "• 请妥善保管备份密码，丢失后无法恢复数据");
        Row("en-US", "Lang.Backup.SecurityWarning2", "• Store backup file and password separately");
        Row("zh-CN", "Lang.Backup.SecurityWarning2", "• 建议将备份文件和密码分开存储");
        Row("en-US", "Lang.Backup.SecurityWarning3",
            "• Do not transmit backup files through insecure channels");
        Row("zh-CN", "Lang.Backup.SecurityWarning3", "• 不要通过不安全的渠道传输备份文件");
        Row("en-US", "Lang.Dashboard.BackupWarningLong",
            "No backup for a long time, backup recommended immediately");
        Row("zh-CN", "Lang.Dashboard.BackupWarningLong", "较长时间未备份，建议立即备份");
        Row("en-US", "Lang.Category.MergeSelectTarget", "Please select target category");
        Row("zh-CN", "Lang.Category.MergeSelectTarget", "请选择目标分类");
        Row("en-US", "Lang.ServiceProvider.DeleteConfirmTitle", "Delete Provider");
        Row("zh-CN", "Lang.ServiceProvider.DeleteConfirmTitle", "删除服务商");
        // Same wording as Lang.Export.Success in both languages, though a separate key, so that
        // either can be changed without touching the other.
        Row("en-US", "Lang.Logs.ExportSuccess", "Export successful!");
        Row("zh-CN", "Lang.Logs.ExportSuccess", "导出成功！");
        Row("en-US", "Lang.TimeSettings.Testing", "Testing connection...");
        Row("zh-CN", "Lang.TimeSettings.Testing", "正在测试连接...");
        Row("en-US", "Lang.TimeSettings.TestSelectServer", "Please select an NTP server");
        Row("zh-CN", "Lang.TimeSettings.TestSelectServer", "请先选择NTP服务器");
        Row("en-US", "Lang.TimeSettings.TestEnterServer", "Please enter NTP server address");
        Row("zh-CN", "Lang.TimeSettings.TestEnterServer", "请输入NTP服务器地址");
        Row("en-US", "Lang.TimeSettings.TestFailed",
            "Test failed. Please check the server address or network connection.");
        Row("zh-CN", "Lang.TimeSettings.TestFailed", "测试失败，请检查服务器地址或网络连接");
        // Four short states, followed by the Detail texts that give the reason for a state, such
        // as an account that already exists or a code without a secret.
        Row("en-US", "Lang.QrImport.Status.Ready", "Ready");
        Row("zh-CN", "Lang.QrImport.Status.Ready", "可导入");
        Row("en-US", "Lang.QrImport.Status.Duplicate", "Duplicate");
        Row("zh-CN", "Lang.QrImport.Status.Duplicate", "重复");
        Row("en-US", "Lang.QrImport.Status.Invalid", "Invalid");
        Row("zh-CN", "Lang.QrImport.Status.Invalid", "无效");
        Row("en-US", "Lang.QrImport.Status.NoQrFound", "No QR code found");
        Row("zh-CN", "Lang.QrImport.Status.NoQrFound", "未找到二维码");
        Row("en-US", "Lang.QrImport.Detail.AlreadyExists", "Already exists");
        Row("zh-CN", "Lang.QrImport.Detail.AlreadyExists", "已存在于账号列表");
        Row("en-US", "Lang.QrImport.Detail.DuplicateInImport", "Duplicate in import");
        Row("zh-CN", "Lang.QrImport.Detail.DuplicateInImport", "导入列表内重复");
        Row("en-US", "Lang.QrImport.Detail.EmptyQrText", "Empty QR text");
        Row("zh-CN", "Lang.QrImport.Detail.EmptyQrText", "二维码内容为空");
        Row("en-US", "Lang.QrImport.Detail.NotOtpAuth", "Not an otpauth URI");
        Row("zh-CN", "Lang.QrImport.Detail.NotOtpAuth", "不是 otpauth 协议");
        Row("en-US", "Lang.QrImport.Detail.InvalidUri", "Invalid URI");
        Row("zh-CN", "Lang.QrImport.Detail.InvalidUri", "不是有效的 URL");
        Row("en-US", "Lang.QrImport.Detail.UnsupportedOtpType", "Unsupported OTP type");
        Row("zh-CN", "Lang.QrImport.Detail.UnsupportedOtpType", "不支持的 OTP 类型");
        // The Chinese texts of MissingSecret, InvalidDigits and InvalidPeriod keep the words
        // secret, digits and period in Latin letters, since those are the parameter names in an
        // otpauth URI. A translation of them would no longer match what the user sees in the URI.
        Row("en-US", "Lang.QrImport.Detail.MissingSecret", "Missing secret");
        Row("zh-CN", "Lang.QrImport.Detail.MissingSecret", "缺少密钥 secret");
        Row("en-US", "Lang.QrImport.Detail.MissingAccountName", "Missing account name");
        Row("zh-CN", "Lang.QrImport.Detail.MissingAccountName", "缺少账号名称");
        Row("en-US", "Lang.QrImport.Detail.InvalidDigits", "Invalid digits");
        Row("zh-CN", "Lang.QrImport.Detail.InvalidDigits", "digits 参数无效");
        Row("en-US", "Lang.QrImport.Detail.InvalidPeriod", "Invalid period");
        Row("zh-CN", "Lang.QrImport.Detail.InvalidPeriod", "period 参数无效");
        Row("en-US", "Lang.Security.PasswordEmpty", "Password cannot be empty");
        Row("zh-CN", "Lang.Security.PasswordEmpty", "密码不能为空");
        // Both wordings equal those of Lang.Backup.PasswordMismatch, while the PasswordEmpty texts
        // of the two groups differ, because the backup one names the backup password.
        Row("en-US", "Lang.Security.PasswordMismatch", "Passwords do not match");
        Row("zh-CN", "Lang.Security.PasswordMismatch", "两次输入的密码不一致");
        Row("en-US", "Lang.Security.PasswordIncorrect", "Incorrect password");
        Row("zh-CN", "Lang.Security.PasswordIncorrect", "密码错误");
        Row("en-US", "Lang.Security.SetPasswordFailed", "Failed to set password");
        Row("zh-CN", "Lang.Security.SetPasswordFailed", "设置密码失败");
        Row("en-US", "Lang.Security.RemovePasswordFailed", "Failed to remove password");
        Row("zh-CN", "Lang.Security.RemovePasswordFailed", "移除密码失败");
        Row("en-US", "Lang.Security.CannotRemovePasswordWithLockEnabled",
            "Please disable all lock features before removing the master password");
        Row("zh-CN", "Lang.Security.CannotRemovePasswordWithLockEnabled",
            "请先禁用所有锁定功能，再移除主密码");
        Row("en-US", "Lang.Security.EnterMasterPassword", "Please enter master password to unlock");
        Row("zh-CN", "Lang.Security.EnterMasterPassword", "请输入主密码解锁");
        Row("en-US", "Lang.Security.EnterPasswordToDisableLock",
            "Please enter your master password to disable lock feature");
        Row("zh-CN", "Lang.Security.EnterPasswordToDisableLock", "请输入主密码以关闭锁定功能");
        Row("en-US", "Lang.Security.IdleAutoLockUnsupported",
            "Global idle detection is not supported on this platform.");
        Row("zh-CN", "Lang.Security.IdleAutoLockUnsupported", "当前平台不支持全局空闲检测。");
        // The required Windows version is part of the wording in both the supported and the
        // unsupported hint, so a changed requirement affects the two keys together, in each
        // language.
        Row("en-US", "Lang.Security.BlockScreenshotsHintSupported",
            "Enabled: screenshots/recordings will be black (Windows 10 2004+).");
        Row("zh-CN", "Lang.Security.BlockScreenshotsHintSupported",
            "已启用：系统截图/录屏将显示为黑屏（Windows 10 2004+）。");
        Row("en-US", "Lang.Security.BlockScreenshotsHintUnsupported",
            "Not supported on this Windows version (Windows 10 2004+ required).");
        Row("zh-CN", "Lang.Security.BlockScreenshotsHintUnsupported",
            "当前 Windows 版本不支持此功能（需要 Windows 10 2004+）。");
    }
    // Compares character by character, with outer blanks, quote marks and line breaks included.
    // Since Text gives a null string for a missing key, such a row fails against its quoted
    // wording.
    void quotedTexts() {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(Text(code, key), expected);
    }

    // Code fills format texts by placeholder number, so every language needs the same ones.
    void placeholdersAgreeAcrossLanguages() {
        // English serves as the reference, but any language would do, as the test asks for
        // equality among all of them.
        const UiTextDictionary english = Dictionary(QStringLiteral("en-US"));
        // Counts the texts with placeholders, so that a pattern that stopped matching, and would
        // make all lists equal and empty, is noticed at the end.
        int formatTexts = 0;
        for (const QString& key : english.Keys()) {
            const QStringList expected = Placeholders(*english.Find(key));
            if (!expected.isEmpty())
                ++formatTexts;
            // A set drops repeats, so this demands that a text uses each placeholder once: "{0} of
            // {0}" would give 1 against 2.
            QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), expected.size());
            // The lists are compared in order, which is stricter than having the same numbers: a
            // translation that puts {1} before {0} where English does not fails here. A key
            // missing in a language reads as a null text without placeholders, so finding missing
            // keys is left to everyDictionaryHasTheSameKeys.
            for (const QString& code : kCodes)
                QVERIFY2(Placeholders(Text(code, key)) == expected, qPrintable(code + u' ' + key));
        }
        QVERIFY(formatTexts > 0);
    }

    void noticeLinesAndStatisticsKeepTheirMarks_data() { AddCodeRows(); }
    // Goes through all texts of a language rather than the listed keys alone, so a mark that was
    // lost and a mark that slipped into another text both show up.
    void noticeLinesAndStatisticsKeepTheirMarks() {
        QFETCH(QString, code);
        const UiTextDictionary dictionary = Dictionary(code);
        QSet<QString> bulletKeys;
        for (const char* key : kBulletKeys)
            bulletKeys << QString::fromLatin1(key);
        for (const QString& key : dictionary.Keys()) {
            const bool bullet = dictionary.Find(key)->startsWith(QStringLiteral("• "));
            // Comparing the two booleans checks both directions: a listed key without a bullet
            // fails, and so does an unlisted key with one. A bullet lacking the blank after it
            // counts as no bullet.
            QVERIFY2(bullet == bulletKeys.contains(key), qPrintable(key));
        }
        // The statistics line has a mark of its own, a chart symbol and a blank, and is therefore
        // not among kBulletKeys.
        QVERIFY(dictionary.Find(QStringLiteral("Lang.Backup.DataStatistics"))
                    ->startsWith(QStringLiteral("📊 ")));
    }

    void onlyTheNtpTestResultBreaksLines_data() { AddCodeRows(); }
    // Checks the line breaks of every text, then fills the one text that has them and looks at the
    // resulting lines. Views can thus treat all other texts as single lines.
    void onlyTheNtpTestResultBreaksLines() {
        QFETCH(QString, code);
        const UiTextDictionary dictionary = Dictionary(code);
        const QString resultKey = QStringLiteral("Lang.TimeSettings.TestSuccessFormat");
        for (const QString& key : dictionary.Keys()) {
            const QString text = *dictionary.Find(key);
            // Lines are separated by a bare line feed. A carriage return from a file with Windows
            // line ends would stay at the end of each line after the split below.
            QVERIFY2(!text.contains(u'\r'), qPrintable(key));
            // Two breaks make the three lines of the result text; each other text has to have
            // none.
            QCOMPARE(text.count(u'\n'), key == resultKey ? 2 : 0);
        }
        // Fills the format with ready-made strings, {0} with the time and {1} with the offset, and
        // splits the result. In English the second line becomes "Network time: 2024-05-06 07:08:09
        // UTC" and the third "Time offset: -0.25 seconds".
        const QStringList lines =
            UiText::Format(*dictionary.Find(resultKey),
                           {QStringLiteral("2024-05-06 07:08:09"), QStringLiteral("-0.25")})
                .split(u'\n');
        // Has to come before the lines are indexed: a failed comparison leaves the test, so
        // lines[1] and lines[2] are read when they exist.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].contains(QStringLiteral("2024-05-06 07:08:09 UTC")));
        QVERIFY(lines[2].contains(QStringLiteral("-0.25")));
    }

    // Code writes these units straight after a number ("6" + unit, "5" + unit), so a language
    // that puts a blank between number and unit carries it in the unit.
    void unitsJoinedToANumber_data() {
        // The second column says whether a unit begins with a blank: false for Chinese, Japanese
        // and Korean, true for the other five. A new language in kCodes falls under true unless it
        // is added to the exceptions.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("blank");
        for (const QString& code : kCodes)
            QTest::newRow(qPrintable(code))
                << code << !QStringList({"zh-CN", "ja-JP", "ko-KR"}).contains(code);
    }
    void unitsJoinedToANumber() {
        QFETCH(QString, code);
        QFETCH(bool, blank);
        for (const char* key : {"Lang.Logs.Details.DigitsUnit", "Lang.Security.MinutesUnit"}) {
            const QString unit = Text(code, QString::fromLatin1(key));
            // Comparing with the expected flag checks both ways, so a Chinese unit with a leading
            // blank fails just like a German one without it.
            QVERIFY2(unit.startsWith(u' ') == blank, key);
            // A unit needs something besides blanks and must not end in one: " digits" passes,
            // while " " and " digits " fail. Code can thus put further text after the unit without
            // a doubled gap.
            QVERIFY2(!unit.trimmed().isEmpty() && !unit.endsWith(u' '), key);
        }
    }

    // A refused icon file is told why: each reason has a text of its own, and only the size
    // names the limit.
    void svgRefusalsNameTheirOwnReason_data() { AddCodeRows(); }
    // Reads the three reasons through Text and compares them within one language, so no wording is
    // fixed here and translators stay free to rephrase.
    void svgRefusalsNameTheirOwnReason() {
        QFETCH(QString, code);
        const QString prefix = QStringLiteral("Lang.ServiceProvider.SvgError.");
        const QString notSvg = Text(code, prefix + QStringLiteral("NotSvg"));
        const QString tooLarge = Text(code, prefix + QStringLiteral("TooLarge"));
        const QString unsafe = Text(code, prefix + QStringLiteral("Unsafe"));
        // A set of three texts keeps its size only if they are pairwise different. Two missing
        // keys would both read as null and fall together into one entry.
        QCOMPARE(QSet<QString>({notSvg, tooLarge, unsafe}).size(), 3);
        // The digit 1 serves as the sign that a text names the size limit. The other two reasons
        // must be free of it, so a digit 1 added to them for another purpose fails here, and so
        // does a limit written without it.
        QVERIFY2(tooLarge.contains(u'1'), qPrintable(tooLarge));
        QVERIFY2(!notSvg.contains(u'1'), qPrintable(notSvg));
        QVERIFY2(!unsafe.contains(u'1'), qPrintable(unsafe));
    }

    void textsNamingTheProgram_data() { AddCodeRows(); }
    // Separates texts that are the program's name and nothing else, and so are identical in every
    // language, from a sentence that has to contain the name somewhere.
    void textsNamingTheProgram() {
        QFETCH(QString, code);
        const UiTextDictionary dictionary = Dictionary(code);
        for (const char* key : {"Lang.AppTitle", "Lang.SidebarTitle", "Lang.About.AppName"})
            QCOMPARE(*dictionary.Find(QString::fromLatin1(key)), QStringLiteral("Tolvane"));
        QVERIFY(dictionary.Find(QStringLiteral("Lang.Wizard.Welcome"))->contains("Tolvane"));
        const QString buildMode = *dictionary.Find(QStringLiteral("Lang.Settings.BuildMode"));
        // The text is a label with its value shown after it, so it has to end in a colon. The
        // ordinary and the full-width form are both accepted, because Chinese and Japanese
        // typography uses the latter.
        QVERIFY2(buildMode.endsWith(u':') || buildMode.endsWith(u'：'), qPrintable(buildMode));
        QVERIFY(buildMode.contains(QStringLiteral("C++")));
    }

    void loadByPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code"); // null: no dictionary
        // The first three rows give a dictionary. Their spellings show that the whole path, scheme
        // and folder as well as code, is matched without regard to case.
        QTest::newRow("listed") << "qrc:/Tolvane/Lang/en-US"
                                << "en-US";
        QTest::newRow("upper case") << "QRC:/TOLVANE/LANG/RU-RU"
                                    << "ru-RU";
        QTest::newRow("lower case") << "qrc:/tolvane/lang/ja-jp"
                                    << "ja-JP";
        // The remaining rows give none. There is no fallback from an unknown code or from "en" to
        // a related language, and a path with the file's ending or without "qrc:" is refused.
        QTest::newRow("unlisted code") << "qrc:/Tolvane/Lang/it-IT" << QString();
        QTest::newRow("language only") << "qrc:/Tolvane/Lang/en" << QString();
        QTest::newRow("file name") << "qrc:/Tolvane/Lang/en-US.json" << QString();
        QTest::newRow("other prefix") << "/Tolvane/Lang/en-US" << QString();
        // Names the listed location once its ".." is resolved, but Load is expected to compare the
        // path as written and so find nothing.
        QTest::newRow("dotted path") << "qrc:/Tolvane/Lang/../Lang/en-US" << QString();
        QTest::newRow("blank") << " " << QString();
        QTest::newRow("empty") << "" << QString();
    }
    // Checks first whether Load finds a dictionary at all, and then whether it is the one of the
    // expected language.
    void loadByPath() {
        QFETCH(QString, path);
        QFETCH(QString, code);
        const auto dictionary = UiTextDictionaries::Load(path);
        // A null code marks the rows without a dictionary. The test is isNull and not isEmpty, so
        // the rows say QString() and not "".
        QCOMPARE(dictionary.has_value(), !code.isNull());
        if (dictionary) {
            // All languages have the same keys, so the count shows that the dictionary is complete
            // but not which language it is. The text of one key, compared with the JSON file of
            // the expected code, tells that.
            QCOMPARE(dictionary->Count(), _loaded.value(code).Count());
            const QString key = QStringLiteral("Lang.Theme.Dark");
            QCOMPARE(
                dictionary->Find(key),
                std::optional<QString>(QJsonDocument::fromJson(SourceJson(code))[key].toString()));
        }
    }

    // Works on small tables of its own. The second one begins with the new key Lang.C and then
    // repeats Lang.A with another text, so the clash lies between two Fill calls and not within
    // one table.
    void fillingRejectsAKeyTwice() {
        const UiTextEntry first[] = {{u"Lang.A", u"a"}, {u"Lang.B", u"b"}};
        const UiTextEntry again[] = {{u"Lang.C", u"c"}, {u"Lang.A", u"a2"}};
        UiTextDictionary dictionary;
        dictionary.Fill(first);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, dictionary.Fill(again));
        // The text of the first call must survive the refused one: Lang.A still gives "a" and not
        // "a2".
        QCOMPARE(dictionary.Find(QStringLiteral("Lang.A")),
                 std::optional<QString>(QStringLiteral("a")));
        // Keys are case-sensitive, unlike the paths given to Load, so Lang.a is not found although
        // Lang.A exists.
        QVERIFY(!dictionary.Find(QStringLiteral("Lang.a")).has_value());
    }
};

// Runs the tests with a core application and no GUI, so no display is needed. The moc output is
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(UiTextDictionariesTest)
#include "tst_uitextdictionaries.moc"
