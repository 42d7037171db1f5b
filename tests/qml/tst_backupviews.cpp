/*
 * Loads the backup page and its dialogs from QML strings over a real BackupViewModel and store,
 * then operates them through properties and signals instead of the mouse. Create() publishes the
 * view model as `model` and builds the view, Find() fetches items by objectName, and Click() and
 * Toggle() stand in for the user. A dialog's outcome is read from its window: still visible with
 * an invalid `result` after a refusal, closed with a typed `result` after success. The services
 * refer to one another, so init() builds them from the store upwards and cleanup() takes them down
 * in reverse.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "data/CategoryRepository.h"
#include "services/BackupService.h"
#include "support/FailOnWarnings.h"
#include "support/StoreFixture.h"
#include "viewmodels/backup/BackupMessageViewModel.h"
#include "viewmodels/backup/BackupViewModel.h"
#include "viewmodels/backup/ExportBackupDialogViewModel.h"
#include "viewmodels/backup/ImportBackupDialogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The backup page and its dialogs as QML: they load without a warning in both themes, show their
// view models, and the dialogs hand their result back only when it passes.
class BackupViewsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Holds the repositories and settings that the objects below are constructed from, so it must
    // outlive them.
    std::unique_ptr<StoreFixture> _store;
    std::unique_ptr<CategoryRepository> _categories;
    std::unique_ptr<BackupService> _backup;
    // The page's view model, built on the service, the accounts and the categories; the dialogs
    // get models of their own within the tests.
    std::unique_ptr<BackupViewModel> _page;
    std::unique_ptr<QQmlEngine> _engine;

    // Creates `qml` with `model` as the context property "model", shown in a window of its own
    // unless it is one.
    std::unique_ptr<QObject> Create(const QByteArray& qml, QObject* model) {
        // Set before the view is created, because `vm: model` is resolved during creation.
        _engine->rootContext()->setContextProperty(QStringLiteral("model"), model);
        return CreateView(*_engine, qml);
    }

    // Finds hidden items as well as visible ones, so tests have to ask isVisible() themselves.
    // QTEST_ASSERT aborts the whole run on a missing name; QVERIFY cannot be used here, as it
    // returns without a value.
    template <typename T> static T* Find(QObject* root, const char* name) {
        T* found = root->findChild<T*>(QLatin1String(name));
        QTEST_ASSERT(found != nullptr);
        return found;
    }

    // Emits the button's `clicked` signal directly, so its handler runs without the window being
    // exposed or the button being under a pointer. invokeMethod returns false when the object has
    // no such signal.
    static void Click(QObject* button) { QVERIFY(QMetaObject::invokeMethod(button, "clicked")); }
    // As a user's click on a check box or radio button: the state changes, then the handler runs.
    static void Toggle(QObject* button) {
        // toggle() changes `checked` but does not emit `toggled`, which Qt Quick Controls reserves
        // for interactive changes. Without the second call the QML onToggled handler would not
        // run.
        QVERIFY(QMetaObject::invokeMethod(button, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(button, "toggled"));
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        // Fixes the language, since several tests compare English text and everyViewLoads switches
        // to others.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _store = std::make_unique<StoreFixture>();
        _categories = std::make_unique<CategoryRepository>(_store->context);
        // The service and the page view model are built from references to the objects before
        // them, so this order cannot be changed freely.
        _backup = std::make_unique<BackupService>(_store->accounts, *_categories, _store->settings,
                                                  _store->logs, _store->security);
        _page = std::make_unique<BackupViewModel>(*_backup, _store->accounts, *_categories);
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    void cleanup() {
        // The engine goes before the view models its context refers to. The views are already
        // gone, being locals of the tests.
        _engine.reset();
        _page.reset();
        _backup.reset();
        _categories.reset();
        _store.reset();
        _app.reset();
    }

    void everyViewLoads_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        // Shared by the first two rows. BackupView is an item, so it is wrapped in a Window of a
        // fixed size; the other rows name windows directly.
        const QByteArray page = "Window { width: 1000; height: 700; BackupView { anchors.fill: "
                                "parent; vm: model } }";
        // Languages and themes are spread over the rows rather than multiplied: only the page is
        // loaded in both themes, and four languages appear in five rows.
        QTest::newRow("page, light") << page << "en-US" << false;
        QTest::newRow("page, dark, Chinese") << page << "zh-CN" << true;
        QTest::newRow("export dialog")
            << QByteArray("ExportBackupDialog { vm: model }") << "ja-JP" << true;
        QTest::newRow("import dialog")
            << QByteArray("ImportBackupDialog { vm: model }") << "ko-KR" << false;
        QTest::newRow("message window")
            << QByteArray("BackupMessageWindow { vm: model }") << "en-US" << true;
    }
    void everyViewLoads() {
        QFETCH(QByteArray, qml);
        QFETCH(QString, language);
        QFETCH(bool, dark);
        // Language and theme are in place before the view is created, so it loads with them.
        AppAppearance::ApplyLanguage(language);
        AppAppearance::ApplyTheme(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
        // The models are declared before `view`, so they are destroyed after it and its bindings
        // never outlive them.
        ExportBackupDialogViewModel exportModel;
        ImportBackupDialogViewModel importModel;
        // Markup and a line break in the text, to load the message window with more than a plain
        // line.
        BackupMessageViewModel message(QStringLiteral("Title"),
                                       QStringLiteral("line <b>one</b>\nline two"),
                                       QStringLiteral("OK"));
        // The page's view model is the default; its rows start with `Window` and match none of the
        // prefixes below.
        QObject* model = _page.get();
        if (qml.startsWith("Export"))
            model = &exportModel;
        else if (qml.startsWith("Import"))
            model = &importModel;
        else if (qml.startsWith("BackupMessage"))
            model = &message;
        const auto view = Create(qml, model);
        QVERIFY(view);
        // Gives bindings and layout that run after creation time to raise a warning, which would
        // fail the test.
        QTest::qWait(50);
    }

    void pageShowsItsViewModel() {
        Account account;
        account.SetName(QStringLiteral("alice"));
        account.SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
        // Neither this call nor LoadDataAsync() is waited for, so the plain QCOMPAREs below hold
        // only if the data is there by the time they run.
        _store->store.AddAccountAsync(account);
        _page->LoadDataAsync();
        const auto view = Create(
            "Window { width: 1000; height: 700; BackupView { anchors.fill: parent; vm: model } }",
            _page.get());
        QCOMPARE(Find<QQuickItem>(view.get(), "AccountCount")->property("text").toString(),
                 QStringLiteral("1"));
        QCOMPARE(Find<QQuickItem>(view.get(), "LastBackupTime")->property("text").toString(),
                 QStringLiteral("Never backed up"));
        // Here the objectName is the key of the button's caption, so it stays the same in every
        // language.
        QVERIFY(Find<QQuickItem>(view.get(), "Lang.Backup.Export")->isEnabled());
        QVERIFY(!Find<QQuickItem>(view.get(), "Busy")->isVisible());
    }

    void exportDialogReturnsOnlyAPassingResult() {
        // Created without an owner, since the window that is to own it does not exist yet;
        // setParent() below makes the window delete it.
        ExportBackupDialogViewModel* model = new ExportBackupDialogViewModel();
        const auto view = Create("ExportBackupDialog { vm: model }", model);
        auto* window = qobject_cast<QQuickWindow*>(view.get());
        model->setParent(window);
        auto* password = Find<QQuickItem>(window, "PasswordBox");
        auto* confirmation = Find<QQuickItem>(window, "ConfirmPasswordBox");
        auto* error = Find<QQuickItem>(window, "ErrorMessage");
        QVERIFY(!error->isVisible());

        // Five characters, below the minimum of 8. Both boxes hold the same text, so length is the
        // only thing left to refuse.
        password->setProperty("text", QStringLiteral("short"));
        confirmation->setProperty("text", QStringLiteral("short"));
        Click(Find<QObject>(window, "ExportButton"));
        QVERIFY(window->isVisible());
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(),
                 QStringLiteral("Password must be at least 8 characters"));
        QVERIFY(!window->property("result").isValid());

        // Thirteen characters with a space at either end. The result must match exactly, which
        // shows that the password is not trimmed.
        password->setProperty("text", QStringLiteral(" long enough "));
        confirmation->setProperty("text", QStringLiteral(" long enough "));
        Toggle(Find<QObject>(window, "IncludeLogs"));
        Click(Find<QObject>(window, "ExportButton"));
        QVERIFY(!window->isVisible());
        const QVariant result = window->property("result");
        // value<ExportBackupResult>() would quietly give a default object for any other type, so
        // the type is checked first.
        QCOMPARE(result.metaType(), QMetaType::fromType<ExportBackupResult>());
        QCOMPARE(result.value<ExportBackupResult>().Password, QStringLiteral(" long enough "));
        QVERIFY(result.value<ExportBackupResult>().IncludeLogs);
        // Nothing of the password stays in the closed window.
        QCOMPARE(password->property("text").toString(), QString());
        QCOMPARE(confirmation->property("text").toString(), QString());
    }

    void importDialogFollowsTheMode() {
        BackupFile file;
        // The 4 comes back as the text of AccountCount below.
        file.Metadata = BackupMetadata{4, 2, false, false};
        auto* model = new ImportBackupDialogViewModel(file);
        const auto view = Create("ImportBackupDialog { vm: model }", model);
        auto* window = qobject_cast<QQuickWindow*>(view.get());
        model->setParent(window);
        QCOMPARE(Find<QQuickItem>(window, "AccountCount")->property("text").toString(),
                 QStringLiteral("4"));
        auto* conflicts = Find<QQuickItem>(window, "ConflictSection");
        auto* warning = Find<QQuickItem>(window, "OverwriteWarning");
        // The dialog starts in merge mode: the conflict choices show and the warning about
        // overwriting does not.
        QVERIFY(conflicts->isVisible());
        QVERIFY(!warning->isVisible());

        auto* overwrite = Find<QObject>(window, "Lang.Backup.OverwriteMode");
        // Choosing overwrite has to reach the model and, through it, swap which of the two
        // sections is visible.
        Toggle(overwrite);
        QVERIFY(!model->IsMergeMode());
        QVERIFY(!conflicts->isVisible());
        QVERIFY(warning->isVisible());

        // The password box is still empty, so the import is refused and the window stays open with
        // its error.
        Click(Find<QObject>(window, "ImportButton"));
        QVERIFY(window->isVisible());
        QVERIFY(Find<QQuickItem>(window, "ErrorMessage")->isVisible());

        // One character is enough here: the minimum length of the export dialog does not apply to
        // opening an existing backup.
        Find<QQuickItem>(window, "PasswordBox")->setProperty("text", QStringLiteral("x"));
        Click(Find<QObject>(window, "ImportButton"));
        QVERIFY(!window->isVisible());
        const auto result = window->property("result").value<ImportBackupResult>();
        QCOMPARE(result.Mode, ImportMode::Overwrite);
        QCOMPARE(result.Password, QStringLiteral("x"));
        QCOMPARE(Find<QQuickItem>(window, "PasswordBox")->property("text").toString(), QString());
    }

    // Both boxes hold `password`, exactly the 8 characters the export asks for, so the missing
    // result is due to Cancel and not to a refusal.
    void cancelGivesNoResult() {
        auto* model = new ExportBackupDialogViewModel();
        const auto view = Create("ExportBackupDialog { vm: model }", model);
        auto* window = qobject_cast<QQuickWindow*>(view.get());
        model->setParent(window);
        Find<QQuickItem>(window, "PasswordBox")->setProperty("text", QStringLiteral("password"));
        Find<QQuickItem>(window, "ConfirmPasswordBox")
            ->setProperty("text", QStringLiteral("password"));
        Click(Find<QObject>(window, "CancelButton"));
        QVERIFY(!window->isVisible());
        QVERIFY(!window->property("result").isValid());
        // Cancelling must empty the box just as a successful export does.
        QCOMPARE(Find<QQuickItem>(window, "PasswordBox")->property("text").toString(), QString());
    }
};

QTEST_MAIN(BackupViewsTest)
#include "tst_backupviews.moc"
