import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The drop-down of an account form's service providers: each entry shows its provider's 16×16
// icon, when it has one, then its name; the hint shows while nothing is chosen.
ComboBox {
    id: box

    required property AccountFormViewModel form

    model: form.ServiceProviderNames
    currentIndex: form.SelectedServiceProviderIndex
    onActivated: index => form.SelectedServiceProviderIndex = index
    displayText: currentIndex < 0
                 ? (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SelectHint") : "")
                 : currentText
    delegate: ItemDelegate {
        required property string modelData
        required property int index
        width: box.width
        highlighted: box.highlightedIndex === index
        contentItem: Row {
            spacing: 8
            Image {
                readonly property string icon: box.form.ServiceProviderIcons[index] || ""
                anchors.verticalCenter: parent.verticalCenter
                visible: icon.length > 0
                width: 16
                height: 16
                sourceSize: Qt.size(16, 16)
                source: icon
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: modelData
                textFormat: Text.PlainText
                color: Theme.semiColorText0
            }
        }
    }
}
