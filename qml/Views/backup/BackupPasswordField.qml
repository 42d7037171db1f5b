import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A masked password box of the backup dialogs, with its watermark (a dictionary key).
TextField {
    property string placeholderKey

    Layout.fillWidth: true
    echoMode: TextInput.Password
    passwordCharacter: "\u2022"
    placeholderText: (Lang.revision >= 0 ? Lang.get(placeholderKey) : "")
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    color: Theme.semiColorText0
    placeholderTextColor: Theme.placeholderText
    background: Rectangle {
        implicitHeight: 32
        radius: 6
        color: Theme.semiColorFill0
        border.width: parent.activeFocus ? 1 : 0
        border.color: Theme.semiColorPrimary
    }
}
