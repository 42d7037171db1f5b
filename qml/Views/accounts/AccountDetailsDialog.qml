import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The stored fields of one account, read-only, following the account while open.
FixedSizeDialog {
    id: dialog

    required property AccountDetailDialogViewModel vm
    property var result

    component Caption: Label {
        Layout.rightMargin: 16
        Layout.bottomMargin: 8
        Layout.alignment: Qt.AlignTop
        opacity: 0.7
        color: Theme.semiColorText0
    }
    component Value: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: Theme.semiColorText0
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Dialog.AccountDetails") : "")
    width: 400
    height: content.fittedHeight

    DialogColumn {
        id: content
        spacing: 16

        Label {
            Layout.bottomMargin: 8
            text: (Lang.revision >= 0 ? Lang.get("Lang.Dialog.AccountDetails") : "")
            font.pixelSize: Theme.fontSizeH5
            font.weight: Font.DemiBold
            color: Theme.semiColorText0
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 0
            rowSpacing: 0

            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
            }
            Value {
                objectName: "NameText"
                text: dialog.vm.Name
                font.weight: Font.Medium
            }
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
            }
            Value {
                objectName: "IssuerText"
                text: dialog.vm.Issuer
            }
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Secret") : "")
            }
            Value {
                objectName: "SecretText"
                text: dialog.vm.Secret
            }
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Type") : "")
            }
            Value {
                objectName: "TypeText"
                text: dialog.vm.Type
            }
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Digits") : "")
            }
            Value {
                objectName: "DigitsText"
                text: dialog.vm.Digits
            }
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Period") : "")
            }
            Value {
                objectName: "PeriodText"
                text: dialog.vm.Period
            }
        }
        AppButton {
            objectName: "CloseButton"
            Layout.alignment: Qt.AlignRight
            look: "solid"
            text: (Lang.revision >= 0 ? Lang.get("Lang.Close") : "")
            onClicked: dialog.close()
        }
    }
}
