import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Shows what the chosen backup says about itself and asks for its password, the import mode and,
// when merging, what to do with accounts already stored. `result` is set only when a password was
// given; the password box is emptied when the window closes. No button is the default: Enter
// presses only the focused one, and Escape closes the window as its close box does.
AppWindow {
    id: dialog

    required property ImportBackupDialogViewModel vm
    property var result

    title: (Lang.revision >= 0 ? Lang.get("Lang.Backup.ImportTitle") : "")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 550
    minimumWidth: 500
    maximumWidth: 700
    height: Math.max(400, Math.min(800, content.implicitHeight + 48))
    minimumHeight: 400
    maximumHeight: 800

    // Closing by a button or by the window's frame alike.
    onClosing: passwordBox.clear()

    // One import mode: its sign, its radio button and, indented below, its description.
    component ModeChoice: ColumnLayout {
        id: choice
        property string key
        property string descriptionKey
        property string icon
        property color iconColor
        property bool merge
        spacing: 2
        RowLayout {
            spacing: 4
            PathIcon {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                color: choice.iconColor
                path: choice.icon
            }
            RadioButton {
                objectName: choice.key
                // The dot in the accent colour, the ring visible on either theme.
                palette.text: Theme.semiColorPrimary
                palette.mid: Theme.semiColorText3
                ButtonGroup.group: modes
                text: (Lang.revision >= 0 ? Lang.get(choice.key) : "")
                checked: dialog.vm.IsMergeMode === choice.merge
                onToggled: {
                    if (checked)
                        dialog.vm.IsMergeMode = choice.merge
                }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 28
            text: (Lang.revision >= 0 ? Lang.get(choice.descriptionKey) : "")
            font.pixelSize: 11
            wrapMode: Text.Wrap
            color: Theme.hintText
        }
    }

    component InfoLabel: Label {
        property string key
        text: (Lang.revision >= 0 ? Lang.get(key) : "")
        opacity: 0.7
        Layout.rightMargin: 16
        color: Theme.semiColorText0
    }
    component InfoValue: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.semiColorText0
    }

    ButtonGroup { id: modes }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: scroller.availableWidth - 48
            spacing: 16

            Label {
                Layout.fillWidth: true
                text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.ImportDescription") : "")
                wrapMode: Text.Wrap
                opacity: 0.8
                color: Theme.semiColorText0
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: info.implicitHeight + 32
                radius: 6
                color: Theme.semiColorBackground1
                border.width: 1
                border.color: Theme.semiColorBorder

                ColumnLayout {
                    id: info
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10

                    Label {
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.BackupInfo") : "")
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.semiColorText0
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        rowSpacing: 6
                        columnSpacing: 0

                        InfoLabel { key: "Lang.Backup.BackupTime" }
                        InfoValue { objectName: "BackupTimestamp"; text: dialog.vm.BackupTimestamp }
                        InfoLabel { key: "Lang.Backup.AccountCount" }
                        InfoValue { objectName: "AccountCount"; text: dialog.vm.AccountCount }
                        InfoLabel { key: "Lang.Backup.CategoryCount" }
                        InfoValue { objectName: "CategoryCount"; text: dialog.vm.CategoryCount }
                        InfoLabel { key: "Lang.Backup.AppVersion" }
                        InfoValue { objectName: "AppVersion"; text: dialog.vm.AppVersion }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                BackupFieldLabel { key: "Lang.Backup.BackupPassword" }
                BackupPasswordField {
                    id: passwordBox
                    objectName: "PasswordBox"
                    placeholderKey: "Lang.Backup.EnterPasswordWatermark"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                BackupFieldLabel { key: "Lang.Backup.ImportMode" }
                ModeChoice {
                    Layout.fillWidth: true
                    key: "Lang.Backup.MergeMode"
                    descriptionKey: "Lang.Backup.MergeModeDesc"
                    icon: Glyphs.merge
                    iconColor: Theme.semiColorSuccess
                    merge: true
                }
                ModeChoice {
                    Layout.fillWidth: true
                    key: "Lang.Backup.OverwriteMode"
                    descriptionKey: "Lang.Backup.OverwriteModeDesc"
                    icon: Glyphs.warning
                    iconColor: Theme.semiColorWarning
                    merge: false
                }
            }

            ColumnLayout {
                objectName: "ConflictSection"
                Layout.fillWidth: true
                spacing: 6
                visible: dialog.vm.IsMergeMode
                BackupFieldLabel { key: "Lang.Backup.ConflictStrategy" }
                ComboBox {
                    objectName: "ConflictStrategy"
                    Layout.fillWidth: true
                    model: (Lang.revision >= 0 ? [Lang.get("Lang.Backup.ConflictSkip"),
                                                  Lang.get("Lang.Backup.ConflictOverwrite"),
                                                  Lang.get("Lang.Backup.ConflictRename")] : [])
                    currentIndex: dialog.vm.ConflictStrategyIndex
                    onActivated: index => dialog.vm.ConflictStrategyIndex = index
                }
            }

            BackupNoticeBox {
                objectName: "OverwriteWarning"
                Layout.fillWidth: true
                visible: !dialog.vm.IsMergeMode
                accent: Theme.semiColorDanger
                fill: Theme.semiColorDangerBackground
                titleKey: "Lang.Backup.OverwriteWarningTitle"
                lineKeys: ["Lang.Backup.OverwriteWarning"]
            }

            Label {
                objectName: "ErrorMessage"
                Layout.fillWidth: true
                visible: dialog.vm.ErrorMessage !== ""
                text: dialog.vm.ErrorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.semiColorDanger
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10

                AppButton {
                    objectName: "CancelButton"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                    onClicked: dialog.close()
                }
                AppButton {
                    objectName: "ImportButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.Import") : "")
                    onClicked: {
                        const result = dialog.vm.OnImportClick(passwordBox.text)
                        if (result === undefined)
                            return
                        dialog.result = result
                        dialog.close()
                    }
                }
            }
        }
    }
}
