import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A yes-or-no question before a destructive action. `result` is true only after Confirm;
// neither button is the default: Enter presses only the focused one, and Escape closes the
// window as its close box does.
FixedSizeDialog {
    id: dialog

    required property ConfirmDialogViewModel vm
    property var result

    title: vm.Title
    width: 350
    height: content.fittedHeight

    DialogColumn {
        id: content
        padding: 20
        spacing: 20

        Label {
            objectName: "Message"
            Layout.fillWidth: true
            text: dialog.vm.Message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.semiColorText0
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10

            AppButton {
                objectName: "CancelButton"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "ConfirmButton"
                look: "danger"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Confirm") : "")
                onClicked: {
                    dialog.result = true
                    dialog.close()
                }
            }
        }
    }
}
