import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Chooses the colour theme. `result` is the chosen theme after Save and stays unset otherwise.
// Nothing in the program opens it: the sidebar's theme button toggles the theme instead.
FixedSizeDialog {
    id: dialog

    required property ThemeSelectionViewModel vm
    property var result

    width: 400
    height: 220
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.semiColorBackground1
        border.width: 1
        border.color: Theme.semiColorBorder

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 0

            Label {
                Layout.bottomMargin: 16
                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.Theme") : "")
                font.pixelSize: Theme.fontSizeH4
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }

            ColumnLayout {
                Layout.fillHeight: true
                spacing: 12

                RadioButton {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Theme.Light") : "")
                    checked: dialog.vm.IsLight
                    onToggled: dialog.vm.IsLight = checked
                }
                RadioButton {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Theme.Dark") : "")
                    checked: dialog.vm.IsDark
                    onToggled: dialog.vm.IsDark = checked
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
                spacing: 12

                AppButton {
                    look: "tertiary"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                    onClicked: dialog.close()
                }
                AppButton {
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                    onClicked: {
                        dialog.result = dialog.vm.SelectedTheme
                        dialog.close()
                    }
                }
            }
        }
    }
}
