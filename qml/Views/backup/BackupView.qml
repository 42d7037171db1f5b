import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The backup page: what a backup would hold and when the last one was made, the export and import
// buttons, and the reminders.
PageFrame {
    id: page

    required property BackupViewModel vm

    titleKey: "Lang.Backup.PageTitle"

    // A heading inside a card.
    component CardHeading: Label {
        property string key
        text: (Lang.revision >= 0 ? Lang.get(key) : "")
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.semiColorText0
    }
    // A label and its value in the statistics grid.
    component StatisticLabel: Label {
        property string key
        text: (Lang.revision >= 0 ? Lang.get(key) : "")
        opacity: 0.7
        Layout.rightMargin: 16
        color: Theme.semiColorText0
    }
    component StatisticValue: Label {
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
        color: Theme.semiColorText0
    }
    // A button over its hint.
    component Operation: ColumnLayout {
        id: operation
        property string key
        property string hintKey
        property string look
        signal clicked()
        spacing: 8
        AppButton {
            objectName: operation.key
            Layout.minimumWidth: 200
            leftPadding: 16
            rightPadding: 16
            topPadding: 10
            bottomPadding: 10
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            look: operation.look
            enabled: !page.vm.IsBusy
            text: (Lang.revision >= 0 ? Lang.get(operation.key) : "")
            onClicked: operation.clicked()
        }
        Label {
            Layout.fillWidth: true
            Layout.maximumWidth: 500
            text: (Lang.revision >= 0 ? Lang.get(operation.hintKey) : "")
            font.pixelSize: 12
            wrapMode: Text.Wrap
            color: Theme.hintText
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            width: scroller.availableWidth - 12
            spacing: 24

            Card {
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                CardHeading { key: "Lang.Backup.DataStatistics" }
                GridLayout {
                    columns: 2
                    rowSpacing: 8
                    columnSpacing: 0

                    StatisticLabel { key: "Lang.Backup.AccountCount" }
                    StatisticValue { objectName: "AccountCount"; text: page.vm.AccountCount }
                    StatisticLabel { key: "Lang.Backup.CategoryCount" }
                    StatisticValue { objectName: "CategoryCount"; text: page.vm.CategoryCount }
                    StatisticLabel { key: "Lang.Backup.LastBackupTime" }
                    StatisticValue { objectName: "LastBackupTime"; text: page.vm.LastBackupTime }
                }
            }

            Card {
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                RowLayout {
                    spacing: 12
                    CardHeading { key: "Lang.Backup.Operations" }
                    BusyIndicator {
                        objectName: "Busy"
                        running: page.vm.IsBusy
                        visible: running
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                    }
                }
                Operation {
                    Layout.fillWidth: true
                    key: "Lang.Backup.Export"
                    hintKey: "Lang.Backup.ExportHint"
                    look: "solid"
                    onClicked: page.vm.ExportBackupAsync()
                }
                Operation {
                    Layout.fillWidth: true
                    key: "Lang.Backup.Import"
                    hintKey: "Lang.Backup.ImportHint"
                    onClicked: page.vm.ImportBackupAsync()
                }
            }

            Card {
                Layout.fillWidth: true
                padding: 20
                spacing: 6
                color: Theme.semiColorInfoBackground
                border.color: Theme.semiColorInfo

                RowLayout {
                    spacing: 8
                    PathIcon {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Layout.alignment: Qt.AlignVCenter
                        color: Theme.semiColorInfo
                        path: Glyphs.exclamationDisc
                    }
                    Label {
                        Layout.alignment: Qt.AlignVCenter
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.ImportantReminder") : "")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.semiColorInfo
                    }
                }
                Repeater {
                    model: ["Lang.Backup.Reminder1", "Lang.Backup.Reminder2",
                        "Lang.Backup.Reminder3", "Lang.Backup.Reminder4"]
                    Label {
                        required property string modelData
                        Layout.fillWidth: true
                        text: (Lang.revision >= 0 ? Lang.get(modelData) : "")
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        color: Theme.semiColorText0
                    }
                }
            }
        }
    }
}
