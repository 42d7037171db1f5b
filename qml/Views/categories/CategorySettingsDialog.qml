import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Edits a category's name and description. Save closes with the form's result when the form
// accepts the name; Cancel and the window frame close without one.
FixedSizeDialog {
    id: dialog

    required property CategorySettingsDialogViewModel vm
    property var result

    function save() {
        const saved = vm.Save()
        if (saved === undefined)
            return
        result = saved
        close()
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Category.SettingsTitle") : "")
    width: 450
    height: content.fittedHeight

    DialogColumn {
        id: content
        spacing: 20

        Label {
            Layout.fillWidth: true
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SettingsPrompt") : "")
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.semiColorText0
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.NameLabel") : "")
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            TextField {
                id: nameBox
                objectName: "NameTextBox"
                Layout.fillWidth: true
                implicitHeight: 40
                font.pixelSize: 16
                placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.Category.NameWatermark") : "")
                text: dialog.vm.CategoryName
                onTextEdited: dialog.vm.CategoryName = text
                onAccepted: dialog.save()
                Component.onCompleted: {
                    forceActiveFocus()
                    selectAll()
                }
            }
            Label {
                objectName: "ErrorText"
                Layout.fillWidth: true
                visible: text.length > 0
                text: dialog.vm.ErrorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.semiColorDanger
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DescriptionLabel") : "")
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 80

                TextArea {
                    objectName: "DescriptionTextBox"
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 16
                    placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.Category.DescriptionWatermark") : "")
                    text: dialog.vm.Description
                    onTextChanged: dialog.vm.Description = text
                    background: Rectangle {
                        radius: 6
                        color: Theme.semiColorFill0
                        border.color: parent.activeFocus ? Theme.semiColorPrimary : "transparent"
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DescriptionHint") : "")
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.hintText
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 12
            spacing: 12

            AppButton {
                objectName: "CancelButton"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "SaveButton"
                look: "solid"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                onClicked: dialog.save()
            }
        }
    }
}
