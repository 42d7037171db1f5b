import QtQuick
import QtQuick.Shapes

// A glyph drawn from the path data of a 24 by 24 drawing, filled even-odd, scaled to its size.
Item {
    id: icon

    property string path
    property color color

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        width: 24
        height: 24
        anchors.centerIn: parent
        scale: Math.min(icon.width, icon.height) / 24
        antialiasing: true

        ShapePath {
            fillColor: icon.color
            fillRule: ShapePath.OddEvenFill
            strokeWidth: -1
            PathSvg { path: icon.path }
        }
    }
}
