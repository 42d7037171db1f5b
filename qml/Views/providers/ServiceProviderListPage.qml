import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The service providers: search, adding one with an optional uploaded icon, sorting by name or
// by use, and one card per provider.
PageFrame {
    id: page

    required property ServiceProviderListViewModel vm

    readonly property string magnifierGlyph: "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 16 9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z"

    titleKey: "Lang.ServiceProvider.Title"

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        TextField {
            objectName: "SearchBox"
            Layout.preferredWidth: 300
            leftPadding: 32
            placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.ServiceProvider.SearchPlaceholder") : "")
            text: page.vm.SearchText
            onTextEdited: page.vm.SearchText = text

            PathIcon {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                path: page.magnifierGlyph
                color: Theme.semiColorText2
            }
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
