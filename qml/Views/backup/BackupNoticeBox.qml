import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A notice in a backup dialog: a warning sign and a title in the accent colour over a pale fill,
// then its lines (dictionary keys).
Rectangle {
    id: box

    required property color accent
    required property color fill
    required property string titleKey
    property var lineKeys: []
    property real lineSize: 12

    implicitHeight: lines.implicitHeight + 24
    radius: 6
    color: fill
    border.width: 1
    border.color: accent

    ColumnLayout {
        id: lines
        x: 12
        y: 12
        width: box.width - 24
        spacing: 6

        RowLayout {
            spacing: 8
            PathIcon {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                color: box.accent
                path: Glyphs.warning
            }
            Label {
                text: (Lang.revision >= 0 ? Lang.get(box.titleKey) : "")
                font.weight: Font.DemiBold
                color: box.accent
            }
        }
        Repeater {
            model: box.lineKeys
            Label {
                required property string modelData
                Layout.fillWidth: true
                text: (Lang.revision >= 0 ? Lang.get(modelData) : "")
                font.pixelSize: box.lineSize
                wrapMode: Text.Wrap
                color: Theme.semiColorText0
            }
        }
    }
}
