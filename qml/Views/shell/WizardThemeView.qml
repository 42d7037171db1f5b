import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Step 2: the colour theme, as two cards. Picking one restyles the window at once.
ColumnLayout {
    id: view

    required property ThemeSelectionViewModel step

    spacing: 24

    ColumnLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(800, cards.implicitWidth)
        spacing: 8

        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Step2Title") : "")
            font.pixelSize: Theme.fontSizeH4
            font.bold: true
            color: Theme.semiColorText0
        }
        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Step2Desc") : "")
            color: Theme.hintText
        }
    }

    Row {
        id: cards
        objectName: "ThemeCards"
        Layout.alignment: Qt.AlignHCenter
        spacing: 24

        Repeater {
            model: view.step.AvailableThemes

            // A choice the keyboard reaches too: Tab focuses it, Space picks it.
            AbstractButton {
                id: card

                required property var modelData
                readonly property bool selected: view.step.SelectedTheme === modelData.Id

                objectName: "ThemeCard" + modelData.Id
                width: 200
                height: 160
                padding: 24
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                scale: hovered ? 1.02 : 1
                onClicked: view.step.SelectedTheme = modelData.Id

                Behavior on scale {
                    NumberAnimation { duration: 200 }
                }

                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    radius: 12
                    color: Theme.semiColorBackground1
                    border.width: 1
                    border.color: card.selected || card.hovered ? Theme.semiColorPrimary
                                                                : Theme.semiColorBorder

                    Behavior on border.color {
                        ColorAnimation { duration: 200 }
                    }
                }

                FocusRing { control: card }

                contentItem: ColumnLayout {
                    spacing: 0

                    PathIcon {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillHeight: true
                        Layout.preferredWidth: 48
                        Layout.maximumHeight: 48
                        path: card.modelData.Icon
                        color: Theme.semiColorPrimary
                    }

                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 8
                            color: "transparent"
                            border.width: 1
                            border.color: Theme.semiColorPrimary

                            Rectangle {
                                anchors.centerIn: parent
                                width: 8
                                height: 8
                                radius: 4
                                visible: card.selected
                                color: Theme.semiColorPrimary
                            }
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: (Lang.revision >= 0 ? resource.Convert(card.modelData.NameKey) : "")
                            font.weight: Font.DemiBold
                            color: Theme.semiColorText0
                        }
                    }
                }
            }
        }
    }

    DynamicResourceConverter { id: resource }
}
