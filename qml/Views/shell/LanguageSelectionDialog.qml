import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Chooses the UI language. `result` is the chosen code after Save and stays unset otherwise.
// The window has no frame; its owner clips it to its rounded corners.
AppWindow {
    id: dialog

    required property LanguageSelectionViewModel vm
    property var result

    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.ApplicationModal
    width: 400
    height: 250
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.semiColorBackground1
        border.width: 1
        border.color: Theme.semiColorBorder

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 0

            Label {
                Layout.bottomMargin: 16
                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.Language") : "")
                font.pixelSize: Theme.fontSizeH4
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }

            LanguageComboBox {
                objectName: "LanguageList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.maximumHeight: 40
                Layout.alignment: Qt.AlignVCenter
                selection: dialog.vm
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
                spacing: 12

                AppButton {
                    objectName: "CancelButton"
                    look: "tertiary"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                    onClicked: dialog.close()
                }
                AppButton {
                    objectName: "SaveButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                    onClicked: {
                        dialog.result = dialog.vm.SelectedLanguage
                        dialog.close()
                    }
                }
            }
        }
    }
}
