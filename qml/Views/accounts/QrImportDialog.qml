import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Imports a batch of accounts from pictures of QR codes: pick pictures, review every decoded
// entry, tick what to import and into which category. Import closes with the ticked accounts;
// Cancel and the window frame close without a result.
AppWindow {
    id: dialog

    required property QrImportViewModel vm
    property var result

    function text(key) { return Lang.revision >= 0 ? Lang.get(key) : "" }

    title: text("Lang.QrImport.Title")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 980
    height: 640

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Flow {
            Layout.fillWidth: true
            spacing: 12
            AppButton {
                objectName: "SelectImagesButton"
                large: true
                enabled: !dialog.vm.IsBusy
                text: dialog.text("Lang.QrImport.SelectImages")
                onClicked: dialog.vm.SelectImages()
            }
            AppButton {
                objectName: "ClearButton"
                large: true
                enabled: !dialog.vm.IsBusy
                text: dialog.text("Lang.QrImport.Clear")
                onClicked: dialog.vm.Clear()
            }
            Label {
                objectName: "Summary"
                height: 40
                verticalAlignment: Text.AlignVCenter
                opacity: 0.7
                color: Theme.semiColorText0
                text: dialog.vm.SummaryText
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            Label {
                height: 40
                verticalAlignment: Text.AlignVCenter
                color: Theme.semiColorText0
                text: dialog.text("Lang.Category.Label")
            }
            ComboBox {
                objectName: "CategoryBox"
                width: 220
                enabled: !dialog.vm.IsBusy
                model: dialog.vm.CategoryNames
                currentIndex: dialog.vm.SelectedCategoryIndex
                onActivated: index => dialog.vm.SelectedCategoryIndex = index
            }
            Label {
                objectName: "Status"
                height: 40
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                opacity: 0.7
                color: Theme.semiColorText0
                text: dialog.vm.StatusText
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 4
            indeterminate: true
            visible: dialog.vm.IsBusy
        }
        QrImportGrid {
            objectName: "QrGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            detailed: true
            rows: dialog.vm.Items
            selectHeader: CheckBox {
                objectName: "SelectAllBox"
                tristate: true
                enabled: dialog.vm.CanSelectAll
                checkState: dialog.vm.SelectAllState === true ? Qt.Checked
                          : dialog.vm.SelectAllState === false ? Qt.Unchecked : Qt.PartiallyChecked
                // A press ticks all unless all are ticked; the box never asks for the third state.
                nextCheckState: function() {
                    dialog.vm.ToggleSelectAll()
                    return checkState
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 10
            AppButton {
                objectName: "CancelButton"
                enabled: !dialog.vm.IsBusy
                text: dialog.text("Lang.Cancel")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "ImportButton"
                look: "solid"
                enabled: dialog.vm.CanImport
                text: dialog.text("Lang.QrImport.Import")
                onClicked: {
                    dialog.result = dialog.vm.Import()
                    dialog.close()
                }
            }
        }
    }
}
