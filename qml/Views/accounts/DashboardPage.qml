import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The dashboard: a greeting and the three counts stay at the top; the quick actions, the backup
// reminder and the recent activity scroll below them.
Item {
    id: page

    required property DashboardViewModel vm

    // The add button; the window opens the add-account dialog.
    signal addAccountClicked()

    readonly property string tilesGlyph: "M3 13h8V3H3v10zm0 8h8v-6H3v6zm10 0h8V11h-8v10zm0-18v6h8V3h-8z"
    readonly property string listGlyph: "M3 13h2v-2H3v2zm0 4h2v-2H3v2zm0-8h2V7H3v2zm4 4h14v-2H7v2zm0 4h14v-2H7v2zM7 7v2h14V7H7z"
    readonly property string documentGlyph: "M14 2H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.89 2 1.99 2H18c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2zm-3-5V3.5L18.5 9H13z"
    readonly property string lightningGlyph: "M7 2v11h3v9l7-12h-4l4-8z"
    readonly property string plusGlyph: "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z"
    readonly property string qrGlyph: "M9.5 6.5v3h-3v-3h3M11 5H5v6h6V5zm-1.5 9.5v3h-3v-3h3M11 13H5v6h6v-6zm6.5-6.5v3h-3v-3h3M19 5h-6v6h6V5zm-6 8h1.5v1.5H13V13zm1.5 1.5H16V16h-1.5v-1.5zM16 13h1.5v1.5H16V13zm-3 3h1.5v1.5H13V16zm1.5 1.5H16V19h-1.5v-1.5zM16 16h1.5v1.5H16V16zm1.5-1.5H19V16h-1.5v-1.5zm0 3H19V19h-1.5v-1.5zM22 7h-2V4h-3V2h5v5zm0 15v-5h-2v3h-3v2h5zM2 22h5v-2H4v-3H2v5zM2 2v5h2V4h3V2H2z"
    readonly property string downloadGlyph: "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z"
    readonly property string warningGlyph: "M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z"
    readonly property string clipboardGlyph: "M19 3h-4.18C14.4 1.84 13.3 1 12 1c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm2 14H7v-2h7v2zm3-4H7v-2h10v2zm0-4H7V7h10v2z"

    // The heading of a card: an icon and a bold title.
    component CardHeading: RowLayout {
        id: heading

        property string glyph
        property string titleKey

        spacing: 8

        PathIcon {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter
            path: heading.glyph
            color: Theme.semiColorPrimary
        }
        Label {
            Layout.alignment: Qt.AlignVCenter
            text: (Lang.revision >= 0 ? Lang.get(heading.titleKey) : "")
            font.pixelSize: 16
            font.bold: true
            color: Theme.semiColorText0
        }
    }

    // A quick action: a large button with an icon before its text.
    component QuickAction: AppButton {
        id: action

        property string glyph
        property string textKey

        large: true
        // At least 140 wide, also where the row wraps.
        implicitWidth: Math.max(140, implicitContentWidth + leftPadding + rightPadding)
        text: (Lang.revision >= 0 ? Lang.get(textKey) : "")
        contentItem: Item {
            implicitWidth: actionRow.implicitWidth
            implicitHeight: actionRow.implicitHeight

            Row {
                id: actionRow
                anchors.centerIn: parent
                spacing: 8

                PathIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    path: action.glyph
                    color: action.foreground
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: action.text
                    font: action.font
                    color: action.foreground
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        Label {
            objectName: "Greeting"
            visible: page.vm.IsMorning || page.vm.IsAfternoon || page.vm.IsEvening
            text: (Lang.revision >= 0 ? Lang.get(page.vm.IsEvening ? "Lang.Greeting.Evening"
                                         : page.vm.IsAfternoon ? "Lang.Greeting.Afternoon"
                                                                : "Lang.Greeting.Morning") : "")
            font.pixelSize: 32
            font.bold: true
            color: Theme.semiColorText0
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 24

            Repeater {
                model: [
                    { key: "Lang.Nav.AllAccounts", glyph: page.tilesGlyph, count: page.vm.AccountCount },
                    { key: "Lang.Nav.Category", glyph: page.listGlyph, count: page.vm.CategoryCount },
                    { key: "Lang.Nav.Logs", glyph: page.documentGlyph, count: page.vm.LogCount }
                ]

                Rectangle {
                    id: stat

                    required property var modelData

                    // Equal shares of the row.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 120
                    radius: 8
                    color: Theme.semiColorBackground1
                    border.color: Theme.semiColorBorder
                    border.width: 1

                    Column {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 24
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Row {
                            spacing: 8

                            PathIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                path: stat.modelData.glyph
                                color: Theme.semiColorPrimary
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: (Lang.revision >= 0 ? Lang.get(stat.modelData.key) : "")
                                font.bold: true
                                color: Theme.semiColorText0
                            }
                        }
                        Label {
                            text: stat.modelData.count
                            font.pixelSize: 32
                            font.bold: true
                            color: Theme.semiColorPrimary
                        }
                    }
                }
            }
        }

        ScrollView {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: body.availableWidth
                spacing: 24

                Card {
                    Layout.fillWidth: true
                    padding: 20
                    spacing: 16

                    CardHeading {
                        glyph: page.lightningGlyph
                        titleKey: "Lang.Dashboard.QuickActions"
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 12

                        QuickAction {
                            objectName: "AddAccountAction"
                            glyph: page.plusGlyph
                            textKey: "Lang.Dashboard.AddAccount"
                            onClicked: page.addAccountClicked()
                        }
                        QuickAction {
                            objectName: "ScanQrAction"
                            glyph: page.qrGlyph
                            textKey: "Lang.Dashboard.ScanQR"
                            onClicked: page.vm.ScanQrCodeCommand.Execute()
                        }
                        QuickAction {
                            objectName: "ImportBackupAction"
                            glyph: page.downloadGlyph
                            textKey: "Lang.Dashboard.ImportBackup"
                            onClicked: page.vm.ImportBackupCommand.Execute()
                        }
                    }
                }

                Card {
                    objectName: "BackupReminder"
                    Layout.fillWidth: true
                    visible: page.vm.ShowBackupWarning
                    padding: 20
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        PathIcon {
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            Layout.alignment: Qt.AlignVCenter
                            path: page.warningGlyph
                            color: Theme.semiColorWarning
                        }
                        Label {
                            objectName: "BackupReminderText"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            text: page.vm.BackupWarningText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.semiColorText0
                        }
                    }
                }

                Card {
                    Layout.fillWidth: true
                    padding: 20
                    spacing: 12

                    CardHeading {
                        glyph: page.clipboardGlyph
                        titleKey: "Lang.Dashboard.RecentActivity"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: activities.count > 0
                        spacing: 0

                        Repeater {
                            id: activities
                            objectName: "RecentActivities"
                            model: page.vm.RecentActivities

                            Label {
                                required property string display

                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                text: display
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.semiColorText0
                            }
                        }
                    }
                    Label {
                        objectName: "NoRecentActivity"
                        visible: activities.count === 0
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Dashboard.NoRecentActivity") : "")
                        opacity: 0.6
                        color: Theme.semiColorText0
                    }
                }
            }
        }
    }
}
