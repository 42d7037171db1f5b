/*
 * Drives a setup wizard of two steps, language then theme, through its public calls and checks
 * what it announces, previews and finally delivers. A choice made in a step is previewed at once:
 * the language shows in the texts of UiText, the theme in the variant requested from
 * UiApplication. The outcome leaves through a future that ends once, by Finish with a SetupChoice
 * or by Cancel without one. The later tests build the two step view models alone and watch their
 * callbacks and property changes.
 */
#include "viewmodels/UiText.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"
#include "viewmodels/shell/SetupWizardViewModel.h"
#include "viewmodels/shell/ThemeSelectionViewModel.h"
#include "viewmodels/shell/UiApplication.h"

#include <QTest>

#include <memory>

using ThemeVariant = UiApplication::ThemeVariant;

namespace {

// The UI's current language, told by one of its texts.
QString ShownDashboardLabel() {
    return UiText::Get(QStringLiteral("Lang.Nav.Dashboard"));
}

// Names of the property changes `vm` announces from now on.
class Changes {
public:
    // The lambda holds this object's address, so the recorder must stay in place and outlive every
    // announcement of `vm`. Changes made before it was built are not in the list.
    explicit Changes(ViewModelBase& vm) {
        QObject::connect(&vm, &ViewModelBase::PropertyChanged,
                         [this](const QString& name) { Names.append(name); });
    }
    QStringList Names;
};

// Every value a choice callback was told.
struct Calls {
    QStringList Values;
    // The returned callback writes into this object, so a Calls is declared before the view model
    // that gets the callback and is destroyed after it.
    std::function<void(const QString&)> Callback() {
        return [this](const QString& value) { Values.append(value); };
    }
};

} // namespace

class SetupWizardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;

private slots:
    // Each test gets its own application object, because a preview changes it: a Dark left from
    // one test would break those that expect ThemeVariant::Default.
    void init() { _app = std::make_unique<UiApplication>(); }
    void cleanup() { _app.reset(); }

    void opensOnTheLanguageStepInTheDefaultLanguage() {
        SetupWizardViewModel wizard(QStringLiteral("en-US"), QStringLiteral("Light"));
        // Building the wizard is enough to put the given language into effect; no call on the
        // language step is needed.
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("Dashboard"));
        QCOMPARE(wizard.StepIndex(), 0);
        QCOMPARE(wizard.CurrentStep(), wizard.LanguageStep());
        QVERIFY(wizard.IsNextVisible());
        QVERIFY(!wizard.IsBackVisible());
        QVERIFY(!wizard.IsFinishVisible());
        QCOMPARE(wizard.LanguageStep()->SelectedLanguage(), QStringLiteral("en-US"));
        QCOMPARE(wizard.ThemeStep()->SelectedTheme(), QStringLiteral("Light"));
        // The default theme shows as selected but is not applied.
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Default);
        QVERIFY(!wizard.Completion().isFinished());
    }

    void nextAndBackMoveBetweenTheSteps() {
        SetupWizardViewModel wizard(QStringLiteral("en-US"), QStringLiteral("Light"));
        Changes changes(wizard);

        // On the first step there is nothing to go back to, and the call announces nothing.
        wizard.Back();
        QVERIFY(changes.Names.isEmpty());

        wizard.Next();
        // The lists are compared in order, so the sequence counts too: StepIndex first, the three
        // visibility flags next, CurrentStep last.
        QCOMPARE(changes.Names, (QStringList{"StepIndex", "IsBackVisible", "IsNextVisible",
                                             "IsFinishVisible", "CurrentStep"}));
        QCOMPARE(wizard.CurrentStep(), wizard.ThemeStep());
        QVERIFY(wizard.IsBackVisible() && wizard.IsFinishVisible() && !wizard.IsNextVisible());

        changes.Names.clear();
        // The theme step is the last one: a further Next leaves the index at 1 and stays silent.
        wizard.Next();
        QVERIFY(changes.Names.isEmpty());
        QCOMPARE(wizard.StepIndex(), 1);

        // The language is changed while the theme step is current. Going back must show the same
        // step object with ja-JP still chosen, not one reset to en-US.
        wizard.LanguageStep()->SetSelectedLanguage(QStringLiteral("ja-JP"));
        wizard.Back();
        QCOMPARE(wizard.CurrentStep(), wizard.LanguageStep());
        QCOMPARE(wizard.LanguageStep()->SelectedLanguage(), QStringLiteral("ja-JP"));
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("ダッシュボード"));
    }

    void choicesArePreviewedAndFinishDeliversThemOnce() {
        SetupWizardViewModel wizard(QStringLiteral("en-US"), QStringLiteral("Light"));
        wizard.LanguageStep()->SetSelectedLanguage(QStringLiteral("ja-JP"));
        QCOMPARE(ShownDashboardLabel(), QStringLiteral("ダッシュボード"));
        wizard.Next();
        wizard.ThemeStep()->SetSelectedTheme(QStringLiteral("Dark"));
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Dark);

        wizard.Finish();
        // Finish has already fixed the result, so this Light, the second Finish and the Cancel
        // must not alter it: one result, still ja-JP and Dark, and not canceled.
        wizard.ThemeStep()->SetSelectedTheme(QStringLiteral("Light"));
        wizard.Finish();
        wizard.Cancel();
        const QFuture<SetupChoice> completion = wizard.Completion();
        QVERIFY(completion.isFinished());
        QVERIFY(!completion.isCanceled());
        QCOMPARE(completion.resultCount(), 1);
        QCOMPARE(completion.result().Language, QStringLiteral("ja-JP"));
        QCOMPARE(completion.result().Theme, QStringLiteral("Dark"));
    }

    void finishWithoutTouchingTheThemeGivesTheDefault() {
        SetupWizardViewModel wizard(QStringLiteral("en-US"), QStringLiteral("Light"));
        // Finish works from the first step as well. The result then carries the given Light,
        // although that theme was never applied to the application.
        wizard.Finish();
        QCOMPARE(wizard.Completion().result().Language, QStringLiteral("en-US"));
        QCOMPARE(wizard.Completion().result().Theme, QStringLiteral("Light"));
        QCOMPARE(_app->RequestedThemeVariant(), ThemeVariant::Default);
    }

    void cancelEndsTheCompletionWithoutAResult() {
        SetupWizardViewModel wizard(QStringLiteral("en-US"), QStringLiteral("Light"));
        wizard.Cancel();
        // The first ending wins here too: Finish after Cancel adds no result. The future counts as
        // finished and canceled, and the count is read because result() needs a result to exist.
        wizard.Finish();
        QVERIFY(wizard.Completion().isFinished());
        QVERIFY(wizard.Completion().isCanceled());
        QCOMPARE(wizard.Completion().resultCount(), 0);
    }

    void languageSelectionStartsAsGivenWithoutTellingAnyone() {
        Calls calls;
        // The code given at construction is kept as it is, even one that the list of languages
        // does not hold.
        LanguageSelectionViewModel vm(QStringLiteral("xx-XX"), calls.Callback());
        QCOMPARE(vm.SelectedLanguage(), QStringLiteral("xx-XX"));
        QVERIFY(calls.Values.isEmpty());
        QStringList codes;
        for (const LanguageItem& item : vm.AvailableLanguages())
            codes.append(item.Code());
        QCOMPARE(codes, (QStringList{"zh-CN", "en-US", "ja-JP", "ko-KR", "es-ES", "fr-FR", "de-DE",
                                     "ru-RU"}));
        // The list of maps is read at row 2, the place of ja-JP in the order checked above.
        QCOMPARE(vm.AvailableLanguageList().at(2).toMap().value("Name").toString(),
                 QStringLiteral("日本語 (Japanese)"));
    }

    void languageSelectionTellsOnlyRealChanges_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("new code") << "fr-FR"
                                  << "fr-FR" << QStringList{"fr-FR"};
        // The view model under test starts at de-DE, so this row sets the value it already has.
        QTest::newRow("same code") << "de-DE"
                                   << "de-DE" << QStringList{};
        QTest::newRow("empty") << ""
                               << "de-DE" << QStringList{};
        QTest::newRow("null") << QString() << "de-DE" << QStringList{};
        QTest::newRow("blank") << "  "
                               << "de-DE" << QStringList{};
    }
    void languageSelectionTellsOnlyRealChanges() {
        QFETCH(QString, value);
        QFETCH(QString, selected);
        QFETCH(QStringList, calls);
        Calls told;
        LanguageSelectionViewModel vm(QStringLiteral("de-DE"), told.Callback());
        Changes changes(vm);
        vm.SetSelectedLanguage(value);
        QCOMPARE(vm.SelectedLanguage(), selected);
        QCOMPARE(told.Values, calls);
        // An accepted value gives one property change and one callback, a refused one gives
        // neither: 1 and 1 for fr-FR, 0 and 0 for the other rows.
        QCOMPARE(changes.Names.size(), calls.size());
    }

    void themeSelectionStartsLightUnlessExactlyDark_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("selected");
        QTest::newRow("Dark") << "Dark"
                              << "Dark";
        // The comparison respects letter case, so a lower-case dark falls back to Light.
        QTest::newRow("dark") << "dark"
                              << "Light";
        QTest::newRow("empty") << ""
                               << "Light";
        QTest::newRow("null") << QString() << "Light";
        QTest::newRow("Light") << "Light"
                               << "Light";
    }
    void themeSelectionStartsLightUnlessExactlyDark() {
        QFETCH(QString, current);
        QFETCH(QString, selected);
        Calls calls;
        ThemeSelectionViewModel vm(current, calls.Callback());
        QCOMPARE(vm.SelectedTheme(), selected);
        QCOMPARE(vm.IsDark(), selected == u"Dark");
        QCOMPARE(vm.IsLight(), selected != u"Dark");
        QVERIFY(calls.Values.isEmpty());
        QCOMPARE(vm.AvailableThemes().size(), 2);
        QCOMPARE(vm.AvailableThemes()[0].Id(), QStringLiteral("Light"));
        QCOMPARE(vm.AvailableThemes()[1].NameKey(), QStringLiteral("Lang.Theme.Dark"));
    }

    void themeSelectionAnnouncesThenTells() {
        // Property changes and callback calls go into one list, which makes their order relative
        // to each other visible.
        QStringList events;
        ThemeSelectionViewModel vm(QStringLiteral("Light"), [&](const QString& value) {
            events.append(QStringLiteral("told ") + value);
        });
        connect(&vm, &ViewModelBase::PropertyChanged,
                [&](const QString& name) { events.append(name); });

        vm.SetSelectedTheme(QStringLiteral("Dark"));
        // All three properties are announced before the callback runs, so listeners are up to date
        // by the time the callback acts on the value.
        QCOMPARE(events, (QStringList{"SelectedTheme", "IsLight", "IsDark", "told Dark"}));
        QVERIFY(vm.IsDark());

        // Clearing the card list's selection, or unchecking the dark radio button, keeps dark.
        vm.SetSelectedTheme(QString());
        vm.SetIsDark(false);
        QCOMPARE(vm.SelectedTheme(), QStringLiteral("Dark"));
        // Checking one button is what moves the choice; this is the way back from dark to light.
        vm.SetIsLight(true);
        QCOMPARE(vm.SelectedTheme(), QStringLiteral("Light"));
        // Any other text is taken as given and counts as light.
        vm.SetSelectedTheme(QStringLiteral("Solarized"));
        QVERIFY(vm.IsLight());
        // Three callbacks for five calls since the start: the null text and the unchecking told
        // nothing.
        QCOMPARE(events.filter(QStringLiteral("told")),
                 (QStringList{"told Dark", "told Light", "told Solarized"}));
    }
};

QTEST_GUILESS_MAIN(SetupWizardTest)
#include "tst_setupwizard.moc"
