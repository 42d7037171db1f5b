import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Chooses the UI language. `result` is the chosen code after Save and stays unset otherwise.
// The window has no frame; its owner clips it to its rounded corners.
// A drop-down list cannot leave its window, and eight languages do not fit in 250: while the
// list is open the window grows downwards to hold all of it between the drop-down and the
// buttons, and shrinks back when it closes.
FixedSizeDialog {
    id: dialog

    required property LanguageSelectionViewModel vm
    property var result

    // The height the heading and the buttons leave free in the closed window; the drop-down
    // sits in the middle of it.
    readonly property real freeHeight: 250 - 2 * content.anchors.margins - heading.implicitHeight
                                       - heading.Layout.bottomMargin - languageList.implicitHeight
                                       - buttons.implicitHeight - buttons.Layout.topMargin
    readonly property real listHeight: languageList.popup.visible
                                       ? languageList.popup.contentItem.implicitHeight : 0
    // How much taller the open list needs the window, hanging below the drop-down.
    readonly property real listRoom: Math.max(0, listHeight - freeHeight / 2)

    // Widens the size limits before the size changes and narrows them after, so that neither
    // clamps the other.
    function fitHeight() {
        const wanted = 250 + listRoom
        minimumHeight = Math.min(minimumHeight, wanted)
        maximumHeight = Math.max(maximumHeight, wanted)
        height = wanted
        minimumHeight = wanted
        maximumHeight = wanted
    }

    flags: Qt.Dialog | Qt.FramelessWindowHint
    width: 400
    height: 250
    minimumHeight: 250
    maximumHeight: 250
    color: "transparent"
    onListRoomChanged: fitHeight()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.semiColorBackground1
        border.width: 1
        border.color: Theme.semiColorBorder

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 0

            Label {
                id: heading
                Layout.bottomMargin: 16
                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.Language") : "")
                font.pixelSize: Theme.fontSizeH4
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }

            Item {
                Layout.fillHeight: true
                Layout.preferredHeight: dialog.freeHeight / 2
            }

            LanguageComboBox {
                id: languageList
                objectName: "LanguageList"
                Layout.fillWidth: true
                selection: dialog.vm
            }

            // Below the drop-down: as much free height as above it, or the open list's.
            Item {
                Layout.preferredHeight: Math.max(dialog.freeHeight / 2, dialog.listHeight)
            }

            RowLayout {
                id: buttons
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 24
                spacing: 12

                AppButton {
                    objectName: "CancelButton"
                    look: "tertiary"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                    onClicked: dialog.close()
                }
                AppButton {
                    objectName: "SaveButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Save") : "")
                    onClicked: {
                        dialog.result = dialog.vm.SelectedLanguage
                        dialog.close()
                    }
                }
            }
        }
    }
}
