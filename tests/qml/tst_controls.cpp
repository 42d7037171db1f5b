/*
 * Builds small QML scenes around the shared controls and judges them by rendered pixels, geometry,
 * focus and signals. Show() creates a scene and returns it exposed and laid out, after which a
 * test grabs the window and measures it with the colour helpers at the top. Those follow the WCAG
 * definitions of relative luminance and contrast, with 4.5:1 asked of text and 3:1 of a focus
 * mark. A theme is applied before the scene is built, except where switching it is the point. One
 * test needs no window: it blends the theme's colours arithmetically.
 */
#include "PageWindow.h"
#include "RegisterUiTypes.h"
#include "support/FailOnWarnings.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"
#include "viewmodels/shell/UiApplication.h"

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Relative luminance of a colour as seen on screen.
double Luminance(QRgb pixel) {
    // Undoes the sRGB transfer curve for one channel. Values up to 10 take the straight part, as
    // 10 / 255 = 0.0392 lies below the limit and 11 / 255 = 0.0431 above it.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, which suits pixels
    // read from a grabbed window.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

// The order of the arguments does not matter. Equal colours give 1, and white against black gives
// 1.05 / 0.05 = 21.
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast inside a rectangle of the picture: text against what it is drawn on.
double ContrastWithin(const QImage& image, const QRect& area) {
    // Each starts at the far end, so the first pixel sets both. An empty area leaves them as they
    // are and gives 0.05 / 1.05, which fails any of the limits asked for.
    double darkest = 1;
    double lightest = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence `<=`. The callers
    // pass scene rectangles, so image pixels and scene units have to be the same size.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = Luminance(image.pixel(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    return (lightest + 0.05) / (darkest + 0.05);
}

// `top` drawn over the opaque `below`.
QRgb Over(const QColor& top, QRgb below) {
    // Ordinary source-over blending of one channel: a half-transparent 200 over 100 gives 150.
    const auto mix = [&](int a, int b) {
        return qRound(top.alphaF() * a + (1 - top.alphaF()) * b);
    };
    // The result is opaque again, so it can serve as `below` for the next layer.
    return qRgb(mix(top.red(), qRed(below)), mix(top.green(), qGreen(below)),
                mix(top.blue(), qBlue(below)));
}

QRect SceneRect(const QQuickItem* item) {
    // Rounds outwards to whole pixels: an item from 10.5 to 30.5 covers rows 10 to 30. The
    // outermost pixels can therefore belong partly to the surroundings.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// Collects root and descendants in tree order, hidden ones included. Types are matched by class
// name because they are private to Qt Quick.
QList<QQuickItem*> ItemsInheriting(QQuickItem* root, const char* className) {
    QList<QQuickItem*> found;
    if (root->inherits(className))
        found << root;
    for (QQuickItem* child : root->childItems())
        found << ItemsInheriting(child, className);
    return found;
}

// The scroll bars on show: with a handle shorter than their track.
QList<QQuickItem*> ShownScrollBars(QQuickWindow* window) {
    QList<QQuickItem*> bars = ItemsInheriting(window->contentItem(), "QQuickScrollBar");
    // `size` is the share of the content in view, for example 0.25 for 1000 pixels of content in a
    // view 250 high, and 1 when everything fits.
    bars.removeIf(
        [](QQuickItem* bar) { return !bar->isVisible() || bar->property("size").toReal() >= 1; });
    return bars;
}

} // namespace

// The shared controls as they look on screen: what a user reads, where a keyboard user is, and
// where a list goes on.
class ControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    std::unique_ptr<QQmlEngine> _engine;
    // Owns the window that Show() returns; that pointer is valid until the next Show() or
    // cleanup().
    std::unique_ptr<QObject> _view;

    // Creates `qml` (a window) and waits until it is on screen and laid out.
    QQuickWindow* Show(const QByteArray& qml) {
        // Returns null if the QML does not compile, its root is not a window, or the window is not
        // exposed and polished in time, so callers check the pointer before using it.
        QQmlComponent component(_engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Layouts\n"
                          "import Tolvane\n" +
                              qml,
                          QUrl());
        _view.reset(component.create());
        if (!_view) {
            qWarning() << component.errors();
            return nullptr;
        }
        auto* window = qobject_cast<QQuickWindow*>(_view.get());
        if (window == nullptr)
            return nullptr;
        window->show();
        // Layouts place their items during polishing. Positions and pictures taken before that
        // could be those of an unfinished scene.
        if (!QTest::qWaitForWindowExposed(window) || !QQuickTest::qWaitForPolish(window))
            return nullptr;
        return window;
    }

    // Finds items whether visible or not, and returns null for an unknown name.
    QQuickItem* Find(QQuickWindow* window, const char* name) {
        return window->findChild<QQuickItem*>(QLatin1String(name));
    }

private slots:
    void init() {
        FailOnWarnings();
        _app = std::make_unique<UiApplication>();
        _engine = std::make_unique<QQmlEngine>();
        RegisterUiTypes(*_engine);
        // Parented to the engine, which thus deletes it in cleanup(). Only the drop-down test's
        // scene refers to it.
        _engine->rootContext()->setContextProperty(
            "languageVm", new LanguageSelectionViewModel("ko-KR", {}, _engine.get()));
    }
    void cleanup() {
        // The view goes before the engine that created it.
        _view.reset();
        _engine.reset();
        _app.reset();
    }

    // The row under the pointer (and, when the list opens, the current one) and the pressed row
    // of every drop-down, in both themes.
    void dropDownRowsAreReadable_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("light, highlighted") << "Light" << false;
        QTest::newRow("light, pressed") << "Light" << true;
        QTest::newRow("dark, highlighted") << "Dark" << false;
        QTest::newRow("dark, pressed") << "Dark" << true;
    }
    void dropDownRowsAreReadable() {
        QFETCH(QString, theme);
        QFETCH(bool, pressed);
        // Applied before Show(), so the controls are created in the theme under test.
        AppAppearance::ApplyTheme(theme);
        QQuickWindow* window = Show(R"(AppWindow {
            width: 400; height: 500
            ComboBox { objectName: "Plain"; x: 20; y: 20; width: 160; model: ["One", "Two"] }
            LanguageComboBox { objectName: "Languages"; x: 200; y: 20; width: 180
                               selection: languageVm }
        })");
        QVERIFY(window);

        // Both drop-downs share one window and are opened in turn, each closed again before the
        // next.
        for (const char* name : {"Plain", "Languages"}) {
            QQuickItem* box = Find(window, name);
            QVERIFY(box);
            // Popup and list are reached through properties and invokeMethod, as their C++ types
            // are private to Qt.
            auto* popup = box->property("popup").value<QObject*>();
            QVERIFY(popup);
            QMetaObject::invokeMethod(popup, "open");
            // `opened` turns true only after the opening transition has ended, so the picture is
            // not taken halfway through a fade.
            QTRY_VERIFY(popup->property("opened").toBool());
            auto* list = popup->property("contentItem").value<QQuickItem*>();
            QVERIFY(list);
            QVERIFY(QQuickTest::qWaitForPolish(window));
            // Opening highlights the current row.
            const int row = box->property("currentIndex").toInt();
            QCOMPARE(box->property("highlightedIndex").toInt(), row);
            QQuickItem* item = nullptr;
            // A list view creates items only for rows near its viewport and returns null for
            // others, hence the check below.
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                      Q_ARG(int, row));
            QVERIFY(item);
            // Two pixels less on each side keep the popup around the row, and rounding at its
            // edge, out of the contrast.
            const QRect rect = SceneRect(item).adjusted(2, 2, -2, -2);
            if (pressed) {
                // Pressed but not released, so that the row is still in its pressed look when the
                // window is grabbed.
                QTest::mousePress(window, Qt::LeftButton, {}, rect.center());
                QTRY_VERIFY(item->property("down").toBool());
            }

            const QImage shot = window->grabWindow();
            const double contrast = ContrastWithin(shot, rect);
            // 4.5:1 is the WCAG AA minimum for text of normal size. The message names the box and
            // its measured ratio.
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: the row's text reads at %2:1")
                                                     .arg(QLatin1String(name))
                                                     .arg(contrast, 0, 'f', 2)));
            if (pressed)
                QTest::mouseRelease(window, Qt::LeftButton, {}, rect.center());
            QMetaObject::invokeMethod(popup, "close");
            // Waits until the list is really gone, as it could otherwise lie over the next box's
            // picture.
            QTRY_VERIFY(!popup->property("visible").toBool());
        }
    }

    // Drawn glyphs have soft edges, in the colour they are given.
    void pathIconIsSmoothAndColoured_data() {
        // One opaque and one translucent colour, so both plain drawing and blending with the
        // background are covered.
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("sidebar size") << 20 << QColor(0x00, 0x64, 0xFA);
        QTest::newRow("card size, translucent")
            << 48 << QColor::fromRgba(qRgba(0x1C, 0x1F, 0x23, 0x9E));
    }
    void pathIconIsSmoothAndColoured() {
        QFETCH(int, size);
        QFETCH(QColor, colour);
        // The path is a disc of radius 10 around (12, 12). The first arg() fills both `%1`, making
        // the icon square; `%2` takes the colour with its alpha.
        QQuickWindow* window = Show(QStringLiteral(R"(Window {
            width: 100; height: 100; color: "white"
            PathIcon { objectName: "Icon"; x: 10; y: 10; width: %1; height: %1; color: "%2"
                       path: "M2 12a10 10 0 1 0 20 0a10 10 0 1 0 -20 0z" }
        })")
                                        .arg(size)
                                        .arg(colour.name(QColor::HexArgb))
                                        .toUtf8());
        QVERIFY(window);
        QQuickItem* item = Find(window, "Icon");
        QVERIFY(item);
        const QRect icon = SceneRect(item);
        const QImage shot = window->grabWindow();

        // The middle of the disc is the colour laid over the white window.
        const QRgb middle = shot.pixel(icon.center());
        // The expected channel over white. For the translucent colour the alpha is 158 / 255 =
        // 0.62, so red 28 becomes 28 * 0.62 + 255 * 0.38, about 114.
        const auto over = [&](int channel) {
            return int(std::lround(channel * colour.alphaF() + 255 * (1 - colour.alphaF())));
        };
        // Three levels of tolerance per channel absorb rounding in the renderer.
        QVERIFY2(std::abs(qRed(middle) - over(colour.red())) <= 3 &&
                     std::abs(qGreen(middle) - over(colour.green())) <= 3 &&
                     std::abs(qBlue(middle) - over(colour.blue())) <= 3,
                 qPrintable(QColor(middle).name()));

        // Its rim blends into the background rather than stepping from one to the other.
        const double inside = Luminance(middle);
        int blended = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x) {
                const double l = Luminance(shot.pixel(x, y));
                // Counts pixels clearly lighter than the disc and clearly darker than the white
                // window, whose luminance is 1.
                blended += l > inside + 0.05 && l < 0.95 ? 1 : 0;
            }
        // A disc with hard edges would have no such pixels at all. At least as many as the icon is
        // wide, 20 or 48, shows that the smoothing goes round the rim.
        QVERIFY2(blended >= size, qPrintable(QString::number(blended)));
    }

    // A page shows a scroll bar exactly when something in it does not fit.
    void pageShowsScrollBarWhereContentOverflows_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("bars");
        // `%1` is the number of 40-pixel rows: 3 make 120 and fit, 100 make 4000 and do not.
        // replace() works in place, so each row starts from a copy.
        const QByteArray list = "ListView { anchors.fill: parent; model: %1; "
                                "delegate: Rectangle { width: 100; height: 40 } }";
        QTest::newRow("list that fits") << QByteArray(list).replace("%1", "3") << 0;
        QTest::newRow("long list") << QByteArray(list).replace("%1", "100") << 1;
        // The list scrolls by itself within the layout; the labels above and below stay put, so
        // exactly one bar is expected.
        QTest::newRow("long list inside a layout") << QByteArray(R"(ColumnLayout {
            anchors.fill: parent
            Label { text: "above" }
            ListView { Layout.fillWidth: true; Layout.fillHeight: true; model: 100
                       delegate: Rectangle { width: 100; height: 40 } }
            Label { text: "below" }
        })") << 1;
        QTest::newRow("content that fits") << QByteArray(R"(ColumnLayout {
            anchors.left: parent.left; anchors.right: parent.right
            Rectangle { implicitHeight: 100; Layout.fillWidth: true }
        })") << 0;
        QTest::newRow("content taller than the page") << QByteArray(R"(ColumnLayout {
            anchors.fill: parent
            Rectangle { implicitHeight: 1000; Layout.fillWidth: true }
        })") << 1;
        // The ScrollView brings its own bar, and the page must not add a second one for the same
        // content.
        QTest::newRow("scroll view taller than the page") << QByteArray(R"(ScrollView {
            anchors.fill: parent
            clip: true
            Rectangle { implicitWidth: 100; implicitHeight: 1000 }
        })") << 1;
    }
    void pageShowsScrollBarWhereContentOverflows() {
        QFETCH(QByteArray, content);
        QFETCH(int, bars);
        // The page is 336 high, so the rectangle of 100 fits and those of 1000 do not.
        QQuickWindow* window = Show("AppWindow { width: 600; height: 400\n"
                                    "PageFrame { objectName: \"Page\"; x: 32; y: 32; "
                                    "width: 536; height: 336; titleKey: \"Lang.Nav.Logs\"\n" +
                                    content + "\n} }");
        QVERIFY(window);
        const QList<QQuickItem*> shown = ShownScrollBars(window);
        QCOMPARE(shown.size(), bars);

        // A bar stands beside the page, not over it, level with what it scrolls.
        QQuickItem* frame = Find(window, "Page");
        QVERIFY(frame);
        // With x 32 and width 536, right() is 567, the last column inside the page. In rows that
        // expect no bar the loop below has nothing to check.
        const QRect page = SceneRect(frame);
        for (QQuickItem* bar : shown) {
            QVERIFY(SceneRect(bar).left() >= page.right());
            QVERIFY(SceneRect(bar).top() > page.top() && SceneRect(bar).bottom() <= page.bottom());
        }
    }

    // Tab shows where the keyboard is, in both themes and whatever the button looks like.
    void keyboardFocusIsVisible_data() {
        // Two themes by three looks give six rows. Qt Test pairs this with its test by name, so
        // the slot in between does no harm.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("look");
        for (const char* theme : {"Light", "Dark"})
            for (const char* look : {"solid", "tertiary", "transparent"})
                QTest::addRow("%s, %s", theme, look) << theme << look;
    }
    // A watcher reports the first frame on screen after watch(), once, and no frame before it.
    void frameWatcherReportsTheWatchedFrame() {
        QQuickWindow* window = Show(R"(Window {
            width: 100; height: 100
            FrameWatcher { objectName: "Watcher" }
        })");
        QVERIFY(window);
        QQuickItem* watcher = Find(window, "Watcher");
        QVERIFY(watcher);
        // The watcher is known here only as a QQuickItem, so its signal has to be named as a
        // string.
        QSignalSpy shown(watcher, SIGNAL(shown()));
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        // A frame is forced before watch() is called and must go unreported.
        window->update();
        QVERIFY(swapped.wait());
        QCOMPARE(shown.count(), 0);

        QMetaObject::invokeMethod(watcher, "watch");
        QVERIFY(shown.wait());
        // A second frame after the reported one; the count must stay at 1, which shows that a
        // watch ends with its first report.
        window->update();
        QVERIFY(swapped.wait());
        // Lets a report that is still on its way arrive before the final count.
        QTest::qWait(20);
        QCOMPARE(shown.count(), 1);
    }

    void keyboardFocusIsVisible() {
        QFETCH(QString, theme);
        QFETCH(QString, look);
        AppAppearance::ApplyTheme(theme);
        QQuickWindow* window = Show(QStringLiteral(R"(AppWindow {
            width: 300; height: 200
            AppButton { objectName: "Button"; x: 100; y: 80; text: "Save"; look: "%1" }
        })")
                                        .arg(look)
                                        .toUtf8());
        QVERIFY(window);
        QQuickItem* button = Find(window, "Button");
        QVERIFY(button);
        // Just outside the button's left edge, level with its middle.
        const QRect edge = SceneRect(button);
        // Two pixels outside the button, where a focus mark is drawn and the button itself is not.
        const QPoint beside(edge.left() - 2, edge.center().y());
        const QRgb background = window->color().rgb();
        // A baseline: without focus this pixel is plain window background, so a later difference
        // comes from the mark.
        QCOMPARE(window->grabWindow().pixel(beside), background);

        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY(button->hasActiveFocus());
        QVERIFY(QQuickTest::qWaitForPolish(window));
        const double contrast = Contrast(window->grabWindow().pixel(beside), background);
        // 3:1 is the WCAG minimum for parts of the interface that are not text.
        QVERIFY2(contrast >= 3, qPrintable(QString::number(contrast)));

        // A click gives no mark.
        button->setFocus(false);
        // Focus was taken away first, so the click starts from an unfocused button; a mark left
        // behind would show at the same pixel.
        QTest::mouseClick(window, Qt::LeftButton, {}, edge.center());
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QCOMPARE(window->grabWindow().pixel(beside), background);
    }

    // The Theme's colours for text that steps back read at 4.5:1 at least on what they are drawn
    // on, in both themes: a placeholder in a box, a hint on any background, a disabled caption
    // on a page or on a disabled button's fill.
    void quietColoursReadOnTheirBackgrounds_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QByteArray>("text");
        // From the window up; the first is opaque.
        QTest::addColumn<QByteArrayList>("background");
        // The background lists are layers from the bottom up: `semiColorFill0` is drawn over the
        // page colour named before it. Eleven pairs in two themes make 22 rows.
        const QList<std::pair<const char*, QByteArrayList>> table = {
            {"placeholderText", {"semiColorBackground1"}},
            {"placeholderText", {"semiColorBackground2"}},
            {"placeholderText", {"semiColorBackground0", "semiColorFill0"}},
            {"hintText", {"semiColorBackground0"}},
            {"hintText", {"semiColorBackground1"}},
            {"hintText", {"semiColorBackground2"}},
            {"hintText", {"semiColorBackground3"}},
            {"disabledText", {"semiColorBackground0"}},
            {"disabledText", {"semiColorBackground1"}},
            {"disabledText", {"semiColorBackground0", "semiColorFill0"}},
            {"disabledText", {"semiColorBackground1", "semiColorFill0"}}};
        for (const char* theme : {"Light", "Dark"})
            for (const auto& [text, background] : table)
                QTest::addRow("%s, %s on %s", theme, text, background.join(" + ").constData())
                    << theme << QByteArray(text) << background;
    }
    void quietColoursReadOnTheirBackgrounds() {
        QFETCH(QString, theme);
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, background);
        AppAppearance::ApplyTheme(theme);
        // Builds the real ground: the first colour as it is, then each further layer blended over
        // the result so far. The list must not be empty.
        QRgb ground = ThemeColour(*_engine, background.front()).rgb();
        for (const QByteArray& layer : background.mid(1))
            ground = Over(ThemeColour(*_engine, layer), ground);
        // The text colour may be translucent too, so it is blended onto the ground before the two
        // are compared.
        const double contrast = Contrast(Over(ThemeColour(*_engine, text), ground), ground);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("reads at %1:1").arg(contrast, 0, 'f', 2)));
    }

    // Text that steps back still reads at 4.5:1 at least, in both themes, as drawn: a box's
    // placeholder, a disabled control's caption and a tool tip.
    void quietTextIsReadable_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QByteArray>("control");
        // Each entry is the QML of one control, with exactly one ` {` in it, since the test
        // inserts the object name at that spot.
        const QList<std::pair<const char*, QByteArray>> controls = {
            {"placeholder", "SearchBox { placeholderText: \"Search accounts\"; width: 200 }"},
            {"disabled solid button",
             "AppButton { enabled: false; look: \"solid\"; text: \"Save\" }"},
            {"disabled danger button",
             "AppButton { enabled: false; look: \"danger\"; text: \"Delete\" }"},
            {"disabled button", "AppButton { enabled: false; text: \"Export\" }"},
            {"disabled tertiary button",
             "AppButton { enabled: false; look: \"tertiary\"; text: \"Cancel\" }"},
            {"disabled drop-down",
             "ComboBox { enabled: false; width: 200; model: [\"pool.ntp.org\"] }"},
            {"tool tip", "AppButton { text: \"Pin\"; ToolTip.visible: hovered; ToolTip.text: \"Pin "
                         "or unpin\" }"}};
        for (const char* theme : {"Light", "Dark"})
            for (const auto& [name, control] : controls)
                QTest::addRow("%s, %s", theme, name) << theme << control;
    }
    void quietTextIsReadable() {
        QFETCH(QString, theme);
        QFETCH(QByteArray, control);
        AppAppearance::ApplyTheme(theme);
        // The replacement hits every ` {` in the text, so a control with a nested item would give
        // that item the name `Control` too.
        QQuickWindow* window = Show("AppWindow { width: 400; height: 200\n"
                                    "Item { x: 40; y: 100; width: 300; height: 60\n" +
                                    control.replace(" {", " { objectName: \"Control\";") + " } }");
        QVERIFY(window);
        QQuickItem* item = Find(window, "Control");
        QVERIFY(item);
        // The pointer over the control shows its tool tip, if it has one.
        QTest::mouseMove(window, SceneRect(item).center());
        QVERIFY(QQuickTest::qWaitForPolish(window));
        // The text alone, beside what it is drawn on: a tool tip's popup in the window's
        // overlay, a box's placeholder, else the control's content.
        const QList<QQuickItem*> popups = ItemsInheriting(window->contentItem(), "QQuickPopupItem");
        const QList<QQuickItem*> placeholders = ItemsInheriting(item, "QQuickPlaceholderText");
        // The order matters: a button with a tool tip also has a contentItem, and a search box has
        // one besides its placeholder, so the special cases are asked for first.
        const QQuickItem* text = !popups.isEmpty() ? popups.front()
                                 : !placeholders.isEmpty()
                                     ? placeholders.front()
                                     : item->property("contentItem").value<QQuickItem*>();
        QVERIFY(text);
        const QRect area = SceneRect(text);
        // The rectangle holds glyphs as well as the ground between them, so its lightest and
        // darkest pixels are text and background.
        const double contrast = ContrastWithin(window->grabWindow(), area);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("reads at %1:1").arg(contrast, 0, 'f', 2)));
    }

    // A disabled control's text takes the disabled colour in the theme it starts in and in every
    // theme switched to.
    void disabledTextFollowsAThemeSwitch() {
        AppAppearance::ApplyTheme(QStringLiteral("Dark"));
        QQuickWindow* window = Show(R"(AppWindow {
            width: 300; height: 100
            ComboBox { objectName: "Box"; enabled: false; model: ["pool.ntp.org"] }
        })");
        QVERIFY(window);
        // The same palette object is kept and read again after every switch, as a control on
        // screen would use it.
        auto* palette = Find(window, "Box")->property("palette").value<QObject*>();
        QVERIFY(palette);
        // The first `Dark` repeats the starting theme and so checks the initial state; the other
        // three are real switches, in both directions.
        for (const char* theme : {"Dark", "Light", "Dark", "Light"}) {
            AppAppearance::ApplyTheme(theme);
            // Compared at once without waiting, so the new colour has to be in place when
            // ApplyTheme() returns.
            QCOMPARE(palette->property("buttonText").value<QColor>(),
                     ThemeColour(*_engine, "disabledText"));
        }
    }

    // Return and Enter press the focused button or tick box as Space does; a text box keeps
    // Return for itself.
    void returnAndEnterPressTheFocusedControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        for (const char* control : {"Button", "TickBox", "TextBox"}) {
            QTest::addRow("%s, Return", control) << control << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", control) << control << int(Qt::Key_Enter);
        }
    }
    void returnAndEnterPressTheFocusedControl() {
        QFETCH(QString, control);
        QFETCH(int, key);
        // All three handlers count into one property, so a single check fits every row: clicked
        // for the button, toggled for the tick box, accepted for the text box.
        QQuickWindow* window = Show(R"(AppWindow {
            width: 300; height: 200
            property int activations: 0
            Column {
                AppButton { objectName: "Button"; text: "Save"; onClicked: activations++ }
                CheckBox { objectName: "TickBox"; onToggled: activations++ }
                TextField { objectName: "TextBox"; onAccepted: activations++ }
            }
        })");
        QVERIFY(window);
        QQuickItem* target = Find(window, qPrintable(control));
        target->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasActiveFocus());
        // Qt reports the Enter key of the number pad with KeypadModifier, so the event is sent as
        // a real key press would arrive.
        QTest::keyClick(window, static_cast<Qt::Key>(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE(window->property("activations").toInt(), 1);
        QTest::qWait(20);
        // Checked again after a pause: a key handled twice could pass through 1 and only then
        // reach 2.
        QCOMPARE(window->property("activations").toInt(), 1);
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
