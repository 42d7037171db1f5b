import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Asks for the backup password, twice, and the export options. `result` is set only when the
// passwords pass; the password boxes are emptied when the window closes, however it closes.
// No button is the default: Enter presses only the focused one, and Escape closes the window as
// its close box does.
AppWindow {
    id: dialog

    required property ExportBackupDialogViewModel vm
    property var result

    title: (Lang.revision >= 0 ? Lang.get("Lang.Backup.ExportTitle") : "")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 550
    minimumWidth: 500
    maximumWidth: 700
    height: Math.max(400, Math.min(800, content.implicitHeight + 48))
    minimumHeight: 400
    maximumHeight: 800

    // Closing by a button or by the window's frame alike.
    onClosing: {
        passwordBox.clear()
        confirmPasswordBox.clear()
    }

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
                text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.ExportDescription") : "")
                wrapMode: Text.Wrap
                opacity: 0.8
                color: Theme.semiColorText0
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                BackupFieldLabel { key: "Lang.Backup.BackupPassword" }
                BackupPasswordField {
                    id: passwordBox
                    objectName: "PasswordBox"
                    placeholderKey: "Lang.Backup.PasswordWatermark"
                }
                Label {
                    Layout.fillWidth: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.PasswordHint") : "")
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                    color: Theme.hintText
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                BackupFieldLabel { key: "Lang.Backup.ConfirmPassword" }
                BackupPasswordField {
                    id: confirmPasswordBox
                    objectName: "ConfirmPasswordBox"
                    placeholderKey: "Lang.Backup.ConfirmPasswordWatermark"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                BackupFieldLabel { key: "Lang.Backup.ExportOptions" }
                CheckBox {
                    objectName: "IncludeSettings"
                    palette.text: Theme.semiColorPrimary
                    palette.mid: Theme.semiColorText3
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.IncludeSettings") : "")
                    checked: dialog.vm.IncludeSettings
                    onToggled: dialog.vm.IncludeSettings = checked
                }
                CheckBox {
                    objectName: "IncludeLogs"
                    palette.text: Theme.semiColorPrimary
                    palette.mid: Theme.semiColorText3
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.IncludeLogs") : "")
                    checked: dialog.vm.IncludeLogs
                    onToggled: dialog.vm.IncludeLogs = checked
                }
            }

            BackupNoticeBox {
                Layout.fillWidth: true
                accent: Theme.semiColorWarning
                fill: Theme.semiColorWarningBackground
                titleKey: "Lang.Backup.SecurityWarningTitle"
                lineKeys: ["Lang.Backup.SecurityWarning1", "Lang.Backup.SecurityWarning2",
                    "Lang.Backup.SecurityWarning3"]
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
                    objectName: "ExportButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Backup.Export") : "")
                    onClicked: {
                        const result = dialog.vm.OnExportClick(passwordBox.text,
                                                               confirmPasswordBox.text)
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
