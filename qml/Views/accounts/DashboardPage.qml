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
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: page.vm.IsMorning || page.vm.IsAfternoon || page.vm.IsEvening
            text: (Lang.revision >= 0 ? Lang.get(page.vm.IsEvening ? "Lang.Greeting.Evening"
                                         : page.vm.IsAfternoon ? "Lang.Greeting.Afternoon"
                                                                : "Lang.Greeting.Morning") : "")
            font.pixelSize: 32
            font.bold: true
            color: Theme.semiColorText0
        }

        RowLayout {
            id: stats

            readonly property var entries: [
                { key: "Lang.Nav.AllAccounts", glyph: Glyphs.tiles, count: page.vm.AccountCount },
                { key: "Lang.Nav.Category", glyph: Glyphs.list, count: page.vm.CategoryCount },
                { key: "Lang.Nav.Logs", glyph: Glyphs.document, count: page.vm.LogCount }
            ]
            // Cards too narrow for an icon and the longest title side by side put the icon above
            // the title and narrow their margins; a title wraps, a long number shrinks.
            readonly property bool narrow: (width - 2 * spacing) / 3 - 48 < 28
                + Math.max(...entries.map(entry => titleFont.advanceWidth(
                                              Lang.revision >= 0 ? Lang.get(entry.key) : "")))

            Layout.fillWidth: true
            spacing: 24

            FontMetrics {
                id: titleFont
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeRegular
                font.bold: true
            }

            Repeater {
                model: stats.entries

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

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: stats.narrow ? 12 : 24
                        anchors.rightMargin: stats.narrow ? 12 : 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        GridLayout {
                            Layout.fillWidth: true
                            columns: stats.narrow ? 1 : 2
                            columnSpacing: 8
                            rowSpacing: 4

                            PathIcon {
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                path: stat.modelData.glyph
                                color: Theme.semiColorPrimary
                            }
                            Label {
                                Layout.fillWidth: true
                                text: (Lang.revision >= 0 ? Lang.get(stat.modelData.key) : "")
                                // Whole words: one too long for the line elides.
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.bold: true
                                color: Theme.semiColorText0
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: stat.modelData.count
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 12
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
                        glyph: Glyphs.lightning
                        titleKey: "Lang.Dashboard.QuickActions"
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 12

                        QuickAction {
                            objectName: "AddAccountAction"
                            glyph: Glyphs.plus
                            textKey: "Lang.Dashboard.AddAccount"
                            onClicked: page.addAccountClicked()
                        }
                        QuickAction {
                            objectName: "ScanQrAction"
                            glyph: Glyphs.qrScanner
                            textKey: "Lang.Dashboard.ScanQR"
                            onClicked: page.vm.ScanQrCodeCommand.Execute()
                        }
                        QuickAction {
                            objectName: "ImportBackupAction"
                            glyph: Glyphs.downloadToLine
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
                            path: Glyphs.warning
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
                        glyph: Glyphs.clipboard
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
                        color: Theme.hintText
                    }
                }
            }
        }
    }
}
