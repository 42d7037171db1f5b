import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One account of a category card: its name and issuer, cut to their columns, and the pin,
// remove-from-category and delete buttons.
Item {
    id: row

    required property CategoryAccountItemViewModel item
    required property CategoryListViewModel listVm

    readonly property string pinGlyph: "M16 9V4l1 1c.55 0 1-.45 1-1s-.45-1-1-1H7c-.55 0-1 .45-1 1s.45 1 1 1l1-1v5c0 1.66-1.34 3-3 3v2h5.97v7l1 1 1-1v-7H19v-2c-1.66 0-3-1.34-3-3z"
    readonly property string removeGlyph: "M7 11v2h10v-2H7zm5-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z"
    readonly property string binGlyph: "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"
    readonly property real textWidth: (width - 24 - 100) / 2

    objectName: "CategoryAccountRow"
    implicitHeight: 48

    // A 16-pixel glyph button; `active` shows it as switched on.
    component RowButton: AbstractButton {
        id: rowButton

        property string glyph
        property color glyphColor: Theme.semiColorText2
        property bool active: false
        property string tip

        implicitWidth: 24
        implicitHeight: 24
        padding: 4
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: tip
        background: Rectangle {
            radius: 4
            color: rowButton.active ? Theme.semiColorPrimary
                 : rowButton.down ? Theme.semiColorFill1
                 : rowButton.hovered ? Theme.semiColorFill0 : "transparent"
        }
        contentItem: PathIcon {
            path: rowButton.glyph
            color: rowButton.active ? "#FFFFFF" : rowButton.glyphColor
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 0

        Label {
            objectName: "AccountName"
            Layout.preferredWidth: row.textWidth
            Layout.rightMargin: 8
            text: row.item.DisplayName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.semiColorText0
        }
        Label {
            objectName: "AccountIssuer"
            Layout.preferredWidth: row.textWidth
            Layout.rightMargin: 8
            text: row.item.DisplayIssuer
            textFormat: Text.PlainText
            elide: Text.ElideRight
            opacity: 0.7
            color: Theme.semiColorText0
        }
        Row {
            Layout.preferredWidth: 100 - 16
            layoutDirection: Qt.RightToLeft
            spacing: 4

            RowButton {
                objectName: "DeleteAccountButton"
                glyph: row.binGlyph
                glyphColor: Theme.semiColorDanger
                tip: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
                onClicked: row.listVm.OnCategoryAccountDeleteClick(row.item)
            }
            RowButton {
                objectName: "RemoveFromCategoryButton"
                glyph: row.removeGlyph
                tip: (Lang.revision >= 0 ? Lang.get("Lang.RemoveFromCategory") : "")
                onClicked: row.item.RemoveFromCategory()
            }
            RowButton {
                objectName: "PinButton"
                glyph: row.pinGlyph
                active: row.item.IsFavorite
                tip: (Lang.revision >= 0 ? Lang.get("Lang.Pin") : "")
                onClicked: row.item.IsFavorite = !row.item.IsFavorite
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.semiColorBorder
    }
}
