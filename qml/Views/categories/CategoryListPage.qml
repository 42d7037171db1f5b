import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The categories with the number of their accounts.
PageFrame {
    id: page

    required property CategoryListViewModel vm

    titleKey: "Lang.Category.Title"

    ListView {
        anchors.fill: parent
        clip: true
        spacing: 12
        model: page.vm.Categories

        delegate: Card {
            id: row

            required property var modelData

            width: ListView.view.width
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: row.modelData.Name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                color: Theme.semiColorText0
            }
            Label {
                Layout.fillWidth: true
                text: row.modelData.Description.length > 0
                      ? row.modelData.Description
                      : (Lang.revision >= 0 ? Lang.get("Lang.Category.NoDescription") : "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                opacity: 0.6
                color: Theme.semiColorText0
            }
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.Category.AccountCountLabel") : "") + ": "
                      + row.modelData.AccountCount
                opacity: 0.6
                color: Theme.semiColorText0
            }
        }
    }
}
