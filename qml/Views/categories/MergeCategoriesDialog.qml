import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Chooses which of the ticked categories remains; the others merge into it. Merge closes with
// the chosen one's index; Cancel and the window frame close without a result.
FixedSizeDialog {
    id: dialog

    required property MergeCategoriesDialogViewModel vm
    property var result

    component Framed: Rectangle {
        default property alias content: frameBody.data
        Layout.fillWidth: true
        implicitHeight: frameBody.implicitHeight + 24
        radius: 4
        color: Theme.semiColorBackground1
        border.color: Theme.semiColorBorder

        ColumnLayout {
            id: frameBody
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4
        }
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergeTitle") : "")
    width: 500
    height: content.fittedHeight

    DialogColumn {
        id: content
        spacing: 20

        Label {
            Layout.fillWidth: true
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergePrompt") : "")
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.semiColorText0
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SelectedCategories") : "")
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            Framed {
                Repeater {
                    model: dialog.vm.Categories
                    delegate: Row {
                        required property CategoryItemViewModel modelData
                        topPadding: 4
                        bottomPadding: 4
                        spacing: 8

                        PathIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            opacity: 0.7
                            path: Glyphs.folder
                            color: Theme.semiColorText0
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, content.width - 120)
                            text: modelData.Name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.semiColorText0
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "(" + modelData.Count + ")"
                            color: Theme.hintText
                        }
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergeTarget") : "")
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            ComboBox {
                id: target
                objectName: "TargetCategoryCombo"
                Layout.fillWidth: true
                model: dialog.vm.Categories
                textRole: "Name"
                currentIndex: dialog.vm.TargetIndex
                onActivated: index => dialog.vm.TargetIndex = index
                delegate: ItemDelegate {
                    required property CategoryItemViewModel modelData
                    required property int index
                    width: target.width
                    highlighted: target.highlightedIndex === index
                    contentItem: Row {
                        spacing: 8
                        Label {
                            text: modelData.Name
                            textFormat: Text.PlainText
                            color: Theme.semiColorText0
                        }
                        Label {
                            text: "(" + modelData.Count + ")"
                            color: Theme.hintText
                        }
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergeHint") : "")
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.hintText
            }
        }
        Framed {
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.MergePreview") : "")
                font.weight: Font.DemiBold
                font.pixelSize: Theme.fontSizeSmall
                color: Theme.semiColorText0
            }
            Label {
                objectName: "PreviewText"
                Layout.fillWidth: true
                text: dialog.vm.PreviewText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSizeSmall
                opacity: 0.8
                color: Theme.semiColorText0
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 12
            spacing: 12

            AppButton {
                objectName: "CancelButton"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "MergeButton"
                look: "solid"
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Merge") : "")
                onClicked: {
                    const chosen = dialog.vm.Merge()
                    if (chosen === undefined)
                        return
                    dialog.result = chosen
                    dialog.close()
                }
            }
        }
    }
}
