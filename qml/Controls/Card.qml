import QtQuick
import QtQuick.Layouts
import Tolvane

// A bordered panel on the raised background; its content is laid out top to bottom.
Rectangle {
    id: card

    default property alias content: inner.data
    property int padding: 24
    property alias spacing: inner.spacing

    implicitWidth: inner.implicitWidth + 2 * padding
    implicitHeight: inner.implicitHeight + 2 * padding
    radius: 8
    color: Theme.semiColorBackground1
    border.color: Theme.semiColorBorder
    border.width: 1

    ColumnLayout {
        id: inner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: card.padding
        spacing: 16
    }
}
