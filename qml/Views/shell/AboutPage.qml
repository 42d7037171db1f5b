import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The About page: name, version, the project's web page and the licence.
PageFrame {
    id: page

    required property AboutViewModel vm

    titleKey: "Lang.About.Title"

    Card {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 16

        Label {
            text: (Lang.revision >= 0 ? Lang.get("Lang.About.AppName") : "")
            font.pixelSize: Theme.fontSizeH5
            font.weight: Font.DemiBold
            color: Theme.semiColorText0
        }
        RowLayout {
            spacing: 8
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.About.Version") : "")
                opacity: 0.7
                color: Theme.semiColorText0
            }
            Label {
                text: "1.0.0"
                color: Theme.semiColorText0
            }
        }
        RowLayout {
            spacing: 8
            Label {
                text: "GitHub:"
                opacity: 0.7
                color: Theme.semiColorText0
            }
            // Draws nothing but its text.
            AbstractButton {
                objectName: "GitHubLinkButton"
                padding: 0
                hoverEnabled: true
                background: null
                contentItem: Label {
                    text: page.vm.GitHubRepoUrl
                    textFormat: Text.PlainText
                    font.underline: true
                    color: Theme.semiColorPrimary
                }
                onClicked: page.vm.OpenGitHubRepoCommand.Execute()

                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
        Label {
            Layout.fillWidth: true
            text: (Lang.revision >= 0 ? Lang.get("Lang.About.License") : "")
            wrapMode: Text.Wrap
            opacity: 0.7
            color: Theme.semiColorText0
        }
    }
}
