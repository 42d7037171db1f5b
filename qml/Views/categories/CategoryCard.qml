import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One category: a header with the tick box of multi-select mode, the drag handle, the name,
// the number of accounts, the description mark and the card's buttons; opened, the table of
// its accounts. Pressing the header opens and closes it; the right button opens its menu.
Rectangle {
    id: card

    // Null for a moment when the category goes (a merge, a delete): its view model is deleted
    // before the list lets the card go, so bindings read it through "?.".
    required property CategoryItemViewModel item
    required property CategoryListViewModel listVm
    // Where a press starts a drag (the page takes the press).
    readonly property Item handle: grip

    objectName: "CategoryCard"
    width: ListView.view ? ListView.view.width - 12 : 0
    implicitHeight: body.implicitHeight + 2
    radius: 6
    color: Theme.semiColorBackground1
    border.color: Theme.semiColorBorder
    opacity: item?.DragOpacity ?? 1

    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    // A small button with a glyph and, optionally, a caption.
    component GlyphButton: AppButton {
        id: glyphButton

        property string glyph
        property color glyphColor: foreground
        property string tip

        implicitHeight: 28
        leftPadding: 10
        rightPadding: 10
        font.pixelSize: Theme.fontSizeSmall
        ToolTip.visible: hovered && tip.length > 0
        ToolTip.delay: 500
        ToolTip.text: tip
        contentItem: Row {
            spacing: 4
            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                visible: glyphButton.glyph.length > 0
                path: glyphButton.glyph
                color: glyphButton.glyphColor
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: glyphButton.text
                font: glyphButton.font
                color: glyphButton.foreground
            }
        }
    }

    component MenuEntry: MenuItem {
        id: entry

        property string glyph
        property color glyphColor: Theme.semiColorText0

        height: visible ? implicitHeight : 0
        background: Rectangle {
            radius: 4
            color: entry.highlighted ? Theme.semiColorFill1 : "transparent"
        }
        contentItem: Row {
            spacing: 8
            PathIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                path: entry.glyph
                color: entry.glyphColor
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.text
                color: Theme.semiColorText0
            }
        }
    }

    ColumnLayout {
        id: body
        x: 1
        y: 1
        width: parent.width - 2
        spacing: 0

        Item {
            id: header
            objectName: "CardHeader"

            // Too narrow for the buttons beside the name: they go below it, and wrap.
            readonly property bool stacked: headerRow.width < buttons.rowWidth + 80 + 140
                                            + (checkBox.visible ? checkBox.implicitWidth + 12 : 0)

            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 20

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton) {
                        menu.popup()
                        return
                    }
                    card.item.IsExpanded = !card.item.IsExpanded
                    card.listVm.SelectedCategory = card.item
                }
            }

            GridLayout {
                id: headerRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                columns: 8
                columnSpacing: 0
                rowSpacing: 8

                CheckBox {
                    id: checkBox
                    objectName: "CategoryCheckBox"
                    Layout.row: 0
                    Layout.column: 0
                    Layout.rightMargin: 12
                    visible: card.listVm.IsMultiSelectMode
                    checked: card.item?.IsSelected ?? false
                    onToggled: {
                        card.listVm.OnCategoryCheckboxChanged(card.item, checked)
                        // The box shows the selection, whatever the click made of it.
                        checked = Qt.binding(() => card.item?.IsSelected ?? false)
                    }
                }

                Item {
                    id: grip
                    objectName: "DragHandle"
                    Layout.row: 0
                    Layout.column: 1
                    Layout.rightMargin: 12
                    implicitWidth: 28
                    implicitHeight: 36

                    PathIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        opacity: 0.5
                        path: Glyphs.grip
                        color: Theme.semiColorText0
                    }
                    HoverHandler {
                        id: gripHover
                        cursorShape: Qt.SizeAllCursor
                    }
                    ToolTip.visible: gripHover.hovered && !card.listVm.DragDrop.IsDragging
                    ToolTip.delay: 500
                    ToolTip.text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DragToReorder") : "")
                }

                Label {
                    objectName: "CategoryName"
                    Layout.row: 0
                    Layout.column: 2
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.min(Math.ceil(implicitWidth),
                                                  header.stacked ? Infinity : Math.max(80, card.width - 560))
                    text: card.item?.Name ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.semiColorText0
                }
                Label {
                    objectName: "CategoryCount"
                    Layout.row: 0
                    Layout.column: 3
                    Layout.leftMargin: 12
                    text: "(" + (card.item?.Count ?? 0) + ")"
                    color: Theme.hintText
                }
                PathIcon {
                    Layout.row: 0
                    Layout.column: 4
                    Layout.leftMargin: 12
                    implicitWidth: 16
                    implicitHeight: 16
                    visible: card.item?.HasDescription ?? false
                    opacity: 0.6
                    path: Glyphs.document
                    color: Theme.semiColorText0

                    HoverHandler {
                        id: sheetHover
                    }
                    // The user's own text, so plain text.
                    ToolTip {
                        visible: sheetHover.hovered
                        delay: 300
                        width: Math.min(implicitWidth, 400)
                        contentItem: Label {
                            text: card.item?.Description ?? ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.semiColorText0
                        }
                    }
                }

                Item {
                    Layout.row: 0
                    Layout.column: 5
                    Layout.fillWidth: true
                }

                WrappingRow {
                    id: buttons

                    Layout.row: header.stacked ? 1 : 0
                    Layout.column: header.stacked ? 2 : 6
                    Layout.columnSpan: header.stacked ? 6 : 1
                    Layout.fillWidth: header.stacked
                    Layout.preferredWidth: rowWidth
                    spacing: 8

                    GlyphButton {
                        objectName: "DetailsButton"
                        glyph: Glyphs.info
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Detail") : "")
                        tip: (Lang.revision >= 0 ? Lang.get("Lang.Category.DetailTooltip") : "")
                        onClicked: card.listVm.OnCategoryDetailClick(card.item)
                    }
                    GlyphButton {
                        objectName: "SettingsButton"
                        glyph: Glyphs.gear
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Settings") : "")
                        tip: (Lang.revision >= 0 ? Lang.get("Lang.Category.SettingsTooltip") : "")
                        onClicked: card.listVm.OnCategorySettingsClick(card.item)
                    }
                    GlyphButton {
                        objectName: "DeleteButton"
                        look: "danger"
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
                        onClicked: card.listVm.OnDeleteCategoryClick(card.item)
                    }
                }

                PathIcon {
                    Layout.row: 0
                    Layout.column: 7
                    Layout.leftMargin: 12
                    implicitWidth: 20
                    implicitHeight: 20
                    rotation: card.item?.IsExpanded ? 180 : 0
                    path: Glyphs.chevronDown
                    color: Theme.semiColorText2
                }
            }
        }

        ColumnLayout {
            objectName: "AccountTable"
            Layout.fillWidth: true
            visible: card.item?.IsExpanded ?? false
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.semiColorBorder
            }

            // The column headings, over the same columns as the rows.
            Item {
                id: headings

                readonly property real columnWidth: (width - 24 - 100) / 2

                Layout.fillWidth: true
                implicitHeight: 32

                Label {
                    x: 12
                    width: headings.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.hintText
                }
                Label {
                    x: 12 + headings.columnWidth + 8
                    width: headings.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.hintText
                }
            }

            Repeater {
                model: card.item?.IsExpanded ? card.item.Accounts : null

                delegate: CategoryAccountRow {
                    Layout.fillWidth: true
                    listVm: card.listVm
                }
            }
        }
    }

    Menu {
        id: menu

        padding: 4
        background: Rectangle {
            implicitWidth: 200
            radius: 6
            color: Theme.semiColorBackground2
            border.color: Theme.semiColorBorder
        }

        MenuEntry {
            objectName: "ViewPropertiesEntry"
            visible: !card.listVm.IsMultiSelectMode
            glyph: Glyphs.info
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.ViewProperties") : "")
            onTriggered: card.listVm.OnCategoryDetailClick(card.item)
        }
        MenuEntry {
            objectName: "MergeEntry"
            visible: card.listVm.IsMultiSelectMode
            glyph: Glyphs.merge
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergeCategories") : "")
            onTriggered: card.listVm.OnMergeCategoriesClick()
        }
        MenuSeparator {
            visible: card.listVm.IsMultiSelectMode
            height: visible ? implicitHeight : 0
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.semiColorBorder
            }
        }
        MenuEntry {
            objectName: "SettingsEntry"
            visible: !card.listVm.IsMultiSelectMode
            glyph: Glyphs.gear
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Settings") : "")
            onTriggered: card.listVm.OnCategorySettingsClick(card.item)
        }
        MenuEntry {
            objectName: "DeleteEntry"
            visible: !card.listVm.IsMultiSelectMode
            glyph: Glyphs.bin
            glyphColor: Theme.semiColorDanger
            text: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
            onTriggered: card.listVm.OnDeleteCategoryClick(card.item)
        }
    }
}
