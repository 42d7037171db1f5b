// The yardstick of bench_startup: a bare Qt Quick Controls window of the main window's size and
// font, showing a few words and a button, with nothing of the program behind it.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    width: 1100
    height: 700
    visible: true
    title: "Bare"
    font.family: "Inter"
    font.pixelSize: 14

    Column {
        anchors.centerIn: parent
        spacing: 16
        Label { text: "Good morning"; font.pixelSize: 18 }
        Button { text: "Add account" }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
