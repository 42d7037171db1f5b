import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A menu entry with a glyph (path data of a 24 by 24 drawing) before its text. A hidden entry
// takes no room in its menu.
MenuItem {
    id: item

    property string glyph
    property color foreground: Theme.semiColorText0

    height: visible ? implicitHeight : 0
    hoverEnabled: true

    contentItem: RowLayout {
        spacing: 10

        PathIcon {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            path: item.glyph
            color: item.foreground
        }
        Label {
            Layout.fillWidth: true
            text: item.text
            color: item.foreground
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 36
        radius: 4
        color: item.highlighted ? Theme.semiColorFill0 : "transparent"
    }
}
