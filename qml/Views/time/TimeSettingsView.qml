import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The time page: where the clock of the codes comes from, the NTP server with the user's own
// servers and a connection test, and what to know about both.
PageFrame {
    id: page

    required property TimeSettingsViewModel vm

    titleKey: "Lang.TimeSettings.Title"

    // A choice of the time source: a ring that fills with the primary colour when chosen.
    component SourceButton: RadioButton {
        id: source

        // Its text wraps where the card is narrower than it.
        Layout.fillWidth: true
        Layout.maximumWidth: Math.ceil(implicitWidth)
        spacing: 10
        indicator: Rectangle {
            x: source.leftPadding
            y: (source.height - height) / 2
            width: 18
            height: 18
            radius: 9
            color: "transparent"
            border.width: 2
            border.color: source.checked ? Theme.semiColorPrimary : Theme.semiColorText3

            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                visible: source.checked
                color: Theme.semiColorPrimary
            }
        }
        contentItem: Label {
            leftPadding: source.indicator.width + source.spacing
            text: source.text
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            color: Theme.semiColorText0
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 24

            Card {
                Layout.fillWidth: true

                Label {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.TimeSource") : "")
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
                Label {
                    Layout.fillWidth: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.TimeSourceDesc") : "")
                    wrapMode: Text.Wrap
                    opacity: 0.7
                    color: Theme.semiColorText0
                }
                SourceButton {
                    objectName: "UseSystemTimeButton"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.UseSystemTime") : "")
                    checked: page.vm.UseSystemTime
                    onToggled: page.vm.UseSystemTime = checked
                }
                SourceButton {
                    objectName: "UseNtpTimeButton"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.UseNtpTime") : "")
                    checked: page.vm.UseNtpTime
                    onToggled: page.vm.UseNtpTime = checked
                }
            }

            // Shown under the system clock too, greyed out with its test button: its texts take
            // the disabled colour, which still reads.
            Card {
                objectName: "ServerCard"
                Layout.fillWidth: true
                enabled: page.vm.UseNtpTime

                Label {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.NtpServer") : "")
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: enabled ? Theme.semiColorText0 : Theme.disabledText
                }
                Label {
                    Layout.fillWidth: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.NtpServerDesc") : "")
                    wrapMode: Text.Wrap
                    color: Theme.hintText
                }
                ComboBox {
                    id: serverBox
                    objectName: "ServerBox"
                    Layout.fillWidth: true
                    model: page.vm.NtpServers
                    textRole: "Name"
                    currentIndex: page.vm.SelectedNtpServerIndex
                    onActivated: index => page.vm.SelectedNtpServerIndex = index
                    popup.background: Rectangle {
                        radius: 6
                        color: Theme.semiColorBackground2
                        border.width: 1
                        border.color: Theme.semiColorBorder
                    }

                    delegate: ItemDelegate {
                        id: serverItem

                        required property int index
                        required property var model

                        width: serverBox.width
                        highlighted: serverBox.highlightedIndex === index
                        contentItem: Label {
                            text: serverItem.model.Name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.semiColorText0
                        }
                        background: Rectangle {
                            color: serverItem.highlighted ? Theme.semiColorFill1 : "transparent"
                        }
                    }
                }
                ColumnLayout {
                    objectName: "CustomServerPanel"
                    Layout.fillWidth: true
                    visible: page.vm.SelectedNtpServer !== null && page.vm.SelectedNtpServer.IsCustom
                    spacing: 8

                    Label {
                        text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.CustomServer") : "")
                        opacity: 0.7
                        color: Theme.semiColorText0
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        TextField {
                            objectName: "CustomServerField"
                            Layout.fillWidth: true
                            text: page.vm.CustomNtpServer
                            placeholderText: "例如: pool.ntp.org"
                            onTextEdited: page.vm.CustomNtpServer = text
                        }
                        AppButton {
                            objectName: "AddServerButton"
                            look: "solid"
                            text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.AddServer") : "")
                            onClicked: page.vm.AddCustomServerAsync()
                        }
                    }
                }
                AppButton {
                    objectName: "TestConnectionButton"
                    Layout.alignment: Qt.AlignLeft
                    enabled: !page.vm.IsTesting
                    text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.TestConnection") : "")
                    onClicked: page.vm.TestNtpConnectionAsync()
                }
                Rectangle {
                    Layout.fillWidth: true
                    visible: page.vm.TestResult.length > 0
                    implicitHeight: resultText.implicitHeight + 24
                    radius: 4
                    color: Theme.semiColorBackground0
                    border.width: 1
                    border.color: Theme.semiColorBorder

                    Label {
                        id: resultText
                        objectName: "TestResultText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 12
                        text: page.vm.TestResult
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: "monospace"
                        color: Theme.statusTextColor(page.vm.TestResultKind, Theme.semiColorText0)
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: notes.implicitHeight + 40
                radius: 8
                color: Theme.semiColorInfoBackground
                border.width: 1
                border.color: Theme.semiColorInfo

                ColumnLayout {
                    id: notes
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 20
                    spacing: 8

                    RowLayout {
                        spacing: 8

                        PathIcon {
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            path: Glyphs.infoRounded
                            color: Theme.semiColorInfo
                        }
                        Label {
                            text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.ImportantNote") : "")
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.semiColorInfo
                        }
                    }
                    Repeater {
                        model: ["Lang.TimeSettings.Note1", "Lang.TimeSettings.Note2", "Lang.TimeSettings.Note3"]

                        Label {
                            required property string modelData

                            Layout.fillWidth: true
                            text: (Lang.revision >= 0 ? Lang.get(modelData) : "")
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            color: Theme.semiColorText0
                        }
                    }
                }
            }
        }
    }
}
