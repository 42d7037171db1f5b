#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "data/CategoryRepository.h"
#include "data/SettingsRepository.h"
#include "support/TempDataHome.h"
#include "viewmodels/UiText.h"
#include "viewmodels/shell/UiApplication.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <optional>

namespace {

QQuickItem* FindIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindIn(child, name))
            return found;
    return nullptr;
}

// The item of the window's scene with that name, wherever a loader or repeater put it.
QQuickItem* Find(QQuickWindow* window, const char* name) {
    return FindIn(window->contentItem(), QLatin1String(name));
}

// Clicks the middle of a control as the user would, once it is laid out. The click counts as
// a click of its own, not as the second half of a double click.
void Click(QQuickWindow* window, QQuickItem* item) {
    QVERIFY(item != nullptr);
    QVERIFY(QQuickTest::qWaitForPolish(window));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint(),
                      QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataHome> _home;
    std::unique_ptr<UiApplication> _ui;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    std::unique_ptr<App> _app;
    std::unique_ptr<MainWindow> _window;

    // The program as main() puts it together, shown and through its start-up sequence.
    void StartProgram() {
        _app = std::make_unique<App>();
        _window = std::make_unique<MainWindow>(*_engine);
        _window->Attach(*_app);
        QVERIFY(_window->Window() != nullptr);
        connect(_window.get(), &MainWindow::Opened, _app.get(), &App::InitializeAsync);
        QSignalSpy opened(_window.get(), &MainWindow::Opened);
        _window->Show();
        QCOMPARE(opened.count(), 1);
    }

    // A store that was set up before: no wizard.
    static void StoreAppearance(const QString& language, const QString& theme) {
        const DatabaseContext database;
        database.InitializeAsync();
        SettingsRepository settings(database);
        settings.SetValueAsync(QStringLiteral("Language"), language);
        settings.SetValueAsync(QStringLiteral("Theme"), theme);
    }

private slots:
    void init() {
        _home = std::make_unique<TempDataHome>();
        _ui = std::make_unique<UiApplication>();
        _engine = std::make_unique<QQmlApplicationEngine>();
        RegisterUiTypes(*_engine);
    }
    void cleanup() {
        _window.reset();
        _app.reset();
        _engine.reset();
        _ui.reset();
        _home.reset();
    }

    void firstRunWalksThroughTheWizardToTheDashboard() {
        StartProgram();
        QQuickWindow* window = _window->Window();
        MainViewModel& vm = _app->MainVM();
        QVERIFY(vm.IsSetupWizardVisible());
        QTRY_VERIFY(Find(window, "NextButton") != nullptr);
        QVERIFY(!Find(window, "Sidebar")->isVisible());

        Click(window, Find(window, "NextButton"));
        QTRY_VERIFY(Find(window, "FinishButton") && Find(window, "FinishButton")->isVisible());
        // The theme step has faded in.
        QTRY_COMPARE(Find(window, "ThemeStepView")->opacity(), 1.0);
        Click(window, Find(window, "ThemeCardDark"));
        QCOMPARE(_ui->RequestedThemeVariant(), UiApplication::ThemeVariant::Dark);
        Click(window, Find(window, "FinishButton"));

        QTRY_VERIFY(!vm.IsSetupWizardVisible());
        QVERIFY(Find(window, "Sidebar")->isVisible());
        QCOMPARE(vm.CurrentPage(), vm.DashboardVM());
        QCOMPARE(_app->Settings().GetValueAsync(QStringLiteral("Language")),
                 QStringLiteral("en-US"));
        QCOMPARE(_app->Settings().GetValueAsync(QStringLiteral("Theme")), QStringLiteral("Dark"));
        QCOMPARE(window->title(), UiText::Get(QStringLiteral("Lang.AppTitle")));
    }

    // Start-up has run when the window is shown, before it draws: its first frame shows the
    // stored language and theme and the loaded dashboard, never the built-in texts.
    void firstFrameShowsTheStartedProgram() {
        StoreAppearance(QStringLiteral("de-DE"), QStringLiteral("Dark"));
        CategoryRepository(DatabaseContext()).AddAsync(Category());
        _app = std::make_unique<App>();
        _window = std::make_unique<MainWindow>(*_engine);
        _window->Attach(*_app);
        connect(_window.get(), &MainWindow::Opened, _app.get(), &App::InitializeAsync);
        QSignalSpy finished(_app.get(), &App::StartupFinished);
        QSignalSpy frames(_window->Window(), &QQuickWindow::frameSwapped);

        _window->Show();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(frames.count(), 0);
        const MainViewModel& vm = _app->MainVM();
        QCOMPARE(vm.NavigationItems()[0]->Name(), QStringLiteral("Übersicht"));
        QCOMPARE(_window->Window()->title(), UiText::Get(QStringLiteral("Lang.AppTitle")));
        QCOMPARE(vm.CurrentLanguage(), QStringLiteral("de-DE"));
        QCOMPARE(_ui->RequestedThemeVariant(), UiApplication::ThemeVariant::Dark);
        QCOMPARE(vm.DashboardVM()->CategoryCount(), 1);
        QVERIFY(frames.wait());
    }

    // The page the window opens with is there in its first frame; a page the user goes to
    // fades in.
    void onlyPageChangesFadeIn() {
        StoreAppearance(QStringLiteral("en-US"), QStringLiteral("Light"));
        StartProgram();
        QQuickItem* host = Find(_window->Window(), "PageHost");
        const auto shownPage = [host]() -> QQuickItem* {
            for (QQuickItem* loader : host->childItems())
                if (loader->isVisible())
                    return loader->property("item").value<QQuickItem*>();
            return nullptr;
        };
        QVERIFY(shownPage() != nullptr);
        QCOMPARE(shownPage()->opacity(), 1.0);

        _app->MainVM().NavigateToBackup();
        QVERIFY(shownPage() != nullptr);
        QVERIFY(shownPage()->opacity() < 1.0);
        QTRY_COMPARE(shownPage()->opacity(), 1.0);
    }

    void menuButtonCollapsesAndExpandsTheSidebar() {
        StartProgram();
        _app->MainVM().SetupWizard()->Finish();
        QQuickWindow* window = _window->Window();
        QTRY_VERIFY(Find(window, "MenuButton")->isVisible());

        Click(window, Find(window, "MenuButton"));
        QCOMPARE(Find(window, "Sidebar")->width(), 68.0);
        QVERIFY(!Find(window, "SidebarTitle")->isVisible());
        QVERIFY(!Find(window, "ThemeButton")->isVisible());
        QVERIFY(!Find(window, "LanguageLabel")->isVisible());

        Click(window, Find(window, "MenuButton"));
        QCOMPARE(Find(window, "Sidebar")->width(), 290.0);
        QVERIFY(Find(window, "SidebarTitle")->isVisible());
        QVERIFY(Find(window, "LanguageLabel")->isVisible());
    }

    void toastShowsNoticesOfTheMessageService() {
        StartProgram();
        QQuickItem* toast = Find(_window->Window(), "MessageBorder");
        QVERIFY(toast && !toast->isVisible());
        _app->MessageService().ShowSuccess(QStringLiteral("Copied"));
        QVERIFY(toast->isVisible());
    }

    void confirmDialogAnswersYesOnlyForConfirm_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "ConfirmButton" << true;
        QTest::newRow("cancel") << "CancelButton" << false;
        QTest::newRow("close box") << "" << false;
    }
    void confirmDialogAnswersYesOnlyForConfirm() {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        StartProgram();
        std::optional<bool> answered;
        QQuickWindow* dialog =
            _window->ShowConfirmAsync(QStringLiteral("Delete Account"), QStringLiteral("Really?"),
                                      [&](bool yes) { answered = yes; });
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->title(), QStringLiteral("Delete Account"));
        QCOMPARE(dialog->width(), 350);

        // Neither Enter nor Escape answers.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Enter);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!answered);

        if (action.isEmpty())
            dialog->close();
        else
            Click(dialog, Find(dialog, qPrintable(action)));
        QTRY_VERIFY(answered.has_value());
        QCOMPARE(*answered, answer);
    }

    void languageDialogChangesTheLanguageOnlyOnSave_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("stored");
        QTest::newRow("save unchanged") << QString() << true << "en-US";
        QTest::newRow("save German") << "de-DE" << true << "de-DE";
        QTest::newRow("cancel") << "de-DE" << false << "en-US";
    }
    void languageDialogChangesTheLanguageOnlyOnSave() {
        QFETCH(QString, pick);
        QFETCH(bool, save);
        QFETCH(QString, stored);
        StartProgram();
        _app->MainVM().SetupWizard()->Finish();
        QQuickWindow* main = _window->Window();
        const QWindowList before = QGuiApplication::topLevelWindows();

        Click(main, Find(main, "LanguageButton"));
        QQuickWindow* dialog = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (!before.contains(window))
                dialog = qobject_cast<QQuickWindow*>(window);
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->size(), QSize(400, 250));
        QVERIFY(dialog->flags().testFlag(Qt::FramelessWindowHint));
        auto* selection = dialog->property("vm").value<LanguageSelectionViewModel*>();
        QCOMPARE(selection->SelectedLanguage(), QStringLiteral("en-US"));
        if (!pick.isNull())
            selection->SetSelectedLanguage(pick);
        // Picking changes nothing until Save.
        QCOMPARE(_app->MainVM().CurrentLanguage(), QStringLiteral("en-US"));

        const QPointer<QQuickWindow> open(dialog);
        Click(dialog, Find(dialog, save ? "SaveButton" : "CancelButton"));
        QTRY_VERIFY(open.isNull() || !open->isVisible());
        QCOMPARE(_app->Settings().GetValueAsync(QStringLiteral("Language")), stored);
        QCOMPARE(_app->MainVM().CurrentLanguage(), stored);
    }

    void messageWindowTellsWhenItHasClosed() {
        StartProgram();
        bool closed = false;
        QQuickWindow* window = _window->ShowMessageAsync(QStringLiteral("Export"),
                                                         QStringLiteral("No account is selected."),
                                                         [&] { closed = true; });
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(400, 200));
        QCOMPARE(window->title(), QStringLiteral("Export"));
        QCOMPARE(Find(window, "CloseButton")->property("text").toString(),
                 UiText::Get(QStringLiteral("Lang.Confirm")));
        QVERIFY(!closed);
        Click(window, Find(window, "CloseButton"));
        QTRY_VERIFY(closed);
    }

    void failedStartupReplacesTheWindowWithItsCause() {
        QVERIFY(QDir().mkpath(QDir(_home->DataFolder()).filePath("Tolvane.db")));
        _app = std::make_unique<App>();
        _window = std::make_unique<MainWindow>(*_engine);
        _window->SetDataContext(_app->MainVM());
        connect(_window.get(), &MainWindow::Opened, _app.get(), &App::InitializeAsync);
        connect(_app.get(), &App::StartupFailed, _window.get(), &MainWindow::ShowStartupFailure);
        QSignalSpy failed(_app.get(), &App::StartupFailed);
        QSignalSpy failureClosed(_window.get(), &MainWindow::StartupFailureClosed);
        _window->Show();
        QCOMPARE(failed.count(), 1);

        QVERIFY(!_window->Window()->isVisible());
        QQuickWindow* message = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible())
                message = qobject_cast<QQuickWindow*>(window);
        QVERIFY(message != nullptr);
        const QString shown = Find(message, "Message")->property("text").toString();
        QVERIFY2(shown.contains(failed.first().first().toString()), qPrintable(shown));
        message->close();
        QTRY_COMPARE(failureClosed.count(), 1);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
