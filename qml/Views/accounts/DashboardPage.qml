import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The dashboard: a greeting, the counts, the backup reminder and the recent activity.
PageFrame {
    id: page

    required property DashboardViewModel vm

    titleKey: "Lang.Nav.Dashboard"

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        Label {
            text: (Lang.revision >= 0 ? Lang.get(page.vm.IsEvening ? "Lang.Greeting.Evening"
                                         : page.vm.IsAfternoon ? "Lang.Greeting.Afternoon"
                                                                : "Lang.Greeting.Morning") : "")
            visible: page.vm.IsMorning || page.vm.IsAfternoon || page.vm.IsEvening
            font.pixelSize: Theme.fontSizeH5
            color: Theme.semiColorText1
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Repeater {
                model: [
                    { key: "Lang.Nav.AllAccounts", count: page.vm.AccountCount },
                    { key: "Lang.Nav.Category", count: page.vm.CategoryCount },
                    { key: "Lang.Nav.Logs", count: page.vm.LogCount }
                ]
                Card {
                    id: stat
                    required property var modelData
                    // Equal shares of the row.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 8
                    Label {
                        text: (Lang.revision >= 0 ? Lang.get(stat.modelData.key) : "")
                        opacity: 0.7
                    }
                    Label {
                        text: stat.modelData.count
                        font.pixelSize: 28
                        font.bold: true
                        color: Theme.semiColorPrimary
                    }
                }
            }
        }

        Card {
            Layout.fillWidth: true
            visible: page.vm.ShowBackupWarning
            color: Theme.dark ? "#33FC8800" : "#FFF8E1"
            border.color: Theme.semiColorWarning
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Dashboard.SecurityReminder") : "")
                font.bold: true
                color: Theme.semiColorWarning
            }
            Label {
                Layout.fillWidth: true
                text: page.vm.BackupWarningText
                wrapMode: Text.Wrap
                color: Theme.semiColorText0
            }
        }

        Card {
            Layout.fillWidth: true
            spacing: 12
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Dashboard.RecentActivity") : "")
                font.bold: true
                color: Theme.semiColorText0
            }
            Label {
                visible: page.vm.RecentActivities.length === 0
                text: (Lang.revision >= 0 ? Lang.get("Lang.Dashboard.NoRecentActivity") : "")
                opacity: 0.6
                color: Theme.semiColorText0
            }
            Repeater {
                model: page.vm.RecentActivities
                Label {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.semiColorText1
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}
