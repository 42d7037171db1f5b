import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The app-info page. Nothing leads to it, but the window can show it.
PageFrame {
    id: page

    required property SettingsViewModel vm

    titleKey: "Lang.Settings.Title"

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.AppInfo") : "")
            font.pixelSize: Theme.fontSizeH5
            font.weight: Font.DemiBold
            color: Theme.semiColorText0
        }
        RowLayout {
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.BuildMode") : "")
                opacity: 0.7
                color: Theme.semiColorText0
            }
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.Enabled") : "")
                font.bold: true
                color: "#008000"
            }
        }
    }
}
