import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Asks for the master password; the caller's check runs before the dialog closes. `result` is
// true once a password is accepted (the caller takes it from the view model) and stays unset after
// Cancel, the frame's close button or Escape. The box is emptied whenever the dialog closes. No
// button is the default: Enter presses only the focused one.
FixedSizeDialog {
    id: dialog

    required property PasswordDialogViewModel vm
    property var result

    title: vm.Title
    width: 380
    height: 220

    // Empties the box first: the window's own notice that it closed may come a moment later.
    function finish(accepted) {
        passwordBox.clear()
        if (accepted)
            dialog.result = true
        dialog.close()
    }

    // The frame's close button.
    onVisibleChanged: {
        if (!visible)
            passwordBox.clear()
    }

    Connections {
        target: dialog.vm
        function onAccepted() {
            dialog.finish(true)
        }
        function onRejected() {
            passwordBox.clear()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: dialog.vm.Prompt
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semiColorText0
        }
        PasswordField {
            id: passwordBox
            objectName: "PasswordBox"
            Layout.fillWidth: true
            readOnly: dialog.vm.IsBusy
            focus: true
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
                visible: dialog.vm.AllowCancel
                text: dialog.vm.CancelText
                onClicked: dialog.finish(false)
            }
            AppButton {
                objectName: "ConfirmButton"
                look: "solid"
                enabled: !dialog.vm.IsBusy
                text: dialog.vm.ConfirmText
                onClicked: dialog.vm.Confirm(passwordBox.text)
            }
        }
    }
}
