import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The time page: where the clock of the codes comes from.
PageFrame {
    id: page

    required property TimeSettingsViewModel vm

    titleKey: "Lang.TimeSettings.Title"

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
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
            Label {
                text: (Lang.revision >= 0 ? Lang.get(page.vm.UseNtpTime ? "Lang.TimeSettings.UseNtpTime"
                                                                : "Lang.TimeSettings.UseSystemTime") : "")
                font.weight: Font.Medium
                color: Theme.semiColorPrimary
            }
            Label {
                visible: page.vm.UseNtpTime && page.vm.NtpServer.length > 0
                text: (Lang.revision >= 0 ? Lang.get("Lang.TimeSettings.NtpServer") : "") + ": "
                      + page.vm.NtpServer
                textFormat: Text.PlainText
                color: Theme.semiColorText1
            }
        }
    }
}
