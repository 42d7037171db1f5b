import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The account list: one card per account with its current code.
PageFrame {
    id: page

    required property AccountListViewModel vm

    titleKey: "Lang.Nav.AllAccounts"

    ListView {
        anchors.fill: parent
        clip: true
        spacing: 12
        model: page.vm.Accounts

        delegate: Card {
            id: card

            required property AccountItemViewModel modelData

            width: ListView.view.width
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: card.modelData.Issuer.length > 0
                      ? card.modelData.Issuer + " · " + card.modelData.Name : card.modelData.Name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                color: Theme.semiColorText0
            }
            Label {
                text: card.modelData.Code
                textFormat: Text.PlainText
                font.pixelSize: 24
                font.letterSpacing: 2
                color: Theme.semiColorPrimary
            }
        }
    }
}
