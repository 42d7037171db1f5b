#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "support/QuickItems.h"
#include "viewmodels/providers/ProviderPageFixture.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// QQuickImageBase::Ready
constexpr int ImageReady = 1;

} // namespace

// The provider page in a window: its cards draw their icons through the image provider, in
// either theme, and its icon picker shows what the view model selects.
class ServiceProviderPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<ProviderPageFixture> f;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;

    QList<QQuickItem*> Named(const QString& name) const {
        return QuickItems::Named(_window->contentItem(), name);
    }
    bool AllIconsReady() const {
        const QList<QQuickItem*> icons = Named(QStringLiteral("ProviderIcon"));
        return !icons.isEmpty() && std::all_of(icons.cbegin(), icons.cend(), [](QQuickItem* icon) {
            return icon->property("status").toInt() == ImageReady;
        });
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        f = std::make_unique<ProviderPageFixture>();
        f->AddProvider("A provider without an icon");
        f->Providers.InitializeBuiltInProvidersAsync();
        f->Vm->LoadAsync();

        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        _engine->rootContext()->setContextProperty("pageVm", f->Vm.get());
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport Tolvane\n"
                          "AppWindow { width: 1000; height: 1400\n"
                          "  ServiceProviderListPage { anchors.fill: parent; anchors.margins: 32;"
                          "                            vm: pageVm } }",
                          QUrl());
        _window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(_window, qPrintable(component.errorString()));
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
    }
    void cleanup() {
        _window.reset();
        _engine.reset();
        f.reset();
        _app.reset();
    }

    // Every icon shown is drawn; a provider without one shows the placeholder instead. A theme
    // switch gives every icon a new URL, drawn again.
    void cardsDrawTheirIconsInBothThemes() {
        QTRY_VERIFY(Named(QStringLiteral("ProviderCard")).size() > 10);
        QTRY_VERIFY(AllIconsReady());
        const QList<QQuickItem*> cards = Named(QStringLiteral("ProviderCard"));
        const auto withIcon = std::count_if(cards.cbegin(), cards.cend(), [](QQuickItem* card) {
            return card->property("item").value<ServiceProviderItemViewModel*>()->HasIcon();
        });
        QCOMPARE(Named(QStringLiteral("ProviderIcon")).size(), withIcon);

        QQuickItem* icon = Named(QStringLiteral("ProviderIcon")).front();
        const QUrl before = icon->property("source").toUrl();
        _app->SetRequestedThemeVariant(UiApplication::ThemeVariant::Dark);
        f->Vm->RefreshIconColors();
        QVERIFY(icon->property("source").toUrl() != before);
        QTRY_VERIFY(AllIconsReady());
    }

    // The picker shows the view model's choice after every choice of the user's: the uploaded
    // icon after an upload, the entry before after a cancelled one.
    void pickerFollowsTheViewModel() {
        QQuickItem* picker = Named(QStringLiteral("IconPicker")).front();
        const auto choose = [&](int index) {
            picker->setProperty("currentIndex", index);
            QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
        };
        f->Dialogs.PickedFiles.append(
            {f->File("icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\" "
                                 "height=\"1\"/></svg>")});
        choose(1);
        QCOMPARE(f->Vm->SelectedIconIndex(), 0);
        QCOMPARE(picker->property("currentIndex").toInt(), 0);
        QCOMPARE(picker->property("count").toInt(), 3);

        choose(2);
        QCOMPARE(f->Vm->SelectedIconIndex(), 0);
        QCOMPARE(picker->property("currentIndex").toInt(), 0);
    }

    // A deleted provider's card leaves the page without its view reading the gone provider
    // (any warning fails the test).
    void deleteTakesTheCardQuietly() {
        QTRY_VERIFY(Named(QStringLiteral("ProviderCard")).size() > 10);
        const auto before = f->Vm->AllProviders().size();
        QQuickItem* card = Named(QStringLiteral("ProviderCard")).front();
        QQuickItem* button = QuickItems::FindIn(card, QStringLiteral("DeleteButton"));
        QVERIFY(button);
        QTest::mouseClick(
            _window.get(), Qt::LeftButton, {},
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QCOMPARE(f->Dialogs.Questions.size(), 1u);
        f->Dialogs.Questions.back().Answered(true);
        QCOMPARE(f->Vm->AllProviders().size(), before - 1);
        QTest::qWait(50);
    }
};

QTEST_MAIN(ServiceProviderPageTest)
#include "tst_serviceproviderpage.moc"
