import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The facts of one category: name, description, number of accounts and position.
FixedSizeDialog {
    id: dialog

    required property CategoryDetailDialogViewModel vm
    property var result

    component Caption: Label {
        font.pixelSize: Theme.fontSizeSmall
        font.weight: Font.DemiBold
        opacity: 0.7
        color: Theme.semiColorText0
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Category.DetailTitle") : "")
    width: 450
    height: content.fittedHeight

    DialogColumn {
        id: content
        spacing: 20

        Label {
            Layout.fillWidth: true
            text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DetailPrompt") : "")
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.semiColorText0
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.NameLabel") : "")
            }
            Label {
                objectName: "CategoryNameText"
                Layout.fillWidth: true
                text: dialog.vm.CategoryName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DescriptionLabel") : "")
            }
            Label {
                objectName: "DescriptionText"
                Layout.fillWidth: true
                padding: 12
                text: dialog.vm.DescriptionText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                // Only the text is dimmed for "No description", not its frame.
                color: {
                    const c = Theme.semiColorText0
                    return dialog.vm.HasDescription ? c : Qt.rgba(c.r, c.g, c.b, c.a * 0.5)
                }
                background: Rectangle {
                    radius: 4
                    color: Theme.semiColorBackground1
                    border.color: Theme.semiColorBorder
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.AccountCountLabel") : "")
            }
            Label {
                objectName: "AccountCountText"
                text: dialog.vm.AccountCountText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Caption {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortOrderLabel") : "")
            }
            Label {
                objectName: "SortOrderText"
                text: dialog.vm.SortOrderText
                font.pixelSize: 14
                color: Theme.semiColorText0
            }
        }
        AppButton {
            objectName: "CloseButton"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 12
            text: (Lang.revision >= 0 ? Lang.get("Lang.Close") : "")
            onClicked: dialog.close()
        }
    }
}
