/*
 * Checks how interface texts are looked up, filled with arguments and switched between languages,
 * together with the theme and the converters that use them. AppAppearance puts a dictionary into
 * the resources of the running application; UiText and the converters read from the resources
 * installed at that moment. One UiApplication therefore underlies nearly every test, built before
 * and destroyed after each data row, so that language, theme and revision start afresh. Tests
 * without an application drop it first and see keys in place of texts.
 */
#include "viewmodels/UiText.h"
#include "viewmodels/UiTextDictionary.h"
#include "viewmodels/ValueConverters.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using ThemeVariant = UiApplication::ThemeVariant;

class UiTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;

    // One text serves as the probe for the current language: "已复制", "Copied" or "Kopiert". It is
    // read anew on each call, so a switch shows at once.
    static QString Copied() { return UiText::Get(QStringLiteral("Lang.CopySuccess")); }

private slots:
    void init() { _app = std::make_unique<UiApplication>(); }
    // The application must be gone before the next init, because a second one cannot be built
    // while it lives.
    void cleanup() { _app.reset(); }

    void chineseUntilALanguageIsApplied() {
        QCOMPARE(Copied(), QStringLiteral("已复制"));
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        QCOMPARE(Copied(), QStringLiteral("Copied"));
        // The fallback "x" is used only when the key has no text, so a known key ignores it.
        QCOMPARE(UiText::GetOr(QStringLiteral("Lang.CopySuccess"), QStringLiteral("x")),
                 QStringLiteral("Copied"));
        QCOMPARE(_app->Resources().get(QStringLiteral("Lang.CopySuccess")),
                 QStringLiteral("Copied"));
    }

    void unknownKeyGivesTheKeyToCodeAndNothingToViews() {
        const QString key = QStringLiteral("Lang.NoSuchKey");
        QCOMPARE(UiText::Get(key), key);
        QCOMPARE(UiText::GetOr(key, QStringLiteral("fallback")), QStringLiteral("fallback"));
        // Keys are matched with exact letter case; the lower-case spelling of a known key is an
        // unknown one.
        QCOMPARE(UiText::Get(QStringLiteral("lang.copysuccess")),
                 QStringLiteral("lang.copysuccess"));
        // Reading the resources directly gives an empty text for the same key that UiText::Get
        // returns as itself.
        QVERIFY(_app->Resources().get(key).isEmpty());
    }

    void withoutApplicationEveryLookupGivesItsKey() {
        _app.reset();
        QVERIFY(UiApplication::Instance() == nullptr);
        QCOMPARE(UiText::Get(QStringLiteral("Lang.Select")), QStringLiteral("Lang.Select"));
        QCOMPARE(UiText::GetOr(QStringLiteral("Lang.Select"), QStringLiteral("Select")),
                 QStringLiteral("Select"));
        // The converters go through the same lookup, so they too give the key of the text they
        // chose. This still tells on from off: true leads to the cancel key.
        QCOMPARE(SelectButtonTextConverter().Convert(true).toString(),
                 QStringLiteral("Lang.CancelSelect"));
        QCOMPARE(MultiSelectButtonTextConverter().Convert(false).toString(),
                 QStringLiteral("Lang.Category.MultiSelect"));
        QCOMPARE(DynamicResourceConverter().Convert(QStringLiteral("Lang.Theme.Dark")).toString(),
                 QStringLiteral("Lang.Theme.Dark"));
        // Nothing is compared after these two calls. They have to return normally although there
        // is no application to change.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        AppAppearance::ApplyTheme(QStringLiteral("Dark"));
    }

    // The lookups read whichever resources are installed, not only a running application's.
    void lookupsReadTheInstalledResources() {
        // The application's own resources have to go first, so that the texts below can only come
        // from the local object.
        _app.reset();
        ApplicationResources resources;
        resources.SetLanguageDictionary(*UiTextDictionaries::Build(QStringLiteral("en-US")));
        // UiText refers to a local object, so it must be uninstalled on every way out, including
        // the early return of a failed QCOMPARE. The guard is declared after resources and so runs
        // before they are destroyed.
        const auto uninstall = qScopeGuard([] { UiText::Install(nullptr); });
        UiText::Install(&resources);
        QCOMPARE(Copied(), QStringLiteral("Copied"));
        UiText::Install(nullptr);
        QCOMPARE(Copied(), QStringLiteral("Lang.CopySuccess"));
    }

    void onlyOneApplicationAtATime() {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, UiApplication());
        // The failed second construction must leave the registered instance as it was.
        QCOMPARE(UiApplication::Instance(), _app.get());
    }

    void applyLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("copied"); // "Lang.CopySuccess" afterwards
        QTest::addColumn<bool>("warns");
        const QString chinese = QStringLiteral("已复制");
        QTest::newRow("listed") << "en-US"
                                << "Copied" << false;
        // Letter case is ignored in a language code, unlike in text keys and theme names.
        QTest::newRow("other case") << "EN-us"
                                    << "Copied" << false;
        QTest::newRow("german") << "de-de"
                                << "Kopiert" << false;
        // Null, empty and blank codes mean that no language was chosen: the current one stays and
        // no warning is given.
        QTest::newRow("null") << QString() << chinese << false;
        QTest::newRow("empty") << "" << chinese << false;
        QTest::newRow("blanks") << "   " << chinese << false;
        QTest::newRow("unlisted") << "it-IT" << chinese << true;
        // A code is not trimmed before it is matched. "en-US " is refused with a warning, although
        // a code of blanks alone is passed over silently.
        QTest::newRow("surrounding blank") << "en-US " << chinese << true;
        QTest::newRow("leading blank") << " en-US" << chinese << true;
        QTest::newRow("underscore") << "en_US" << chinese << true;
        // Paths are refused like any other unlisted code, even one that ends in a listed language.
        QTest::newRow("resource path") << "qrc:/Tolvane/Lang/en-US" << chinese << true;
        QTest::newRow("relative path") << "../Lang/en-US" << chinese << true;
        QTest::newRow("file path") << "../../../etc/passwd" << chinese << true;
    }
    void applyLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, copied);
        QFETCH(bool, warns);
        ApplicationResources& resources = _app->Resources();
        QSignalSpy spy(&resources, &ApplicationResources::LanguageDictionaryChanged);
        // The test fails if the announced warning does not appear, so the warning is required in
        // these rows and not merely tolerated.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown UI language"));
        AppAppearance::ApplyLanguage(code);
        QCOMPARE(Copied(), copied);
        // In this table a Chinese result means that nothing was switched, so no signal may come. A
        // real switch gives exactly one, not one for each text.
        QCOMPARE(spy.count(), copied == QStringLiteral("已复制") ? 0 : 1);
        // The revision is 0 in a new application and rises together with the signal, so both
        // counts agree.
        QCOMPARE(resources.Revision(), spy.count());
        // The whole dictionary is in place, not a part of it: every dictionary holds the same keys.
        const auto whole = UiTextDictionaries::Load(UiTextDictionaries::PathOf("zh-CN"));
        QVERIFY(whole);
        QCOMPARE(resources.LanguageDictionary().Count(), whole->Count());
    }

    void unknownLanguageKeepsTheCurrentOne() {
        AppAppearance::ApplyLanguage(QStringLiteral("fr-FR"));
        // French is applied first so that keeping the current language can be told apart from
        // falling back to the Chinese of the start.
        const QString french = Copied();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown UI language"));
        AppAppearance::ApplyLanguage(QStringLiteral("xx"));
        QCOMPARE(Copied(), french);
    }

    void applyTheme_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("Dark") << "Dark" << true;
        QTest::newRow("Light") << "Light" << false;
        // Only the exact text "Dark" selects the dark theme. Everything else in this table gives
        // Light, including null, and not a return to Default.
        QTest::newRow("lower case") << "dark" << false;
        QTest::newRow("upper case") << "DARK" << false;
        QTest::newRow("surrounding blank") << " Dark" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
    }
    void applyTheme() {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        // The theme starts as neither Dark nor Light. That is why the first call changes it, and
        // signals once, even in the rows that end up Light.
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Default);
        QSignalSpy spy(_app.get(), &UiApplication::ThemeChanged);
        AppAppearance::ApplyTheme(theme);
        QCOMPARE(_app->RequestedThemeVariant(), dark ? ThemeVariant::Dark : ThemeVariant::Light);
        QCOMPARE(_app->IsDarkTheme(), dark);
        QCOMPARE(spy.count(), 1);
        AppAppearance::ApplyTheme(theme); // the same again changes nothing
        QCOMPARE(spy.count(), 1);
    }

    void converters_data() {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("select on") << "select" << QVariant(true) << QVariant("Cancel Select");
        QTest::newRow("select off") << "select" << QVariant(false) << QVariant("Select");
        // Only a real boolean true counts as on. Null, the text "true" and the number 1 all give
        // the text for off.
        QTest::newRow("select null") << "select" << QVariant() << QVariant("Select");
        QTest::newRow("select text") << "select" << QVariant("true") << QVariant("Select");
        QTest::newRow("select number") << "select" << QVariant(1) << QVariant("Select");
        QTest::newRow("multi on") << "multi" << QVariant(true)
                                  << QVariant("Mehrfachauswahl beenden");
        QTest::newRow("multi off") << "multi" << QVariant(false) << QVariant("Mehrfachauswahl");
        // Here a value that is not a boolean differs from false: it gives the fixed English
        // "Multi-Select" even while German is applied, whereas false gives "Mehrfachauswahl".
        QTest::newRow("multi null") << "multi" << QVariant() << QVariant("Multi-Select");
        QTest::newRow("multi text") << "multi" << QVariant("false") << QVariant("Multi-Select");
        QTest::newRow("resource key")
            << "dynamic" << QVariant("Lang.Theme.Dark") << QVariant("Dunkel");
        QTest::newRow("unknown key") << "dynamic" << QVariant("Lang.Nope") << QVariant("Lang.Nope");
        // Only texts are taken as keys. Other values pass through unchanged, so 42 stays a number
        // and null stays null.
        QTest::newRow("number") << "dynamic" << QVariant(42) << QVariant(42);
        QTest::newRow("null") << "dynamic" << QVariant() << QVariant();
    }
    void converters() {
        QFETCH(QString, converter);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // The multi-select and resource rows read German, the select rows English.
        AppAppearance::ApplyLanguage(converter == u"select" ? QStringLiteral("en-US")
                                                            : QStringLiteral("de-DE"));
        QVariant result;
        if (converter == u"select")
            result = SelectButtonTextConverter().Convert(value);
        else if (converter == u"multi")
            result = MultiSelectButtonTextConverter().Convert(value);
        else
            result = DynamicResourceConverter().Convert(value);
        QCOMPARE(result, expected);
    }

    void convertingBackIsNotSupported() {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, SelectButtonTextConverter().ConvertBack(true));
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 MultiSelectButtonTextConverter().ConvertBack(true));
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 DynamicResourceConverter().ConvertBack(QStringLiteral("x")));
    }

    void format_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in order") << "{0}/{1} accounts" << QStringList{"3", "5"} << "3/5 accounts";
        QTest::newRow("out of order")
            << "Merge {1} into \"{0}\", delete {2}" << QStringList{"Work", "4", "2"}
            << "Merge 4 into \"Work\", delete 2";
        // Arguments are not searched for placeholders. The "{1}" put in for {0} stays, and only
        // the {1} of the format becomes "b"; replacing one placeholder after another would give
        // "Delete b and b?".
        QTest::newRow("placeholder in an argument")
            << "Delete {0} and {1}?" << QStringList{"{1}", "b"} << "Delete {1} and b?";
        // The markers of QString::arg have no meaning here, so "%1 %2" in an argument survives.
        QTest::newRow("argument with Qt markers")
            << "Deleted {0}" << QStringList{"%1 %2"} << "Deleted %1 %2";
        QTest::newRow("repeated") << "{0}{0}" << QStringList{"ab"} << "abab";
        // Index 3 lies beyond the single argument, so the placeholder remains visible.
        QTest::newRow("no argument for it") << "{0} of {3}" << QStringList{"1"} << "1 of {3}";
        // Eleven arguments have the indexes 0 to 10, so {10} is the last one and all its digits
        // must be read.
        QTest::newRow("two digits") << "{10}" << QStringList(11, "x") << "x";
        // A placeholder is digits directly between braces. Empty, lettered, unclosed and negative
        // forms are ordinary text.
        QTest::newRow("not a placeholder")
            << "{} {a} {0 {-1} }" << QStringList{"x"} << "{} {a} {0 {-1} }";
        // Doubled braces are not an escape. The inner {0} is replaced and the outer pair stays,
        // giving "{x}".
        QTest::newRow("brace before placeholder") << "{{0}}" << QStringList{"x"} << "{x}";
        // A number too large for an index must leave the text alone, not wrap round to an index
        // that exists.
        QTest::newRow("huge number")
            << "{99999999999999999999}" << QStringList{"x"} << "{99999999999999999999}";
        QTest::newRow("empty argument") << "[{0}]" << QStringList{""} << "[]";
        QTest::newRow("plain") << "Total " << QStringList() << "Total ";
    }
    void format() {
        QFETCH(QString, format);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(UiText::Format(format, args), expected);
    }
};

QTEST_GUILESS_MAIN(UiTextTest)
#include "tst_uitext.moc"
