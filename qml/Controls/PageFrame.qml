import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A page: its heading (a dictionary key) above its content.
ColumnLayout {
    id: frame

    required property string titleKey
    default property alias content: body.data

    spacing: 24

    Label {
        text: (Lang.revision >= 0 ? Lang.get(frame.titleKey) : "")
        font.pixelSize: 25
        font.bold: true
        color: Theme.semiColorText0
    }

    Item {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
    }
}
