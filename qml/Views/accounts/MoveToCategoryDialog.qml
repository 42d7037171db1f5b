import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Picks the category to move accounts into. Save closes with the picked category (none when
// nothing is picked); Cancel and the window frame close without one.
FixedSizeDialog {
    id: dialog

    required property MoveToCategoryViewModel vm
    property var result

    title: (Lang.revision >= 0 ? Lang.get("Lang.Dialog.MoveToCategory") : "")
    width: 400
    height: 250

    DialogColumn {
        spacing: 16

        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Label") : "")
            color: Theme.semiColorText0
        }
        ComboBox {
            objectName: "CategoryComboBox"
            Layout.fillWidth: true
            model: dialog.vm.CategoryNames
            currentIndex: dialog.vm.SelectedCategoryIndex
            onActivated: index => dialog.vm.SelectedCategoryIndex = index
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 24
            spacing: 12

            AppButton {
                objectName: "CancelButton"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "SaveButton"
                look: "solid"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                onClicked: {
                    dialog.result = dialog.vm.Save()
                    dialog.close()
                }
            }
        }
    }
}
