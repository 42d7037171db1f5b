import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The service providers with the number of accounts using each.
PageFrame {
    id: page

    required property ServiceProviderListViewModel vm

    titleKey: "Lang.ServiceProvider.Title"

    ListView {
        anchors.fill: parent
        clip: true
        spacing: 12
        model: page.vm.Providers

        delegate: Card {
            id: row

            required property var modelData

            width: ListView.view.width
            padding: 16
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.modelData.Name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                color: Theme.semiColorText0
            }
            Label {
                text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.UsageCount").replace("{0}", row.modelData.UsageCount) : "")
                font.pixelSize: 12
                opacity: 0.5
                color: Theme.semiColorText0
            }
        }
    }
}
