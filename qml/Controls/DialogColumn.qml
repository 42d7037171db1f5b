import QtQuick
import QtQuick.Layouts

// The content of a dialog window, laid out top to bottom and inset by `padding` from the
// window's edges. A dialog that fits its content takes `fittedHeight` as its height.
ColumnLayout {
    property int padding: 24
    readonly property real fittedHeight: implicitHeight + 2 * padding

    x: padding
    y: padding
    width: parent ? parent.width - 2 * padding : 0
}
