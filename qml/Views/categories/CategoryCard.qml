import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One category: a header with the tick box of multi-select mode, the drag handle, the name,
// the number of accounts, the description mark and the card's buttons; opened, the table of
// its accounts. Pressing the header opens and closes it; the right button opens its menu.
Rectangle {
    id: card

    required property CategoryItemViewModel item
    required property CategoryListViewModel listVm
    // Where a press starts a drag (the page takes the press).
    readonly property Item handle: grip

    readonly property string infoGlyph: "M11 17h2v-6h-2v6zm1-15C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8zM11 9h2V7h-2v2z"
    readonly property string mergeGlyph: "M17 20.41L18.41 19 15 15.59 13.59 17 17 20.41zM7.5 8H11v5.59L5.59 19 7 20.41l6-6V8h3.5L12 3.5 7.5 8z"
    readonly property string gearGlyph: "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L3.16 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.58 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z"
    readonly property string binGlyph: "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"
    readonly property string gripGlyph: "M9 5v2H5V5zm4 0v2h4V5zm-4 6v2H5v-2zm4 0v2h4v-2zm-4 6v2H5v-2zm4 0v2h4v-2z"
    readonly property string sheetGlyph: "M14 2H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.89 2 1.99 2H18c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2zm-3-5V3.5L18.5 9H13z"
    readonly property string chevronGlyph: "M7.41 8.59L12 13.17l4.59-4.58L18 10l-6 6-6-6 1.41-1.41z"

    objectName: "CategoryCard"
    width: ListView.view ? ListView.view.width - 12 : 0
    implicitHeight: body.implicitHeight + 2
    radius: 6
    color: Theme.semiColorBackground1
    border.color: Theme.semiColorBorder
    opacity: item.DragOpacity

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
            objectName: "CardHeader"
            Layout.fillWidth: true
            implicitHeight: 56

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

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 0

                CheckBox {
                    objectName: "CategoryCheckBox"
                    Layout.rightMargin: 12
                    visible: card.listVm.IsMultiSelectMode
                    checked: card.item.IsSelected
                    onToggled: {
                        card.listVm.OnCategoryCheckboxChanged(card.item, checked)
                        // The box shows the selection, whatever the click made of it.
                        checked = Qt.binding(() => card.item.IsSelected)
                    }
                }

                Item {
                    id: grip
                    objectName: "DragHandle"
                    Layout.rightMargin: 12
                    implicitWidth: 28
                    implicitHeight: 36

                    PathIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        opacity: 0.5
                        path: card.gripGlyph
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
                    Layout.maximumWidth: Math.max(80, card.width - 560)
                    text: card.item.Name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.semiColorText0
                }
                Label {
                    objectName: "CategoryCount"
                    Layout.leftMargin: 12
                    text: "(" + card.item.Count + ")"
                    opacity: 0.6
                    color: Theme.semiColorText0
                }
                PathIcon {
                    Layout.leftMargin: 12
                    implicitWidth: 16
                    implicitHeight: 16
                    visible: card.item.HasDescription
                    opacity: 0.6
                    path: card.sheetGlyph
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
                            text: card.item.Description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.semiColorText0
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                }

                RowLayout {
                    spacing: 8

                    GlyphButton {
                        objectName: "DetailsButton"
                        glyph: card.infoGlyph
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Detail") : "")
                        tip: (Lang.revision >= 0 ? Lang.get("Lang.Category.DetailTooltip") : "")
                        onClicked: card.listVm.OnCategoryDetailClick(card.item)
                    }
                    GlyphButton {
                        objectName: "SettingsButton"
                        glyph: card.gearGlyph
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
                    Layout.leftMargin: 12
                    implicitWidth: 20
                    implicitHeight: 20
                    rotation: card.item.IsExpanded ? 180 : 0
                    path: card.chevronGlyph
                    color: Theme.semiColorText2
                }
            }
        }

        ColumnLayout {
            objectName: "AccountTable"
            Layout.fillWidth: true
            visible: card.item.IsExpanded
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
                opacity: 0.6

                Label {
                    x: 12
                    width: headings.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.semiColorText0
                }
                Label {
                    x: 12 + headings.columnWidth + 8
                    width: headings.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSizeSmall
                    color: Theme.semiColorText0
                }
            }

            Repeater {
                model: card.item.IsExpanded ? card.item.Accounts : null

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
            glyph: card.infoGlyph
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.ViewProperties") : "")
            onTriggered: card.listVm.OnCategoryDetailClick(card.item)
        }
        MenuEntry {
            objectName: "MergeEntry"
            visible: card.listVm.IsMultiSelectMode
            glyph: card.mergeGlyph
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
            glyph: card.gearGlyph
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Settings") : "")
            onTriggered: card.listVm.OnCategorySettingsClick(card.item)
        }
        MenuEntry {
            objectName: "DeleteEntry"
            visible: !card.listVm.IsMultiSelectMode
            glyph: card.binGlyph
            glyphColor: Theme.semiColorDanger
            text: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
            onTriggered: card.listVm.OnDeleteCategoryClick(card.item)
        }
    }
}
