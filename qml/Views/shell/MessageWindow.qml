import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// A simple message with one button that closes it.
AppWindow {
    id: window

    required property string message
    required property string buttonText

    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 400
    height: 200

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 20

        Label {
            objectName: "Message"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: window.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Theme.semiColorText0
        }
        AppButton {
            objectName: "CloseButton"
            Layout.alignment: Qt.AlignRight
            text: window.buttonText
            onClicked: window.close()
        }
    }
}
