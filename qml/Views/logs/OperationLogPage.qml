import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The newest operation-log entries, or the text of a failed load.
PageFrame {
    id: page

    required property OperationLogViewModel vm

    titleKey: "Lang.Logs.Title"

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            Layout.fillWidth: true
            visible: page.vm.LoadError.length > 0
            text: page.vm.LoadError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semiColorDanger
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.vm.Logs

            delegate: Rectangle {
                id: row

                required property var modelData
                required property int index

                width: ListView.view.width
                height: 40
                color: index % 2 === 0 ? "transparent" : Theme.semiColorFill0

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 16

                    Label {
                        Layout.preferredWidth: 160
                        text: row.modelData.Timestamp
                        color: Theme.semiColorText1
                    }
                    Label {
                        Layout.preferredWidth: 180
                        text: row.modelData.Operation
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.semiColorText0
                    }
                    Label {
                        Layout.preferredWidth: 180
                        text: row.modelData.Target
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.semiColorText0
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.Details
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.semiColorText1
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Logs.PageSizeLabel") : "")
                opacity: 0.7
                color: Theme.semiColorText0
            }
            ComboBox {
                Layout.minimumWidth: 80
                model: page.vm.PageSizeOptions
                textRole: "DisplayText"
                valueRole: "Value"
                currentIndex: page.vm.PageSizeOptions.findIndex(option => option.Value === page.vm.PageSize)
                onActivated: page.vm.PageSize = currentValue
            }
        }
    }
}
