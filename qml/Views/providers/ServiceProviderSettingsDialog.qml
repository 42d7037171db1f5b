import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Edits a provider's name, description and icon. Save closes with the form's result when the
// form accepts the name; Cancel and the window frame close without one.
FixedSizeDialog {
    id: dialog

    required property ServiceProviderSettingsDialogViewModel vm
    property var result

    function save() {
        const saved = vm.Save()
        if (saved === undefined)
            return
        result = saved
        close()
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.EditTitle") : "")
    width: 420
    height: Math.max(380, content.fittedHeight)

    DialogColumn {
        id: content
        padding: 20
        spacing: 12

        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.Name") : "")
            color: Theme.semiColorText0
        }
        TextField {
            objectName: "NameBox"
            Layout.fillWidth: true
            text: dialog.vm.ProviderName
            onTextEdited: dialog.vm.ProviderName = text
            onAccepted: dialog.save()
            Component.onCompleted: forceActiveFocus()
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
        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.Description") : "")
            color: Theme.semiColorText0
        }
        TextField {
            objectName: "DescriptionBox"
            Layout.fillWidth: true
            placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.DescriptionPlaceholder") : "")
            text: dialog.vm.Description
            onTextEdited: dialog.vm.Description = text
        }
        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.Icon") : "")
            color: Theme.semiColorText0
        }
        IconComboBox {
            objectName: "IconComboBox"
            Layout.fillWidth: true
            iconSize: 20
            options: dialog.vm.Icons
            selectedIndex: dialog.vm.SelectedIconIndex
            selectedOption: dialog.vm.SelectedIcon
            onChosen: index => dialog.vm.OnIconSelectionChanged(index)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 20
            spacing: 12

            AppButton {
                objectName: "CancelButton"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "SaveButton"
                look: "solid"
                enabled: dialog.vm.CanSave
                text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                onClicked: dialog.save()
            }
        }
    }
}
