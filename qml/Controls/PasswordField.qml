import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// A box for a password: masked with "•" and marked sensitive, so that input methods neither
// learn, predict nor show what is typed. Its owner reads it once and empties it when done.
TextField {
    echoMode: TextInput.Password
    passwordCharacter: "\u2022"
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                      | Qt.ImhNoAutoUppercase
    selectByMouse: true
}
