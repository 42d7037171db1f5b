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
        Layout.fillWidth: true
        text: (Lang.revision >= 0 ? Lang.get(key) : "")
        wrapMode: Text.Wrap
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.semiColorText0
    }
    // A label and its value in the statistics grid.
    // A label and its value, each wrapping in its own column.
    component Statistic: Item {
        id: statistic

        property string key
        property alias value: valueText.text
        property alias valueName: valueText.objectName
        property real labelWidth
        readonly property real naturalLabelWidth: labelText.implicitWidth

        Layout.fillWidth: true
        implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

        Label {
            id: labelText
            width: statistic.labelWidth
            text: (Lang.revision >= 0 ? Lang.get(statistic.key) : "")
            wrapMode: Text.Wrap
            opacity: 0.7
            color: Theme.semiColorText0
        }
        Label {
            id: valueText
            x: statistic.labelWidth + 16
            width: statistic.width - x
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semiColorText0
        }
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
            // Its caption elides where the card is narrower than it.
            Layout.fillWidth: true
            Layout.minimumWidth: 200
            Layout.maximumWidth: Math.max(200, Math.ceil(implicitWidth))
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
                ColumnLayout {
                    id: statistics

                    // The widest label, but no more than half the card.
                    readonly property real labelWidth: Math.min(width / 2, Math.max(
                        accounts.naturalLabelWidth, categories.naturalLabelWidth,
                        lastBackup.naturalLabelWidth))

                    Layout.fillWidth: true
                    spacing: 8

                    Statistic {
                        id: accounts
                        key: "Lang.Backup.AccountCount"
                        labelWidth: statistics.labelWidth
                        valueName: "AccountCount"
                        value: page.vm.AccountCount
                    }
                    Statistic {
                        id: categories
                        key: "Lang.Backup.CategoryCount"
                        labelWidth: statistics.labelWidth
                        valueName: "CategoryCount"
                        value: page.vm.CategoryCount
                    }
                    Statistic {
                        id: lastBackup
                        key: "Lang.Backup.LastBackupTime"
                        labelWidth: statistics.labelWidth
                        valueName: "LastBackupTime"
                        value: page.vm.LastBackupTime
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                padding: 20
                spacing: 16

                RowLayout {
                    Layout.fillWidth: true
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
