import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Step 1: the UI language. Picking one switches the whole UI at once.
ColumnLayout {
    id: view

    required property LanguageSelectionViewModel step

    spacing: 24

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 800
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Step1Title") : "")
            font.pixelSize: Theme.fontSizeH4
            font.bold: true
            color: Theme.semiColorText0
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Step1Desc") : "")
            color: Theme.hintText
        }
    }

    LanguageComboBox {
        objectName: "LanguageList"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 400
        implicitHeight: 40
        font.pixelSize: 16
        selection: view.step
    }
}
