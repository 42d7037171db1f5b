import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Asks for a new master password twice. `result` is true once the view model accepts the
// entries (the caller takes the password from it) and stays unset after Cancel, the frame's
// close button or Escape. The boxes keep their text after an error and are emptied whenever the
// dialog closes. No button is the default: Enter presses only the focused one.
FixedSizeDialog {
    id: dialog

    required property SetPasswordDialogViewModel vm
    property var result

    title: vm.Title
    width: 420
    height: 280

    function clearBoxes() {
        newPasswordBox.clear()
        confirmPasswordBox.clear()
    }

    // Empties the boxes first: the window's own notice that it closed may come a moment later.
    function finish(accepted) {
        clearBoxes()
        if (accepted)
            dialog.result = true
        dialog.close()
    }

    // The frame's close button.
    onVisibleChanged: {
        if (!visible)
            clearBoxes()
    }

    Connections {
        target: dialog.vm
        function onAccepted() {
            dialog.finish(true)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: dialog.vm.NewPasswordPrompt
            textFormat: Text.PlainText
            color: Theme.semiColorText0
        }
        PasswordField {
            id: newPasswordBox
            objectName: "NewPasswordBox"
            Layout.fillWidth: true
            focus: true
        }
        Label {
            Layout.fillWidth: true
            text: dialog.vm.ConfirmPasswordPrompt
            textFormat: Text.PlainText
            color: Theme.semiColorText0
        }
        PasswordField {
            id: confirmPasswordBox
            objectName: "ConfirmPasswordBox"
            Layout.fillWidth: true
        }
        Label {
            objectName: "ErrorMessage"
            Layout.fillWidth: true
            text: dialog.vm.ErrorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#FF0000"
        }
        Item {
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10

            AppButton {
                objectName: "CancelButton"
                look: "tertiary"
                text: dialog.vm.CancelText
                onClicked: dialog.finish(false)
            }
            AppButton {
                objectName: "ConfirmButton"
                look: "solid"
                text: dialog.vm.ConfirmText
                onClicked: dialog.vm.Confirm(newPasswordBox.text, confirmPasswordBox.text)
            }
        }
    }
}
