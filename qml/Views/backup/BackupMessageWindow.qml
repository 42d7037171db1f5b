import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The backup page's outcome: its message, scrolled when long, and a button that closes the window.
AppWindow {
    id: window

    required property BackupMessageViewModel vm

    title: vm.Title
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 450
    minimumWidth: 350
    maximumWidth: 600
    height: Math.max(150, Math.min(600, content.implicitHeight + 40))
    minimumHeight: 150
    maximumHeight: 600

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: content
            x: 20
            y: 20
            width: scroller.availableWidth - 40
            spacing: 16

            Label {
                objectName: "Message"
                Layout.fillWidth: true
                text: window.vm.Message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.semiColorText0
            }
            AppButton {
                objectName: "CloseButton"
                Layout.alignment: Qt.AlignRight
                text: window.vm.ButtonText
                onClicked: window.close()
            }
        }
    }
}
