/*
 * Drives the add-account dialog and the QR import window with mouse clicks and checks what they
 * show, what they refuse and what they leave in their `result` property. Each test builds a view
 * model, hands it to Open(), which binds it to the QML as `dialogVm`, waits until the window is
 * exposed, and then looks up visible items by objectName to click or read them. Engine, view
 * models and window are members rather than locals, so cleanup() can take them down in a fixed
 * order even when a failed check has left the test early.
 */
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/UiText.h"
#include "viewmodels/accounts/QrImportViewModel.h"
#include "viewmodels/accounts/QrPictureFixture.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

const QString KnownSecret = QStringLiteral("JBFHX9CSUMMI2IFV");

// Depth-first search that returns the first match or null. isVisible() is false for an item with a
// hidden ancestor too, so a control on a tab that is not showing counts as absent; the tests use
// this to ask whether something is on show. `item` itself must not be null.
QQuickItem* Find(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = Find(child, name))
            return found;
    return nullptr;
}

// The sources of the provider icons shown under `item` (the style's own pictures left out).
QStringList ShownIcons(QQuickItem* item) {
    QStringList sources;
    // A hidden item hides its whole subtree, so the search can stop here.
    if (!item->isVisible())
        return sources;
    // An item without a `source` property yields an invalid QVariant, hence an empty URL whose
    // scheme fails the test below.
    const QUrl source = item->property("source").toUrl();
    // The class is matched by name because QQuickImage is not part of Qt's public headers. `image`
    // is the scheme of pictures served by a QML image provider.
    if (item->inherits("QQuickImage") && source.scheme() == u"image")
        sources.append(source.toString());
    for (QQuickItem* child : item->childItems())
        sources += ShownIcons(child);
    return sources;
}

void Click(QQuickWindow* window, QQuickItem* item) {
    // QVERIFY returns from this helper only: a missing item marks the test as failed, but the
    // caller runs on to its next line.
    QVERIFY(item);
    // The click lands on the item's centre in scene coordinates, which are the window's own, so
    // the item has to be scrolled into view and uncovered.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

// The add-account dialog and the QR import window in real windows, driven with the mouse.
class AddAccountDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<QQmlEngine> _engine;
    // The window is created by the engine and bound to one of the view models below; cleanup()
    // must destroy it before either.
    std::unique_ptr<QQuickWindow> _window;
    // Outlive the window that binds them.
    std::unique_ptr<UnifiedAddAccountViewModel> _form;
    std::unique_ptr<QrImportViewModel> _import;
    // Unlike the pointers above, this lives as long as the test object and is shared by the tests.
    QrPictureFixture _pictures;

    // Creates the named QML type with `vm` as its view model and shows it. Returns null when the
    // QML does not compile or its root is not a window, which the callers check with QVERIFY.
    QQuickWindow* Open(const QByteArray& view, QObject* vm) {
        // Has to be set before create(), since the binding `vm: dialogVm` is evaluated while the
        // object is being built.
        _engine->rootContext()->setContextProperty("dialogVm", vm);
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\n" + view + " { vm: dialogVm }", QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!_window)
            qWarning() << component.errorString();
        else
            _window->show();
        return _window.get();
    }
    QQuickItem* Named(const char* name) const {
        return Find(_window->contentItem(), QLatin1String(name));
    }
    // The marker tells a hidden or absent item from one that is shown with an empty text.
    QString TextOf(const char* name) const {
        QQuickItem* item = Named(name);
        return item ? item->property("text").toString() : QStringLiteral("<hidden>");
    }
    QStringList Pictures() {
        // One picture with two codes in it, so a single source is expected to give two rows,
        // QrRow0 and QrRow1.
        return {_pictures.Picture(
            QStringLiteral("codes.png"),
            {QrPictureFixture::Link("Example", "alice", KnownSecret),
             QrPictureFixture::Link("Example", "bob", QStringLiteral("GEZDGNBVGY3TQOJQ"))})};
    }

private slots:
    void init() {
        // Comes first so that warnings raised while the application and engine are set up count as
        // well.
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        _engine = std::make_unique<QQmlEngine>();
        // Open() imports the Tolvane module, so its types must be known to the engine by then.
        RegisterUiTypes(*_engine);
    }
    void cleanup() {
        // Reverse of the order of use: the window's bindings read the view model and run in the
        // engine, so it goes first, and the application object goes last.
        _window.reset();
        _form.reset();
        _import.reset();
        _engine.reset();
        _app.reset();
    }

    // Each tab opens with its own controls and Save reports what the form refuses.
    void eachTabShowsItsControls_data() {
        // `control` is the objectName of an item that must be visible once its tab is selected.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("control");
        QTest::newRow("manual") << 0 << "NameBox";
        QTest::newRow("link") << 1 << "LinkBox";
        QTest::newRow("pictures") << 2 << "SelectImagesButton";
    }
    void eachTabShowsItsControls() {
        QFETCH(int, tab);
        QFETCH(QString, control);
        _form = std::make_unique<UnifiedAddAccountViewModel>(CategoryList{}, ServiceProviderList{},
                                                             AccountList{});
        UnifiedAddAccountViewModel& vm = *_form;
        vm.SetSelectedTabIndex(tab);
        QVERIFY(Open("AddAccountDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        // Named() sees visible items only, so this waits for the tab's page to be showing, not
        // merely created.
        QTRY_VERIFY(Named(qPrintable(control)));
        // Nothing entered: Save keeps the window open.
        Click(_window.get(), Named("SaveButton"));
        QVERIFY(_window->isVisible());
        // An invalid QVariant means that no result was ever set; the window staying open alone
        // would not prove that.
        QVERIFY(!_window->property("result").isValid());
        if (tab == 0)
            QCOMPARE(TextOf("ManualError"),
                     UiText::Get(QStringLiteral("Lang.QrImport.Detail.MissingAccountName")));
        // Switching tabs moves the form along.
        Click(_window.get(), Named("Tab1"));
        // Rows 0 and 2 really move to tab 1 here; for row 1 the click lands on the tab that is
        // already selected and must leave it so.
        QCOMPARE(vm.SelectedTabIndex(), 1);
    }

    void aParsedLinkShowsItsSummaryAndSavesIt() {
        _form = std::make_unique<UnifiedAddAccountViewModel>(CategoryList{}, ServiceProviderList{},
                                                             AccountList{});
        UnifiedAddAccountViewModel& vm = *_form;
        vm.SetSelectedTabIndex(1);
        QVERIFY(Open("AddAccountDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        // The first link is well formed but asks for 11 digits, so the form has to name that as
        // the reason and show no summary.
        vm.SetOtpAuthUrl(QStringLiteral("otpauth://totp/Example:alice?digits=11&secret=") +
                         KnownSecret);
        QTRY_COMPARE(TextOf("LinkStatus"),
                     UiText::Get(QStringLiteral("Lang.QrImport.Detail.InvalidDigits")));
        QVERIFY(!Named("ParsedSummary"));
        // The account name carries markup on purpose: it must come through as plain characters, so
        // the saved name is still `<b>alice</b>`, without the `Example:` in front.
        vm.SetOtpAuthUrl(QStringLiteral("otpauth://totp/Example:<b>alice</b>?secret=") +
                         KnownSecret);
        QTRY_VERIFY(Named("ParsedSummary"));
        Click(_window.get(), Named("SaveButton"));
        QTRY_VERIFY(!_window->isVisible());
        const AccountList saved = _window->property("result").value<AccountList>();
        // Checked before front(), which is undefined on an empty list; value<AccountList>() gives
        // an empty one if the result holds another type.
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved.front()->Name(), QStringLiteral("<b>alice</b>"));
    }

    // The provider list shows each provider's icon; one without an icon shows none.
    void providerEntriesShowTheirIcons() {
        auto withIcon = std::make_shared<ServiceProvider>();
        withIcon->SetName(QStringLiteral("GitHub"));
        withIcon->SetIconPath(QStringLiteral("M0 0h24v24H0z"));
        auto withoutIcon = std::make_shared<ServiceProvider>();
        withoutIcon->SetName(QStringLiteral("Amazon"));
        _form = std::make_unique<UnifiedAddAccountViewModel>(
            CategoryList{}, ServiceProviderList{withIcon, withoutIcon}, AccountList{});
        UnifiedAddAccountViewModel& vm = *_form;
        QVERIFY(Open("AddAccountDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        // With the list still closed no provider icon may be visible, so the icon found after the
        // click must come from the opened list.
        QVERIFY(ShownIcons(_window->contentItem()).isEmpty());
        Click(_window.get(), Named("ProviderBox"));
        const QString icon = vm.ServiceProviderIcons().at(1);
        QVERIFY(icon.startsWith(QStringLiteral("image://")));
        // Comparing with a list of exactly one source also proves that the Amazon entry adds none.
        QTRY_COMPARE(ShownIcons(_window->contentItem()), QStringList{icon});
    }

    void pictureRowsAreListedAndTicked() {
        _form = std::make_unique<UnifiedAddAccountViewModel>(CategoryList{}, ServiceProviderList{},
                                                             AccountList{});
        UnifiedAddAccountViewModel& vm = *_form;
        vm.SetSelectedTabIndex(2);
        QVERIFY(Open("AddAccountDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        QFuture<void> added = vm.AddQrImagesAsync(QrPictureFixture::Sources(Pictures()));
        // QTRY_VERIFY keeps the event loop running while it polls, so work that reports back
        // through events can finish.
        QTRY_VERIFY(added.isFinished());
        QTRY_VERIFY(Named("QrRow1"));
        QCOMPARE(TextOf("QrSummary"), QStringLiteral("2/2 (2)"));
        // The tick is searched inside QrRow0, because the name RowTick alone does not say which
        // row is meant. Unticking takes the summary from 2/2 to 1/2.
        Click(_window.get(), Find(Named("QrRow0"), QStringLiteral("RowTick")));
        QTRY_COMPARE(TextOf("QrSummary"), QStringLiteral("1/2 (2)"));
        Click(_window.get(), Named("SaveButton"));
        QTRY_VERIFY(!_window->isVisible());
        // Two rows were listed and one was unticked, so 2 - 1 = 1 account is saved.
        QCOMPARE(_window->property("result").value<AccountList>().size(), size_t(1));
    }

    void theImportWindowTicksAllFromItsHeader() {
        _import = std::make_unique<QrImportViewModel>(CategoryList{}, nullptr, AccountList{});
        QrImportViewModel& vm = *_import;
        QVERIFY(Open("QrImportDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        QVERIFY(!Named("ImportButton")->isEnabled());
        QFuture<void> added = vm.AddImagesAsync(QrPictureFixture::Sources(Pictures()));
        QTRY_VERIFY(added.isFinished());
        QTRY_VERIFY(Named("QrRow1"));
        // One row off and one on is the mixed state, which SelectAllState() reports as an empty
        // optional.
        vm.Items()->Items().at(0)->SetIsSelected(false);
        QVERIFY(!vm.SelectAllState().has_value());
        // From the mixed state a click on the header ticks both rows; the second click, from all
        // ticked, clears them and gives 0/2.
        Click(_window.get(), Named("SelectAllBox"));
        QCOMPARE(vm.SelectAllState(), std::optional<bool>(true));
        Click(_window.get(), Named("SelectAllBox"));
        QCOMPARE(vm.SummaryText(), QStringLiteral("0/2 (2)"));
        QTRY_VERIFY(!Named("ImportButton")->isEnabled());
        Click(_window.get(), Named("CancelButton"));
        QTRY_VERIFY(!_window->isVisible());
        QVERIFY(!_window->property("result").isValid());
    }

    // Clearing the pictures takes their rows off without the rows' views reading the gone
    // entries (any warning fails the test).
    void clearingThePicturesDropsTheRowsQuietly() {
        _import = std::make_unique<QrImportViewModel>(CategoryList{}, nullptr, AccountList{});
        QrImportViewModel& vm = *_import;
        QVERIFY(Open("QrImportDialog", &vm));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        QFuture<void> added = vm.AddImagesAsync(QrPictureFixture::Sources(Pictures()));
        QTRY_VERIFY(added.isFinished());
        QTRY_VERIFY(Named("QrRow1"));
        Click(_window.get(), Named("ClearButton"));
        QTRY_VERIFY(!Named("QrRow0"));
        // Keeps the event loop going a little longer, so that a warning from views deleted late
        // still falls within this test.
        QTest::qWait(100);
    }
};

// QTEST_MAIN supplies the application object and runs the private slots. The .moc include after it
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AddAccountDialogTest)
#include "tst_addaccountdialog.moc"
