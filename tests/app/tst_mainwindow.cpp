#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "data/CategoryRepository.h"
#include "data/SettingsRepository.h"
#include "support/TempDataHome.h"
#include "viewmodels/UiText.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"
#include "viewmodels/shell/ConfirmDialogViewModel.h"
#include "viewmodels/shell/FakePage.h"
#include "viewmodels/shell/UiApplication.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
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

// The page the page host shows: null when it shows none, or more than one.
QQuickItem* ShownPage(QQuickItem* host) {
    QQuickItem* shown = nullptr;
    for (QQuickItem* loader : host->childItems()) {
        if (!loader->isVisible())
            continue;
        if (shown != nullptr)
            return nullptr;
        shown = loader->property("item").value<QQuickItem*>();
    }
    return shown;
}

// The first item below `item` that shows `text`.
QQuickItem* FindText(QQuickItem* item, const QString& text) {
    if (item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindText(child, text))
            return found;
    return nullptr;
}

QRectF SceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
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

// Points HOME at a fresh folder and makes another one the working folder for as long as it lives,
// so that a picker's start shows which of the two it took.
class PickerFolders {
public:
    PickerFolders() : _previousHome(qgetenv("HOME")), _previousCurrent(QDir::currentPath()) {
        qputenv("HOME", _home.path().toUtf8());
        QDir::setCurrent(_current.path());
    }
    ~PickerFolders() {
        QDir::setCurrent(_previousCurrent);
        qputenv("HOME", _previousHome);
    }
    PickerFolders(const PickerFolders&) = delete;
    PickerFolders& operator=(const PickerFolders&) = delete;

    QDir Home() const { return QDir(_home.path()); }
    // A folder outside the home.
    QDir Elsewhere() const { return QDir(_elsewhere.path()); }

private:
    QTemporaryDir _home;
    QTemporaryDir _current;
    QTemporaryDir _elsewhere;
    QByteArray _previousHome;
    QString _previousCurrent;
};

void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The file picker on screen and active, as on a desktop; null when none shows within a while.
QFileDialog* ShownPicker() {
    QFileDialog* shown = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<QFileDialog*>(widget);
                    picker && picker->isVisible())
                    shown = picker;
            return shown != nullptr;
        },
        2000);
    if (!opened)
        return nullptr;
    shown->activateWindow();
    return QTest::qWaitForWindowActive(shown) ? shown : nullptr;
}

// The folder a picker shows, as the file system names it.
QString ShownFolder(const QFileDialog* picker) {
    return QFileInfo(picker->directory().absolutePath()).canonicalFilePath();
}

// Answers the picker at the keyboard: each entry typed over its name field and Return pressed
// (an entry that names a folder opens it); without entries, Return on what the field holds.
void TypeIntoPicker(QFileDialog* picker, const QStringList& entries) {
    auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setFocus();
    if (entries.isEmpty())
        QTest::keyClick(name, Qt::Key_Return);
    for (const QString& entry : entries) {
        name->selectAll();
        QTest::keyClicks(name, entry);
        QTest::keyClick(name, Qt::Key_Return);
    }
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

    // The program past its wizard with the language dialog opened from the sidebar, on screen.
    QQuickWindow* OpenLanguageDialog() {
        StartProgram();
        _app->MainVM().SetupWizard()->Finish();
        QQuickWindow* main = _window->Window();
        const QWindowList before = QGuiApplication::topLevelWindows();
        Click(main, Find(main, "LanguageButton"));
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* dialog = qobject_cast<QQuickWindow*>(window);
            if (!before.contains(window) && dialog != nullptr &&
                QTest::qWaitForWindowExposed(dialog))
                return dialog;
        }
        return nullptr;
    }

    // Asks for the picker of `kind` ("open", "save" or "folder"); `chosen` gets its answer.
    void Pick(const QString& kind, std::optional<QStringList>& chosen) {
        const auto one = [&chosen](const QString& path) {
            chosen = path.isEmpty() ? QStringList() : QStringList{path};
        };
        if (kind == u"open")
            _window->PickOpenFiles(QStringLiteral("Pictures"),
                                   {{QStringLiteral("Pictures"), {QStringLiteral("*.png")}}}, true,
                                   [&chosen](const QStringList& paths) { chosen = paths; });
        else if (kind == u"save")
            _window->PickSaveFile(QStringLiteral("Save"), QStringLiteral("backup.tolvanebackup"),
                                  {QStringLiteral("Backup"), {QStringLiteral("*.tolvanebackup")}},
                                  one);
        else
            _window->PickFolder(QStringLiteral("Folder"), one);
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
        const auto shownPage = [host] { return ShownPage(host); };
        QVERIFY(shownPage() != nullptr);
        QCOMPARE(shownPage()->opacity(), 1.0);

        _app->MainVM().NavigateToBackup();
        // Made between frames, then faded in.
        QTRY_VERIFY(shownPage() != nullptr);
        QVERIFY(shownPage()->opacity() < 1.0);
        QTRY_COMPARE(shownPage()->opacity(), 1.0);
    }

    // Pages other than the opening one are read from their files when first shown: each comes
    // with its own view model, and again after the user has been elsewhere.
    void everyPageShowsItsModelEachTimeItIsChosen() {
        StoreAppearance(QStringLiteral("en-US"), QStringLiteral("Light"));
        StartProgram();
        MainViewModel& vm = _app->MainVM();
        QQuickItem* host = Find(_window->Window(), "PageHost");
        for (int round = 0; round < 2; ++round) {
            for (NavigationItem* item : vm.NavigationItems()) {
                vm.SetSelectedNavigationItem(item);
                // Made between frames: the window goes on answering meanwhile.
                QTRY_VERIFY2(ShownPage(host) != nullptr, qPrintable(item->Name()));
                QCOMPARE(ShownPage(host)->property("vm").value<QObject*>(), vm.CurrentPage());
            }
        }
    }

    // A page added to the page list, and nowhere else, is a page like the others: chosen, it
    // shows its view with its model; the language relabels it, the theme reaches it, and the
    // window is its dialog host.
    void aPageAddedToThePageListIsShownRelabelledAndRethemed() {
        StoreAppearance(QStringLiteral("en-US"), QStringLiteral("Light"));
        QTemporaryDir views;
        QFile view(views.filePath(QStringLiteral("FakePageView.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write(
            "import QtQuick\nItem { objectName: \"FakePageView\"; required property QtObject "
            "vm }\n");
        view.close();
        _app = std::make_unique<App>();
        MainViewModel& vm = _app->MainVM();
        auto* page =
            new FakePage({QStringLiteral("Lang.Nav.Security"), QStringLiteral("安全"),
                          QStringLiteral("M0 0H24V24z"), QUrl::fromLocalFile(view.fileName())});
        page->setParent(&vm);
        NavigationItem* item = vm.AddPage(*page);
        _window = std::make_unique<MainWindow>(*_engine);
        _window->Attach(*_app);
        connect(_window.get(), &MainWindow::Opened, _app.get(), &App::InitializeAsync);
        _window->Show();
        QCOMPARE(page->DialogHost, static_cast<IDialogHost*>(_window.get()));

        vm.SetSelectedNavigationItem(item);
        QCOMPARE(page->Loads, 1);
        QQuickItem* host = Find(_window->Window(), "PageHost");
        QTRY_VERIFY(ShownPage(host) != nullptr);
        QCOMPARE(ShownPage(host)->objectName(), QStringLiteral("FakePageView"));
        QCOMPARE(ShownPage(host)->property("vm").value<QObject*>(), page);

        const int languageChanges = page->LanguageChanges;
        vm.ChangeLanguage(QStringLiteral("de-DE"));
        QCOMPARE(page->LanguageChanges, languageChanges + 1);
        QCOMPARE(item->Name(), UiText::Get(QStringLiteral("Lang.Nav.Security")));
        // The sidebar shows it.
        QVERIFY(QQuickTest::qWaitForPolish(_window->Window()));
        QVERIFY(FindText(_window->Window()->contentItem(), item->Name()) != nullptr);

        const int themeChanges = page->ThemeChanges;
        vm.ToggleTheme();
        QCOMPARE(page->ThemeChanges, themeChanges + 1);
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
        // The strip's items, and so the selection behind a glyph, sit in its middle, clear of
        // the divider on its right edge.
        QVERIFY(QQuickTest::qWaitForPolish(window));
        for (const char* name : {"NavigationList", "LanguageButton", "MenuButton"}) {
            const QRectF item = SceneRect(Find(window, name));
            QCOMPARE(item.center().x(), 34.0);
            QCOMPARE(item.width(), 44.0);
        }

        Click(window, Find(window, "MenuButton"));
        QCOMPARE(Find(window, "Sidebar")->width(), 290.0);
        QVERIFY(Find(window, "SidebarTitle")->isVisible());
        QVERIFY(Find(window, "LanguageLabel")->isVisible());
    }

    // A short window still shows that the navigation goes on below.
    void sidebarScrollsWhenTheWindowIsShort_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("tall enough") << QSize(1100, 700) << false;
        QTest::newRow("640 by 480") << QSize(640, 480) << true;
    }
    void sidebarScrollsWhenTheWindowIsShort() {
        QFETCH(QSize, size);
        QFETCH(bool, scrollBar);
        StartProgram();
        _app->MainVM().SetupWizard()->Finish();
        QQuickWindow* window = _window->Window();
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QQuickItem* bar = nullptr;
        for (QQuickItem* child : Find(window, "Sidebar")->childItems())
            if (child->inherits("QQuickScrollBar"))
                bar = child;
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->isVisible(), scrollBar);
        if (scrollBar) {
            // Between the items and the divider.
            QVERIFY(SceneRect(bar).left() >= SceneRect(Find(window, "NavigationList")).right());
            QVERIFY(SceneRect(bar).right() < Find(window, "Sidebar")->width() - 1);
        }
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
        QTest::newRow("escape") << "Escape" << false;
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

        // Enter presses no button while none has the focus.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        QVERIFY(!answered);

        if (action.isEmpty())
            dialog->close();
        else if (action == u"Escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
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
        QQuickWindow* dialog = OpenLanguageDialog();
        QVERIFY(dialog != nullptr);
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

    // The open list shows every language, below the drop-down and above the buttons; the window
    // grows for it and goes back to its size when the list closes.
    void languageDialogListShowsEveryLanguage() {
        QQuickWindow* dialog = OpenLanguageDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->size(), QSize(400, 250));

        QQuickItem* box = Find(dialog, "LanguageList");
        Click(dialog, box);
        auto* popup = box->property("popup").value<QObject*>();
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(dialog->height() > 250);
        QVERIFY(QQuickTest::qWaitForPolish(dialog));
        QTRY_COMPARE(dialog->mask().boundingRect().size(), dialog->size());

        auto* list = popup->property("contentItem").value<QQuickItem*>();
        QCOMPARE(list->property("count").toInt(), 8);
        // Nothing to scroll: the list is as tall as its rows.
        QVERIFY(list->height() >= list->property("contentHeight").toReal());
        const QRectF shown = SceneRect(list);
        QVERIFY(shown.top() >= SceneRect(box).bottom());
        QVERIFY(shown.bottom() <= SceneRect(Find(dialog, "SaveButton")).top());
        QVERIFY(shown.bottom() <= dialog->height());

        QMetaObject::invokeMethod(popup, "close");
        QTRY_COMPARE(dialog->size(), QSize(400, 250));
        QTRY_COMPARE(dialog->mask().boundingRect().size(), dialog->size());
        dialog->close();
    }

    // Ctrl+Q asks the application to quit, from the main window and from a dialog over it.
    void ctrlQQuitsFromEveryWindow() {
        QQuickWindow* dialog = OpenLanguageDialog();
        QVERIFY(dialog != nullptr);
        // The test goes on: the engine's request to the application is counted, not carried out.
        QObject::disconnect(_engine.get(), &QQmlEngine::quit, nullptr, nullptr);
        QSignalSpy quit(_engine.get(), &QQmlEngine::quit);
        dialog->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(quit.count(), 1);

        dialog->close();
        QQuickWindow* main = _window->Window();
        main->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(quit.count(), 2);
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

    // A page's dialog gets its model as `vm`, owns it, and reports its result once.
    void pageDialogGetsItsModelAndReportsItsResult() {
        StartProgram();
        QPointer<QObject> model = new QObject;
        QList<QVariant> results;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("NoSuchDialog.qml"));
        QVERIFY(!_window->ShowDialog(QStringLiteral("shell/NoSuchDialog"), model,
                                     [&](const QVariant& result) { results << result; }));
        // A dialog that cannot be made takes its model along and reports nothing.
        QVERIFY(model.isNull());
        QVERIFY(results.isEmpty());

        QPointer<QObject> question =
            new ConfirmDialogViewModel(QStringLiteral("Delete"), QStringLiteral("Really?"));
        QVERIFY(_window->ShowDialog(QStringLiteral("shell/ConfirmDialog"), question,
                                    [&](const QVariant& result) { results << result; }));
        auto* dialog = qobject_cast<QQuickWindow*>(question->parent());
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        Click(dialog, Find(dialog, "ConfirmButton"));
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.at(0).toBool(), true);
        QTRY_VERIFY(question.isNull());
    }

    // The account page's actions open their dialogs over this window: the dashboard's add button
    // opens the add-account dialog on its manual tab and stays on the dashboard, its QR request
    // on the picture tab, and the page's add button on the manual tab.
    void accountActionsOpenTheirDialogsOverTheWindow() {
        StartProgram();
        MainViewModel& vm = _app->MainVM();
        vm.SetupWizard()->Finish();
        QTRY_VERIFY(!vm.IsSetupWizardVisible());
        QVERIFY(_window->AccountActions() != nullptr);
        const auto openTab = []() -> int {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                const auto* form = window->property("vm").value<UnifiedAddAccountViewModel*>();
                if (form != nullptr && window->isVisible())
                    return form->SelectedTabIndex();
            }
            return -1;
        };
        const auto closeDialog = [] {
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (window->property("vm").value<UnifiedAddAccountViewModel*>() != nullptr)
                    window->close();
        };
        QTRY_VERIFY(Find(_window->Window(), "AddAccountAction") != nullptr);
        Click(_window->Window(), Find(_window->Window(), "AddAccountAction"));
        QTRY_COMPARE(openTab(), 0);
        QCOMPARE(vm.CurrentPage(), vm.DashboardVM());
        closeDialog();
        QTRY_COMPARE(openTab(), -1);
        vm.DashboardVM()->ScanQrCodeCommand()->Execute();
        QTRY_COMPARE(openTab(), 2);
        closeDialog();
        QTRY_COMPARE(openTab(), -1);
        vm.NavigateToAccountList();
        QTRY_VERIFY(Find(_window->Window(), "AddButton") != nullptr);
        Click(_window->Window(), Find(_window->Window(), "AddButton"));
        QTRY_COMPARE(openTab(), 0);
        closeDialog();
    }

    // Each picker opens modal over the window, in the user's home and not in the working
    // folder, and reports nothing when the user cancels.
    void pickersOpenOverTheWindowAndReportNothingWhenCancelled_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << "open";
        QTest::newRow("save") << "save";
        QTest::newRow("folder") << "folder";
    }
    void pickersOpenOverTheWindowAndReportNothingWhenCancelled() {
        QFETCH(QString, kind);
        const PickerFolders folders;
        StartProgram();
        std::optional<QStringList> chosen;
        Pick(kind, chosen);

        QFileDialog* picker = ShownPicker();
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->windowHandle()->transientParent(), _window->Window());
        QVERIFY(picker->isModal());
        QCOMPARE(ShownFolder(picker), folders.Home().canonicalPath());
        QVERIFY(!chosen.has_value());
        picker->reject();
        QTRY_VERIFY(chosen.has_value());
        QVERIFY(chosen->isEmpty());
    }

    // What the user types into a picker's name field counts, relative to the folder it shows:
    // a name, a path, a folder to open first.
    void pickersAnswerWhatTheUserTyped_data() {
        QTest::addColumn<QString>("kind");
        // "<elsewhere>" stands for a folder outside the home.
        QTest::addColumn<QStringList>("typed");
        // Relative to the home.
        QTest::addColumn<QString>("answer");
        QTest::newRow("save: the suggested name")
            << "save" << QStringList() << "backup.tolvanebackup";
        QTest::newRow("save: a typed name")
            << "save" << QStringList{"mine.tolvanebackup"} << "mine.tolvanebackup";
        QTest::newRow("save: a name without its suffix")
            << "save" << QStringList{"mine"} << "mine.tolvanebackup";
        QTest::newRow("save: in a subfolder opened first")
            << "save" << QStringList{"sub", "mine"} << "sub/mine.tolvanebackup";
        QTest::newRow("save: a relative path")
            << "save" << QStringList{"sub/mine.tolvanebackup"} << "sub/mine.tolvanebackup";
        QTest::newRow("save: a path from the home")
            << "save" << QStringList{"~/sub/mine.tolvanebackup"} << "sub/mine.tolvanebackup";
        QTest::newRow("save: a path elsewhere")
            << "save" << QStringList{"<elsewhere>/mine.tolvanebackup"}
            << "<elsewhere>/mine.tolvanebackup";
        QTest::newRow("open: a typed file") << "open" << QStringList{"sub/a.png"} << "sub/a.png";
        QTest::newRow("open: a path elsewhere")
            << "open" << QStringList{"<elsewhere>/b.png"} << "<elsewhere>/b.png";
        QTest::newRow("folder: a typed folder") << "folder" << QStringList{"sub"} << "sub";
        QTest::newRow("folder: a path elsewhere")
            << "folder" << QStringList{"<elsewhere>"} << "<elsewhere>";
    }
    void pickersAnswerWhatTheUserTyped() {
        QFETCH(QString, kind);
        QFETCH(QStringList, typed);
        QFETCH(QString, answer);
        const PickerFolders folders;
        const QString elsewhere = folders.Elsewhere().absolutePath();
        QVERIFY(folders.Home().mkdir(QStringLiteral("sub")));
        Touch(folders.Home().filePath(QStringLiteral("sub/a.png")));
        Touch(folders.Elsewhere().filePath(QStringLiteral("b.png")));
        typed.replaceInStrings(QStringLiteral("<elsewhere>"), elsewhere);
        answer.replace(QStringLiteral("<elsewhere>"), elsewhere);
        StartProgram();
        std::optional<QStringList> chosen;
        Pick(kind, chosen);

        QFileDialog* picker = ShownPicker();
        QVERIFY(picker != nullptr);
        TypeIntoPicker(picker, typed);
        QTRY_VERIFY(chosen.has_value());
        QCOMPARE(*chosen, QStringList{folders.Home().absoluteFilePath(answer)});
        QVERIFY(!picker->isVisible());
    }

    // The picture pickers take every file the user selects in the list: a click on one, Ctrl+A,
    // Return.
    void openPickerTakesEverySelectedFile() {
        const PickerFolders folders;
        const QStringList pictures{folders.Home().filePath(QStringLiteral("a.png")),
                                   folders.Home().filePath(QStringLiteral("b.png")),
                                   folders.Home().filePath(QStringLiteral("c.png"))};
        for (const QString& picture : pictures)
            Touch(picture);
        Touch(folders.Home().filePath(QStringLiteral("notes.txt")));
        StartProgram();
        std::optional<QStringList> chosen;
        Pick(QStringLiteral("open"), chosen);

        QFileDialog* picker = ShownPicker();
        QVERIFY(picker != nullptr);
        auto* list = picker->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list != nullptr);
        // The folder is read in the background; the filter hides the text file.
        QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 3);
        const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(chosen.has_value());
        QStringList sorted = *chosen;
        sorted.sort();
        QCOMPARE(sorted, pictures);
    }

    // The next picker starts in the folder of the last answer, of any kind; a cancelled picker
    // changes nothing, and a folder that is gone gives way to the home.
    void pickersStartWhereTheUserLastAnswered() {
        const PickerFolders folders;
        QVERIFY(folders.Elsewhere().mkdir(QStringLiteral("sub")));
        const QString sub = folders.Elsewhere().filePath(QStringLiteral("sub"));
        StartProgram();
        std::optional<QStringList> chosen;
        const auto answer = [&](const QString& kind, const QStringList& typed) {
            chosen.reset();
            Pick(kind, chosen);
            QFileDialog* picker = ShownPicker();
            QVERIFY(picker != nullptr);
            TypeIntoPicker(picker, typed);
            QTRY_VERIFY(chosen.has_value());
        };
        const auto startFolder = [&](const QString& kind) {
            chosen.reset();
            Pick(kind, chosen);
            QFileDialog* picker = ShownPicker();
            const QString shown = picker != nullptr ? ShownFolder(picker) : QString();
            if (picker != nullptr)
                picker->reject();
            return QTest::qWaitFor([&] { return chosen.has_value(); }) ? shown : QString();
        };

        answer(QStringLiteral("save"), {sub + QStringLiteral("/x.tolvanebackup")});
        QCOMPARE(startFolder(QStringLiteral("open")), QFileInfo(sub).canonicalFilePath());
        QCOMPARE(startFolder(QStringLiteral("folder")), QFileInfo(sub).canonicalFilePath());
        answer(QStringLiteral("folder"), {folders.Elsewhere().absolutePath()});
        QCOMPARE(startFolder(QStringLiteral("save")), folders.Elsewhere().canonicalPath());
        answer(QStringLiteral("folder"), {sub});
        QVERIFY(QDir(sub).removeRecursively());
        QCOMPARE(startFolder(QStringLiteral("save")), folders.Home().canonicalPath());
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
