import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The backup page: what a backup would hold and when the last one was made.
PageFrame {
    id: page

    required property BackupViewModel vm

    titleKey: "Lang.Backup.PageTitle"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 24

        Card {
            Layout.fillWidth: true
            spacing: 16

            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.DataStatistics") : "")
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            GridLayout {
                columns: 2
                rowSpacing: 8
                columnSpacing: 16

                Label {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.AccountCount") : "")
                    opacity: 0.7
                    color: Theme.semiColorText0
                }
                Label {
                    text: page.vm.AccountCount
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
                Label {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.CategoryCount") : "")
                    opacity: 0.7
                    color: Theme.semiColorText0
                }
                Label {
                    text: page.vm.CategoryCount
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
                Label {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.LastBackupTime") : "")
                    opacity: 0.7
                    color: Theme.semiColorText0
                }
                Label {
                    text: page.vm.LastBackupTime
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
            }
        }
    }
}
