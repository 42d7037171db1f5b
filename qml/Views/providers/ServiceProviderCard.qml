import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One service provider: its icon (or a building), name, description and how many accounts use
// it; the built-in badge and the edit and delete buttons, also in its menu (right button).
Rectangle {
    id: card

    // Null for a moment when the provider goes: its view model is deleted before the list lets
    // the card go, so bindings read it through "?.".
    required property ServiceProviderItemViewModel item
    required property ServiceProviderListViewModel listVm

    objectName: "ProviderCard"
    width: ListView.view ? ListView.view.width - 12 : 0
    implicitHeight: row.implicitHeight + 32
    radius: 6
    color: Theme.semiColorBackground1
    border.color: Theme.semiColorBorder

    component MenuEntry: MenuItem {
        id: entry

        property string glyph
        property color glyphColor: Theme.semiColorText0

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

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: menu.popup()
    }

    GridLayout {
        id: row

        // Too narrow for the badge and the buttons beside the name: they go below it.
        readonly property bool stacked: width < 44 + 120 + 12 + actions.rowWidth

        x: 16
        y: 16
        width: parent.width - 32
        columns: 3
        columnSpacing: 12
        rowSpacing: 8

        Image {
            objectName: "ProviderIcon"
            Layout.row: 0
            Layout.column: 0
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            visible: card.item?.HasIcon ?? false
            source: card.item?.IconImage ?? ""
            // Drawn at half its size, where smoothing already averages each 2×2 block of the
            // picture; mip levels would have the renderer redo those of its whole texture atlas
            // for every new icon, which holds up the first frame of the page.
            smooth: true
        }
        Rectangle {
            Layout.row: 0
            Layout.column: 0
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            visible: !(card.item?.HasIcon ?? true)
            radius: 4
            color: Theme.semiColorFill1

            PathIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                opacity: 0.5
                path: Glyphs.building
                color: Theme.semiColorText0
            }
        }

        ColumnLayout {
            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                objectName: "ProviderName"
                Layout.fillWidth: true
                text: card.item?.Name ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "ProviderDescription"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.min(Math.ceil(implicitWidth), Math.max(60, card.width - 520))
                    visible: (card.item?.Description ?? "").length > 0
                    text: card.item?.Description ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.hintText
                }
                Label {
                    objectName: "ProviderUsage"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.UsageCount").replace("{0}", card.item?.UsageCount ?? 0) : "")
                    font.pixelSize: 12
                    color: Theme.hintText
                }
            }
        }

        // The badge and the buttons; below the name they wrap where they do not fit.
        WrappingRow {
            id: actions

            Layout.row: row.stacked ? 1 : 0
            Layout.column: row.stacked ? 1 : 2
            Layout.columnSpan: row.stacked ? 2 : 1
            Layout.fillWidth: row.stacked
            Layout.preferredWidth: rowWidth
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            // As tall as the buttons, so that the badge stands level with them.
            Item {
                visible: card.item?.IsBuiltIn ?? false
                implicitWidth: badge.implicitWidth
                implicitHeight: 28

                Rectangle {
                    id: badge
                    objectName: "BuiltInBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 8
                    radius: 4
                    color: Theme.semiColorFill1

                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.BuiltIn") : "")
                        font.pixelSize: 11
                        opacity: 0.7
                        color: Theme.semiColorText0
                    }
                }
            }
            AppButton {
                objectName: "EditButton"
                look: "tertiary"
                implicitHeight: 28
                font.pixelSize: Theme.fontSizeSmall
                text: (Lang.revision >= 0 ? Lang.get("Lang.Edit") : "")
                onClicked: card.listVm.OnServiceProviderEditClick(card.item)
            }
            AppButton {
                objectName: "DeleteButton"
                look: "danger"
                implicitHeight: 28
                font.pixelSize: Theme.fontSizeSmall
                text: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
                onClicked: card.listVm.OnServiceProviderDeleteClick(card.item)
            }
        }
    }

    Menu {
        id: menu

        padding: 4
        background: Rectangle {
            implicitWidth: 160
            radius: 6
            color: Theme.semiColorBackground2
            border.color: Theme.semiColorBorder
        }

        MenuEntry {
            objectName: "EditEntry"
            glyph: Glyphs.pencil
            text: (Lang.revision >= 0 ? Lang.get("Lang.Edit") : "")
            onTriggered: card.listVm.OnServiceProviderEditClick(card.item)
        }
        MenuEntry {
            objectName: "DeleteEntry"
            glyph: Glyphs.bin
            glyphColor: Theme.semiColorDanger
            text: (Lang.revision >= 0 ? Lang.get("Lang.Delete") : "")
            onTriggered: card.listVm.OnServiceProviderDeleteClick(card.item)
        }
    }
}
