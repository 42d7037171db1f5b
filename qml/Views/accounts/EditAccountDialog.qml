import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Edits one account. Save closes with the edited account when the form accepts its fields and
// otherwise shows why below them; Cancel and the window frame close without a result.
FixedSizeDialog {
    id: dialog

    required property AddAccountViewModel vm
    property var result

    component FieldLabel: Label {
        font.weight: Font.Medium
        color: Theme.semiColorText0
    }

    function save() {
        const saved = vm.Save()
        if (saved === undefined)
            return
        result = saved
        close()
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Dialog.EditAccount") : "")
    width: 420
    height: content.fittedHeight

    DialogColumn {
        id: content
        padding: 20
        spacing: 12

        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
        }
        TextField {
            objectName: "NameTextBox"
            Layout.fillWidth: true
            text: dialog.vm.Name
            onTextEdited: dialog.vm.Name = text
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
        }
        ProviderComboBox {
            objectName: "ProviderComboBox"
            Layout.fillWidth: true
            form: dialog.vm
        }
        TextField {
            objectName: "IssuerTextBox"
            Layout.fillWidth: true
            visible: dialog.vm.ShowIssuerInput
            placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.CustomIssuerHint") : "")
            text: dialog.vm.Issuer
            onTextEdited: dialog.vm.Issuer = text
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Secret") : "")
        }
        TextField {
            objectName: "SecretTextBox"
            Layout.fillWidth: true
            text: dialog.vm.Secret
            onTextEdited: dialog.vm.Secret = text
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Type") : "")
        }
        ComboBox {
            objectName: "TypeComboBox"
            Layout.fillWidth: true
            model: dialog.vm.OtpTypes
            currentIndex: dialog.vm.Type
            onActivated: index => dialog.vm.Type = index
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Digits") : "")
        }
        TextField {
            objectName: "DigitsTextBox"
            Layout.fillWidth: true
            text: dialog.vm.Digits
            onTextEdited: dialog.vm.Digits = text
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Period") : "")
        }
        TextField {
            objectName: "PeriodTextBox"
            Layout.fillWidth: true
            text: dialog.vm.Period
            onTextEdited: dialog.vm.Period = text
        }
        FieldLabel {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Label") : "")
        }
        ComboBox {
            objectName: "CategoryComboBox"
            Layout.fillWidth: true
            model: dialog.vm.CategoryNames
            currentIndex: dialog.vm.SelectedCategoryIndex
            onActivated: index => dialog.vm.SelectedCategoryIndex = index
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
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 20
            spacing: 10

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
