/*
 * Applies screenshot protection to a QWindow and checks the status, error number and message that
 * come back. Outside Windows the answer is NotSupported for all rows, whatever the window's state;
 * on Windows only the window that was never shown has a fixed result.
 */
#include "services/ScreenshotProtectionService.h"

#include <QTest>
#include <QWindow>

#include <memory>

// Screenshot protection never claims to protect where the system offers no way to.
class ScreenshotProtectionTest : public QObject {
    Q_OBJECT

private slots:
    void applyTo_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on, shown window") << true << true;
        QTest::newRow("off, shown window") << false << true;
        QTest::newRow("on, window never shown") << true << false;
    }
    void applyTo() {
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        QWindow window;
        // Waiting until the window is exposed makes sure that it exists on the screen before
        // protection is applied.
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        const std::unique_ptr<IScreenshotProtectionService> service =
            std::make_unique<ScreenshotProtectionService>();
        const ScreenshotProtectionApplyResult result = service->ApplyTo(&window, enabled);
#ifdef Q_OS_WIN
        // The failure is found before any system call reports one, hence error number 0.
        if (!shown) {
            QCOMPARE(result.Status(), ScreenshotProtectionApplyStatus::Failed);
            QCOMPARE(result.Win32Error(), 0);
            QCOMPARE(result.Message(), QStringLiteral("Window handle not available"));
        }
#else
        QCOMPARE(result.Status(), ScreenshotProtectionApplyStatus::NotSupported);
        QCOMPARE(result.Win32Error(), 0);
        QCOMPARE(result.Message(), QStringLiteral("Non-Windows"));
#endif
    }
};

// A QWindow needs a GUI application object, so the guiless main would not do.
QTEST_MAIN(ScreenshotProtectionTest)
#include "tst_screenshotprotection.moc"
