/*
 * Opens one account dialog at a time in a window, clicks its buttons and reads back what it closed
 * with. Each test hands a view model to Open, which builds the dialog from a short QML text, then
 * finds controls by objectName and reads the window's `result`. The lookups dereference the
 * current window, so a successful Open must come before them. The application and the engine are
 * made anew for each test.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"
#include "viewmodels/accounts/AccountPageFakes.h"
#include "viewmodels/accounts/AddAccountViewModel.h"
#include "viewmodels/accounts/ExportAccountDialogModel.h"
#include "viewmodels/accounts/MoveToCategoryViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Depth-first over visual children, starting with `item` itself; the first match wins. Hidden
// items are found too, which lets the tests ask whether one is visible.
QQuickItem* FindIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindIn(child, name))
            return found;
    }
    return nullptr;
}

// Leaves type and digits at their defaults; detailsFollowTheAccount relies on the default type.
AccountPtr MakeAccount(const QString& name) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    account->SetIssuer(QStringLiteral("GitHub"));
    account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
    return account;
}

} // namespace

// The account dialogs in windows, driven with clicks: what each closes with, and what keeps it
// open.
class AccountDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    // Not renewed in init, so a SavePath set by one test stays for those that run after it.
    FakeDialogHost _host;

    // Shows the dialog `type` with `vm` (owned by the engine).
    QQuickWindow* Open(const char* type, QObject* vm) {
        // The engine deletes the view model, and cleanup drops the window before the engine, so
        // the dialog never outlives its model.
        vm->setParent(_engine.get());
        // Set before create(), because the binding `vm: dialogVm` is evaluated while the dialog is
        // being made.
        _engine->rootContext()->setContextProperty("dialogVm", vm);
        QQmlComponent component(_engine.get());
        component.setData(
            QByteArray("import QtQuick\nimport Tolvane\n") + type + " { vm: dialogVm }", QUrl());
        // The new dialog is created first; reset then destroys the one opened before it. A root
        // object that is not a window leaves null here.
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!_window)
            qWarning() << component.errors();
        else {
            _window->show();
            if (!QTest::qWaitForWindowExposed(_window.get()))
                qWarning("The dialog was not shown");
        }
        return _window.get();
    }
    QQuickItem* Find(const char* name) const {
        return FindIn(_window->contentItem(), QLatin1String(name));
    }
    // A failed check returns from Click only: the failure is recorded, but the calling test runs
    // on.
    void Click(const char* name) {
        QQuickItem* item = Find(name);
        QVERIFY2(item, name);
        // Scene coordinates are those of the window. An 80 by 32 button at (100, 200) is pressed
        // at (140, 216).
        QTest::mouseClick(_window.get(), Qt::LeftButton, {},
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }
    // Closing only hides the window, which `_window` still owns, so the result can be read
    // afterwards.
    QVariant Result() const { return _window->property("result"); }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        // Fixes the language, since tests compare literal English texts such as "Invalid digits".
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
    }
    // The order matters: the window uses the engine and its view models, so it goes first, and the
    // application goes last.
    void cleanup() {
        _window.reset();
        _engine.reset();
        _app.reset();
    }

    void editSavesOnlyWhatPassesTheChecks() {
        auto github = std::make_shared<ServiceProvider>();
        github->SetName(QStringLiteral("GitHub"));
        auto* form = new AddAccountViewModel;
        form->InitServiceProviders({github});
        form->Load(*MakeAccount("alice"));
        form->SetDigits(QStringLiteral("0"));
        QVERIFY(Open("EditAccountDialog", form));
        // The account's issuer, "GitHub", is a listed provider, so no box for a free issuer is
        // shown.
        QVERIFY(!Find("IssuerTextBox")->isVisible());
        Click("SaveButton");
        QVERIFY(_window->isVisible());
        QTRY_VERIFY(Find("ErrorText")->isVisible());
        QCOMPARE(Find("ErrorText")->property("text").toString(), QStringLiteral("Invalid digits"));

        form->SetDigits(QStringLiteral("8"));
        // Changing the digits must clear the error at once, before another save.
        QVERIFY(!Find("ErrorText")->isVisible());
        Click("SaveButton");
        QTRY_VERIFY(!_window->isVisible());
        // Null when the result holds no account, so it is checked before its digits are read.
        const auto saved = Result().value<AccountPtr>();
        QVERIFY(saved);
        QCOMPARE(saved->Digits(), 8);
    }

    void editCancelGivesNothing() {
        auto* form = new AddAccountViewModel;
        form->InitServiceProviders({});
        form->Load(*MakeAccount("alice"));
        QVERIFY(Open("EditAccountDialog", form));
        // An issuer no provider bears shows in its own box.
        QVERIFY(Find("IssuerTextBox")->isVisible());
        Click("CancelButton");
        QTRY_VERIFY(!_window->isVisible());
        // No value at all, which is stricter than a null account.
        QVERIFY(!Result().isValid());
    }

    void moveWithoutAPickGivesNothing() {
        auto* move = new MoveToCategoryViewModel;
        auto work = std::make_shared<Category>();
        work->SetName(QStringLiteral("Work"));
        move->InitCategories({work});
        QVERIFY(Open("MoveToCategoryDialog", move));
        Click("SaveButton");
        QTRY_VERIFY(!_window->isVisible());
        // True for a missing result as well as for a null category.
        QVERIFY(!Result().value<CategoryPtr>());

        auto* again = new MoveToCategoryViewModel;
        again->InitCategories({work});
        QVERIFY(Open("MoveToCategoryDialog", again));
        // Picked after the dialog is shown; index 0 is "Work", the one category given.
        again->SetSelectedCategoryIndex(0);
        Click("SaveButton");
        QTRY_VERIFY(!_window->isVisible());
        // Compares pointers: the result is the same category object, not an equal copy.
        QCOMPARE(Result().value<CategoryPtr>(), work);
    }

    void detailsFollowTheAccount() {
        const AccountPtr account = MakeAccount("alice");
        QVERIFY(Open("AccountDetailsDialog", new AccountDetailDialogViewModel(account)));
        QCOMPARE(Find("NameText")->property("text").toString(), QStringLiteral("alice"));
        // Changes the account, not the view model. The next line does not wait, so the text must
        // follow within this call.
        account->SetName(QStringLiteral("carol"));
        QCOMPARE(Find("NameText")->property("text").toString(), QStringLiteral("carol"));
        QCOMPARE(Find("TypeText")->property("text").toString(), QStringLiteral("Totp"));
        Click("CloseButton");
        QTRY_VERIFY(!_window->isVisible());
    }

    void exportShowsTheModeItOpenedIn() {
        QVERIFY(Open("AccountExportDialog",
                     new ExportAccountDialogModel({MakeAccount("a"), MakeAccount("b")}, _host)));
        // Two accounts open the dialog in batch mode, where the URL format cannot be chosen; the
        // single account below enables it again.
        QVERIFY(!Find("UrlFormatOption")->isEnabled());
        QVERIFY(Find("BatchOnlyQrCodeNote")->isVisible());
        QVERIFY(Find("SelectAccountsHeading")->property("text").toString().endsWith("  (2)"));
        Click("CancelButton");
        QTRY_VERIFY(!_window->isVisible());
        // Cancel gives a real `false` here, while the edit dialog gives no value.
        QCOMPARE(Result(), QVariant(false));

        QVERIFY(
            Open("AccountExportDialog", new ExportAccountDialogModel({MakeAccount("a")}, _host)));
        QVERIFY(Find("UrlFormatOption")->isEnabled());
        QVERIFY(!Find("BatchOnlyQrCodeNote")->isVisible());
    }

    // The line that says the file is written is in the success colour.
    void exportSuccessShowsInTheSuccessColour() {
        // Removed with its contents when the test returns.
        QTemporaryDir folder;
        _host.SavePath = folder.filePath("a_QR.png");
        QVERIFY(
            Open("AccountExportDialog", new ExportAccountDialogModel({MakeAccount("a")}, _host)));
        Click("ExportButton");
        QQuickItem* status = Find("StatusText");
        QTRY_COMPARE(status->property("text").toString(), QStringLiteral("Export successful!"));
        // Read once the success text has arrived, as the same item may show other states before
        // it.
        QCOMPARE(status->property("color").value<QColor>(),
                 ThemeColour(*_engine, "semiColorSuccess"));
    }
};

QTEST_MAIN(AccountDialogsTest)
#include "tst_accountdialogs.moc"
