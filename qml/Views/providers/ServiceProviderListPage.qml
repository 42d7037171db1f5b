import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The service providers: search, adding one with an optional uploaded icon, sorting by name or
// by use, and one card per provider.
PageFrame {
    id: page

    required property ServiceProviderListViewModel vm

    titleKey: "Lang.ServiceProvider.Title"

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        SearchBox {
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SearchPlaceholder") : "")
            text: page.vm.SearchText
            onTextEdited: page.vm.SearchText = text
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Flow {
                Layout.fillWidth: true
                spacing: 12

                TextField {
                    objectName: "NewProviderBox"
                    width: 200
                    placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.NamePlaceholder") : "")
                    text: page.vm.NewProviderName
                    onTextEdited: page.vm.NewProviderName = text
                    onAccepted: page.vm.OnAddProviderClick()
                }
                IconComboBox {
                    objectName: "IconPicker"
                    width: 200
                    options: page.vm.AvailableIcons
                    selectedIndex: page.vm.SelectedIconIndex
                    selectedOption: page.vm.SelectedIcon
                    placeholder: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SelectIcon") : "")
                    onChosen: index => page.vm.OnServiceProviderIconSelectionChanged(index)
                }
                AppButton {
                    objectName: "AddProviderButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Add") : "")
                    onClicked: page.vm.OnAddProviderClick()
                }
            }
            Label {
                objectName: "NewProviderError"
                Layout.topMargin: 6
                visible: text.length > 0
                text: page.vm.NewProviderError
                textFormat: Text.PlainText
                color: Theme.semiColorDanger
                font.pixelSize: Theme.fontSizeSmall
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: sortBar.implicitHeight + 32
            radius: 8
            color: Theme.semiColorBackground1
            border.color: Theme.semiColorBorder

            Flow {
                id: sortBar
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Label {
                    height: 28
                    verticalAlignment: Text.AlignVCenter
                    opacity: 0.7
                    text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SortBy") : "")
                    color: Theme.semiColorText0
                }
                AppButton {
                    objectName: "SortByNameButton"
                    implicitHeight: 28
                    font.pixelSize: Theme.fontSizeSmall
                    text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SortByName") : "")
                    onClicked: page.vm.SortByNameCommand.Execute()
                }
                AppButton {
                    objectName: "SortByUsageButton"
                    implicitHeight: 28
                    font.pixelSize: Theme.fontSizeSmall
                    text: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SortByUsage") : "")
                    onClicked: page.vm.SortByUsageCommand.Execute()
                }
            }
        }

        ListView {
            objectName: "ProviderList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A few cards' room: in a short window the page scrolls instead.
            Layout.minimumHeight: 200
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: page.vm.Providers
            ScrollBar.vertical: ScrollBar {}

            delegate: ServiceProviderCard {
                listVm: page.vm
            }
        }
    }
}
