import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Covers the application while it is locked and asks for the master password. Enter in the box
// unlocks like the button; typing removes an old error; the box is emptied once the password is
// accepted.
Rectangle {
    id: screen

    required property LockScreenViewModel vm

    color: Theme.semiColorBackground0

    function unlock() {
        screen.vm.UnlockAsync(passwordBox.text)
    }

    Connections {
        target: screen.vm
        function onPasswordAccepted() {
            passwordBox.clear()
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        PathIcon {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            path: Glyphs.padlock
            color: Theme.semiColorPrimary
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: (Lang.revision >= 0 ? Lang.get("Lang.Security.AppLocked") : "")
            font.pixelSize: Theme.fontSizeH3
            font.weight: Font.Bold
            color: Theme.semiColorText0
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: (Lang.revision >= 0 ? Lang.get("Lang.Security.EnterMasterPassword") : "")
            opacity: 0.7
            color: Theme.semiColorText0
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 300
            // A nested layout would otherwise take the width of the longest line above it.
            Layout.fillWidth: false
            spacing: 8

            PasswordField {
                id: passwordBox
                objectName: "PasswordBox"
                Layout.fillWidth: true
                readOnly: screen.vm.IsBusy
                focus: true
                placeholderText: (Lang.revision >= 0
                                  ? Lang.get("Lang.Security.PasswordDialogPrompt") : "")
                onTextEdited: screen.vm.OnPasswordEdited()
                onAccepted: screen.unlock()
            }
            Label {
                objectName: "ErrorMessage"
                Layout.fillWidth: true
                visible: screen.vm.ErrorMessage !== ""
                text: screen.vm.ErrorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.semiColorDanger
            }
        }
        AppButton {
            objectName: "UnlockButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 300
            look: "solid"
            enabled: !screen.vm.IsBusy
            text: (Lang.revision >= 0 ? Lang.get("Lang.Security.Unlock") : "")
            onClicked: screen.unlock()
        }
    }
}
