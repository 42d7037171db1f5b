#include "RegisterUiTypes.h"
#include "app/App.h"
#include "app/MainWindow.h"
#include "data/SettingsRepository.h"
#include "support/QuickItems.h"
#include "support/TempDataHome.h"
#include "viewmodels/accounts/AccountListViewModel.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/backup/BackupViewModel.h"
#include "viewmodels/categories/CategoryItemViewModel.h"
#include "viewmodels/categories/CategoryListViewModel.h"
#include "viewmodels/providers/ServiceProviderListViewModel.h"
#include "viewmodels/shell/SetupWizardViewModel.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <memory>

namespace {

QRectF SceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What `item` paints, in the scene: a text's lines may run past its box.
QRectF PaintedRect(const QQuickItem* item) {
    return item->mapRectToScene(item->boundingRect());
}

// The part of `rect` that the clipping items above `item` leave on screen.
QRectF ClippedRect(const QQuickItem* item, QRectF rect) {
    for (const QQuickItem* above = item->parentItem(); above != nullptr;
         above = above->parentItem())
        if (above->clip())
            rect &= SceneRect(above);
    return rect;
}

bool IsShown(const QQuickItem* item) {
    double opacity = 1;
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem())
        opacity *= at->opacity();
    return item->isVisible() && opacity > 0 && item->width() > 0 && item->height() > 0;
}

bool IsText(const QQuickItem* item) {
    return item->inherits("QQuickText") && !item->property("text").toString().isEmpty();
}

// A rounded, bordered rectangle: a card, a panel, a field.
bool IsPanel(const QQuickItem* item) {
    const QObject* border = item->property("border").value<QObject*>();
    return item->inherits("QQuickRectangle") && item->property("radius").toReal() > 0 &&
           border != nullptr && border->property("width").toReal() > 0 &&
           border->property("color").value<QColor>().alpha() > 0;
}

QString Describe(const QQuickItem* item) {
    if (IsText(item))
        return QStringLiteral("text \"%1\"").arg(item->property("text").toString());
    QString name = QString::fromLatin1(item->metaObject()->className());
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem())
        if (!at->objectName().isEmpty())
            return at == item ? at->objectName() : name + QStringLiteral(" of ") + at->objectName();
    return name;
}

// Less than a pixel is rounding, not a fault.
bool Exceeds(const QRectF& inner, const QRectF& outer, bool sideways = false) {
    return inner.left() < outer.left() - 1 || inner.right() > outer.right() + 1 ||
           (!sideways && (inner.top() < outer.top() - 1 || inner.bottom() > outer.bottom() + 1));
}

// Whether `item` draws anything itself; containers and layouts do not.
bool Draws(const QQuickItem* item) {
    return item->flags().testFlag(QQuickItem::ItemHasContents);
}

// The part of the window `item` belongs to: the sidebar or the page, or else the whole window; and
// whether `item` may go past its lower or upper edge, as what the page, the sidebar or a list
// scrolls into view may. Null for what may go past it sideways: the content of what scrolls
// sideways (the log table) and scroll bars, which stand in the page's margin.
std::pair<QQuickItem*, bool> Region(QQuickItem* item) {
    bool scrolls = false;
    for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        if (at->inherits("QQuickScrollBar"))
            return {nullptr, false};
        if (at->inherits("QQuickFlickable")) {
            if (at->property("contentWidth").toReal() > at->width() + 1)
                return {nullptr, false};
            scrolls = scrolls || at != item;
        }
        if (at->objectName() == u"PageHost" || at->objectName() == u"Sidebar")
            return {at, true};
        if (at->parentItem() == nullptr)
            return {at, scrolls};
    }
    return {nullptr, false};
}

// The card or panel `item` is in; null where a list or other flickable comes first, whose
// content scrolls into view.
QQuickItem* Panel(QQuickItem* item) {
    for (QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
        if (IsPanel(at))
            return at;
        if (at->inherits("QQuickFlickable"))
            return nullptr;
    }
    return nullptr;
}

// Whether a drawing item between `item` and `outer` goes past `outer` too: the fault is named
// once, by the outermost that does.
bool OuterOneExceeds(const QQuickItem* item, const QQuickItem* outer, bool sideways) {
    for (const QQuickItem* at = item->parentItem(); at != nullptr && at != outer;
         at = at->parentItem())
        if (Draws(at) && Exceeds(SceneRect(at), SceneRect(outer), sideways))
            return true;
    return false;
}

void CollectShown(QQuickItem* item, QList<QQuickItem*>& shown) {
    if (!IsShown(item))
        return;
    shown.append(item);
    for (QQuickItem* child : item->childItems())
        CollectShown(child, shown);
}

// What breaks the layout below `root`, one line per fault: a text that runs out of its box (it
// is drawn over what stands beside it), something drawn past the card or panel it is in or past
// the page or sidebar, and two texts drawn over each other.
QStringList LayoutFaults(QQuickItem* root) {
    QList<QQuickItem*> shown;
    CollectShown(root, shown);
    QStringList faults;
    QList<std::pair<QQuickItem*, QRectF>> texts;
    for (QQuickItem* item : std::as_const(shown)) {
        if (!Draws(item) || ClippedRect(item, SceneRect(item)).isEmpty())
            continue;
        if (IsText(item)) {
            if (Exceeds(PaintedRect(item), SceneRect(item)))
                faults << Describe(item) + QStringLiteral(" runs out of its box");
            texts.append({item, ClippedRect(item, PaintedRect(item))});
        }
        const auto [region, scrolls] = Region(item);
        if (region != nullptr && Exceeds(SceneRect(item), SceneRect(region), scrolls) &&
            !OuterOneExceeds(item, region, scrolls))
            faults << Describe(item) + QStringLiteral(" leaves ") + Describe(region);
        if (QQuickItem* panel = Panel(item); panel != nullptr &&
                                             Exceeds(SceneRect(item), SceneRect(panel)) &&
                                             !OuterOneExceeds(item, panel, false))
            faults << Describe(item) + QStringLiteral(" sticks out of its panel");
    }
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].second & texts[j].second;
            if (both.width() > 1 && both.height() > 1)
                faults << Describe(texts[i].first) + QStringLiteral(" is drawn over ") +
                              Describe(texts[j].first);
        }
    return faults;
}

// The page the page host shows, once it has faded in.
QQuickItem* ShownPage(QQuickItem* host) {
    for (QQuickItem* loader : host->childItems())
        if (loader->isVisible())
            if (auto* page = loader->property("item").value<QQuickItem*>())
                return page->opacity() == 1 ? page : nullptr;
    return nullptr;
}

// A window shown since `before` was taken.
QQuickWindow* NewWindow(const QWindowList& before) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (!before.contains(window) && window->isVisible())
            if (auto* quick = qobject_cast<QQuickWindow*>(window))
                return quick;
    return nullptr;
}

const QString LongCategory = QStringLiteral("A category with a name longer than any card is wide");

AccountPtr MakeAccount(const QString& name, const QString& issuer, int digits,
                       bool pinned = false) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(issuer);
    account->SetSecret(QStringLiteral("JBSWY3DPEHPK3PXP"));
    account->SetDigits(digits);
    account->SetIsFavorite(pinned);
    account->SetGroup(LongCategory);
    return account;
}

} // namespace

// The main window's pages, their dialogs and the first-run wizard at the smallest window sizes
// they are made for, in languages with long words and with wide characters, holding names too
// long for any card: nothing is drawn over anything else or past its card or window.
class WindowLayoutsTest : public QObject {
    Q_OBJECT

    // The program as main() puts it together, on a data folder of its own, in the order the
    // program makes its parts (dropped in reverse). A `language` stores the appearance first, as
    // a finished wizard does; none leaves a first run.
    struct Program {
        TempDataHome Home;
        UiApplication Ui;
        QQmlApplicationEngine Engine;
        bool Prepared;
        App Composition;
        MainWindow Window{Engine};

        explicit Program(const QString& language) : Prepared(Prepare(Engine, language)) {
            Window.Attach(Composition);
            QObject::connect(&Window, &MainWindow::Opened, &Composition, &App::InitializeAsync);
        }
        // The module's types for the engine; the appearance for the store.
        static bool Prepare(QQmlEngine& engine, const QString& language) {
            RegisterUiTypes(engine);
            if (language.isEmpty())
                return true;
            const DatabaseContext database;
            database.InitializeAsync();
            SettingsRepository settings(database);
            settings.SetValueAsync(QStringLiteral("Language"), language);
            settings.SetValueAsync(QStringLiteral("Theme"), QStringLiteral("Light"));
            return true;
        }
    };
    std::unique_ptr<Program> _program;

    MainViewModel& Vm() { return _program->Composition.MainVM(); }
    QQuickWindow* Window() { return _program->Window.Window(); }

    // The program in `language` on screen, once its start-up has finished.
    void StartProgram(const QString& language) {
        _program = std::make_unique<Program>(language);
        QSignalSpy started(&_program->Composition, &App::StartupFinished);
        _program->Window.Show();
        QTRY_COMPARE(started.count(), 1);
    }

    void AddLongData() {
        MainViewModel& vm = Vm();
        vm.CategoryListVM()->SetNewCategoryName(LongCategory);
        vm.CategoryListVM()->AddCategoryAsync();
        const QString longName =
            QStringLiteral("a.very.long.account.name.for.a.narrow.window@example-company.com");
        vm.AddAccountAsync(MakeAccount(longName, QStringLiteral("GitHub"), 8, true));
        vm.AddAccountAsync(MakeAccount(longName, QStringLiteral("GitHub"), 8));
        vm.AddAccountAsync(MakeAccount(
            longName, QStringLiteral("Some Very Long Issuer Name Incorporated Worldwide"), 8));
        vm.AddAccountAsync(MakeAccount(QStringLiteral("张三的非常长的账户名称用于测试布局是否正确"),
                                       QStringLiteral("腾讯云服务有限公司长名称"), 6));
        vm.AddAccountAsync(MakeAccount(QStringLiteral("bob"), QStringLiteral("Example"), 10));
        vm.ServiceProviderListVM()->SetNewProviderName(
            QStringLiteral("A provider with a name much longer than any card is wide"));
        vm.ServiceProviderListVM()->AddProviderAsync();
    }

private slots:
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    }
    void cleanup() { _program.reset(); }

    void everyPageFitsTheWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sidebarExpanded");
        for (const char* language : {"en-US", "de-DE", "ru-RU", "ja-JP"})
            for (const QSize size : {QSize(640, 480), QSize(800, 600)})
                for (const bool expanded : {true, false})
                    QTest::addRow("%s, %dx%d, sidebar %s", language, size.width(), size.height(),
                                  expanded ? "expanded" : "collapsed")
                        << QString::fromLatin1(language) << size << expanded;
    }
    // Each page as it opens, then the account and category pages with their selection boxes and
    // the category's accounts.
    void everyPageFitsTheWindow() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(bool, sidebarExpanded);
        StartProgram(language);
        AddLongData();
        MainViewModel& vm = Vm();
        if (!sidebarExpanded)
            vm.ToggleSidebar();
        QQuickWindow* window = Window();
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        QQuickItem* host = QuickItems::FindIn(window->contentItem(), QStringLiteral("PageHost"));
        QStringList faults;
        const auto look = [&](NavigationItem* item) {
            vm.SetSelectedNavigationItem(item);
            QTRY_VERIFY2(ShownPage(host) != nullptr, qPrintable(item->Name()));
            QVERIFY(QQuickTest::qWaitForPolish(window));
            for (const QString& fault : LayoutFaults(window->contentItem()))
                faults << item->Name() + QStringLiteral(": ") + fault;
        };
        for (NavigationItem* item : vm.NavigationItems())
            look(item);
        vm.AccountListVM()->SetIsSelectionMode(true);
        vm.CategoryListVM()->ToggleMultiSelectModeCommand()->Execute();
        for (CategoryItemViewModel* category : vm.CategoryListVM()->Categories())
            category->SetIsExpanded(true);
        for (NavigationItem* item : vm.NavigationItems())
            if (item->ViewModel() == vm.AccountListVM() || item->ViewModel() == vm.CategoryListVM())
                look(item);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Each dialog of the pages, opened on the longest names: its content fits its window.
    void everyDialogFitsItsWindow_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"en-US", "de-DE", "ru-RU", "ja-JP"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyDialogFitsItsWindow() {
        QFETCH(QString, language);
        StartProgram(language);
        AddLongData();
        MainViewModel& vm = Vm();
        auto* actions = Window()->property("accountActions").value<AccountPageActions*>();
        QVERIFY(actions != nullptr);
        AccountItemViewModel* card = vm.AccountListVM()->UnpinnedAccounts()->Items().constFirst();
        CategoryListViewModel& categories = *vm.CategoryListVM();
        CategoryItemViewModel* category = categories.Categories().constFirst();
        ServiceProviderItemViewModel* provider = nullptr;
        for (ServiceProviderItemViewModel* item : vm.ServiceProviderListVM()->AllProviders())
            if (!item->IsBuiltIn())
                provider = item;
        QVERIFY(provider != nullptr);
        const std::pair<const char*, std::function<void()>> dialogs[] = {
            {"add", [&] { actions->OnAddClick(); }},
            {"edit", [&] { actions->OnEditClick(card); }},
            {"details", [&] { actions->OnDetailsClick(card); }},
            {"move", [&] { actions->OnMoveToCategoryClick(card); }},
            {"export", [&] { actions->OnExportAccountClick(card); }},
            {"delete", [&] { actions->OnDeleteClick(card); }},
            {"category details", [&] { categories.OnCategoryDetailClick(category); }},
            {"category settings", [&] { categories.OnCategorySettingsClick(category); }},
            {"provider settings",
             [&] { vm.ServiceProviderListVM()->OnServiceProviderEditClick(provider); }},
            {"backup export", [&] { vm.BackupVM()->ExportBackupAsync(); }},
            {"language", [&] { _program->Window.OnLanguageClick(); }},
        };
        QStringList faults;
        for (const auto& [name, open] : dialogs) {
            const QWindowList before = QGuiApplication::topLevelWindows();
            open();
            QQuickWindow* dialog = nullptr;
            QTRY_VERIFY2((dialog = NewWindow(before)) != nullptr, name);
            // A window manager may hold a later resize to the limits it was first given.
            const int shownHeight = dialog->height();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // The add dialog, each of its tabs.
            QObject* tabs = dialog->findChild<QObject*>(QStringLiteral("Tabs"));
            for (int tab = 0; tab < (tabs != nullptr ? 3 : 1); ++tab) {
                if (tabs != nullptr)
                    tabs->setProperty("currentIndex", tab);
                QVERIFY(QQuickTest::qWaitForPolish(dialog));
                for (const QString& fault : LayoutFaults(dialog->contentItem()))
                    faults
                        << QStringLiteral("%1 %2: %3").arg(QLatin1String(name)).arg(tab).arg(fault);
            }
            if (dialog->height() != shownHeight)
                faults << QStringLiteral("%1: shown %2 high, then %3")
                              .arg(QLatin1String(name))
                              .arg(shownHeight)
                              .arg(dialog->height());
            dialog->close();
            QTRY_VERIFY(!dialog->isVisible());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The wizard's two steps, as a new user first meets them.
    void wizardFitsTheWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << QSize(640, 480);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void wizardFitsTheWindow() {
        QFETCH(QSize, size);
        _program = std::make_unique<Program>(QString());
        _program->Window.Show();
        QQuickWindow* window = Window();
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
        SetupWizardViewModel* wizard = Vm().SetupWizard();
        QVERIFY(wizard != nullptr);
        for (const char* step : {"LanguageStepView", "ThemeStepView"}) {
            if (qstrcmp(step, "ThemeStepView") == 0)
                wizard->Next();
            const auto shown = [&] {
                return QuickItems::FindIn(window->contentItem(), QLatin1String(step));
            };
            QTRY_VERIFY(shown() != nullptr && shown()->opacity() == 1.0);
            QVERIFY(QQuickTest::qWaitForPolish(window));
            const QStringList faults = LayoutFaults(window->contentItem());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            // Between the header and the footer.
            QVERIFY2(!Exceeds(SceneRect(shown()), SceneRect(shown()->parentItem())), step);
        }
    }

    // The window goes no smaller than the layouts are made for.
    void windowKeepsItsSmallestSize() {
        StartProgram(QStringLiteral("en-US"));
        QCOMPARE(Window()->minimumSize(), QSize(640, 480));
    }
};

QTEST_MAIN(WindowLayoutsTest)
#include "tst_windowlayouts.moc"
