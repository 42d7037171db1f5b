import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One account of a category card: its name and issuer, cut to their columns, and the pin,
// remove-from-category and delete buttons.
Item {
    id: row

    // Null for a moment when its card goes: the rows' view models go with the card's, before
    // the card's view lets this row go, so bindings read it through "?.".
    required property CategoryAccountItemViewModel item
    required property CategoryListViewModel listVm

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
            text: row.item?.DisplayName ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.semiColorText0
        }
        Label {
            objectName: "AccountIssuer"
            Layout.preferredWidth: row.textWidth
            Layout.rightMargin: 8
            text: row.item?.DisplayIssuer ?? ""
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
                glyph: Glyphs.bin
                glyphColor: Theme.semiColorDanger
                tip: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
                onClicked: row.listVm.OnCategoryAccountDeleteClick(row.item)
            }
            RowButton {
                objectName: "RemoveFromCategoryButton"
                glyph: Glyphs.minusRing
                tip: (Lang.revision >= 0 ? Lang.get("Lang.RemoveFromCategory") : "")
                onClicked: row.item.RemoveFromCategory()
            }
            RowButton {
                objectName: "PinButton"
                glyph: Glyphs.pin
                active: row.item?.IsFavorite ?? false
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
