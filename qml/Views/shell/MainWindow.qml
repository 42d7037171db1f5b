import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The program's main window: a collapsible sidebar beside the current page, the setup wizard
// in their place while it runs, and the toast above everything.
AppWindow {
    id: root

    required property MainViewModel vm
    required property ToastController toast
    // Opens the language dialog (the C++ side of this window).
    required property QtObject host
    // The account page's buttons, card presses and card menu (also the dashboard's add button).
    required property AccountPageActions accountActions

    width: 1100
    height: 700
    // The smallest window the pages are laid out for.
    minimumWidth: 640
    minimumHeight: 480
    title: (Lang.revision >= 0 ? Lang.get("Lang.AppTitle") : "")

    // Ctrl+Q ends the program from any of its windows, a dialog's too.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    Item {
        id: mainGrid
        objectName: "MainGrid"
        anchors.fill: parent

        // The wizard is handed to its view once; the view goes when the wizard does.
        Loader {
            id: wizardOverlay
            objectName: "WizardOverlay"

            readonly property SetupWizardViewModel wizard: root.vm.SetupWizard

            function showWizard() {
                if (wizard)
                    setSource("SetupWizardView.qml", { "wizard": wizard })
                else
                    source = ""
            }

            anchors.fill: parent
            visible: root.vm.IsSetupWizardVisible
            onWizardChanged: showWizard()
            Component.onCompleted: showWizard()
        }

        Item {
            id: frame
            anchors.fill: parent
            visible: !root.vm.IsSetupWizardVisible

            Rectangle {
                id: pane
                objectName: "Sidebar"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: root.vm.IsSidebarExpanded ? 290 : 68
                color: Theme.semiColorBackground0

                Rectangle {
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: 1
                    color: Theme.semiColorBorder
                }

                ColumnLayout {
                    id: paneColumn
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 24
                    anchors.bottomMargin: 24
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 32
                        spacing: 0

                        AppButton {
                            id: menuButton
                            objectName: "MenuButton"
                            look: "transparent"
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            // Only beside the title: collapsed, the margin would widen the strip's
                            // column past its 44 and push the glyphs off the centre of the list.
                            Layout.rightMargin: root.vm.IsSidebarExpanded ? 8 : 0
                            padding: 0
                            background: Rectangle {
                                radius: 8
                                color: menuButton.fill
                            }
                            contentItem: Item {
                                PathIcon {
                                    anchors.centerIn: parent
                                    width: 20
                                    height: 20
                                    path: Glyphs.menu
                                    color: Theme.semiColorPrimary
                                }
                            }
                            onClicked: root.vm.ToggleSidebar()
                        }

                        Label {
                            objectName: "SidebarTitle"
                            visible: root.vm.IsSidebarExpanded
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            text: (Lang.revision >= 0 ? Lang.get("Lang.SidebarTitle") : "")
                            font.pixelSize: Theme.fontSizeH4
                            font.bold: true
                            color: Theme.semiColorPrimary
                            elide: Text.ElideRight
                        }

                        AppButton {
                            objectName: "ThemeButton"
                            visible: root.vm.IsSidebarExpanded
                            look: "transparent"
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            padding: 0
                            ToolTip.visible: hovered
                            ToolTip.delay: 500
                            ToolTip.text: "Toggle Theme"
                            contentItem: Item {
                                PathIcon {
                                    anchors.centerIn: parent
                                    width: 20
                                    height: 20
                                    path: root.vm.ThemeIcon
                                    color: Theme.themeButtonGlyph
                                }
                            }
                            onClicked: root.vm.ToggleTheme()
                        }
                    }

                    ListView {
                        id: navigation
                        objectName: "NavigationList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        spacing: 8
                        model: root.vm.NavigationItems
                        boundsBehavior: Flickable.StopAtBounds

                        // In the pane's right margin, between the items and the divider.
                        ScrollBar.vertical: AppScrollBar {
                            parent: pane
                            x: paneColumn.x + paneColumn.width
                            y: paneColumn.y + navigation.y
                            height: navigation.height
                        }

                        delegate: ItemDelegate {
                            id: navItem

                            required property NavigationItem modelData
                            required property int index
                            readonly property bool selected: root.vm.SelectedNavigationItem === modelData

                            width: ListView.view.width
                            padding: 12
                            hoverEnabled: true
                            focusPolicy: Qt.TabFocus
                            onClicked: root.vm.SelectedNavigationItem = modelData
                            // Tabbing to an item scrolled out of a short sidebar brings it into view.
                            onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)

                            FocusRing {
                                control: navItem
                                anchors.margins: 0
                            }

                            background: Rectangle {
                                radius: 12
                                color: navItem.selected ? Theme.semiColorPrimaryLightDefault
                                     : navItem.hovered ? Theme.semiColorFill0 : "transparent"
                            }
                            contentItem: Row {
                                spacing: 16

                                PathIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 20
                                    height: 20
                                    path: navItem.modelData.Icon
                                    color: navItem.selected ? Theme.semiColorPrimary : Theme.semiColorText2
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: root.vm.IsSidebarExpanded
                                    text: navItem.modelData.Name
                                    font.bold: true
                                    color: navItem.selected ? Theme.semiColorPrimary : Theme.semiColorText0
                                }
                            }
                        }
                    }

                    AppButton {
                        id: languageButton
                        objectName: "LanguageButton"
                        look: "transparent"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        implicitHeight: 44
                        padding: 12
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: "Switch Language"
                        background: Rectangle {
                            radius: 8
                            color: languageButton.fill
                        }
                        contentItem: Row {
                            spacing: 16
                            PathIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                path: Glyphs.globe
                                color: Theme.semiColorText2
                            }
                            Label {
                                objectName: "LanguageLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: root.vm.IsSidebarExpanded
                                text: (Lang.revision >= 0 ? Lang.get("Lang.Settings.Language") : "")
                                font.weight: Font.Medium
                                color: Theme.semiColorText0
                            }
                        }
                        onClicked: root.host.OnLanguageClick()
                    }
                }
            }

            // The current page: its view, with the page as its view model.
            Item {
                id: content
                objectName: "PageHost"
                anchors.left: pane.right
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.margins: 32

                PageLoader {
                    id: pageLoader
                    objectName: "PageLoader"
                    shown: {
                        const page = root.vm.CurrentPage
                        // The account page's buttons and menus are the window's account actions.
                        const properties = page === root.vm.AccountListVM
                                ? { "vm": page, "actions": root.accountActions } : { "vm": page }
                        return { "view": root.vm.PageView(page), "properties": properties }
                    }
                }

                // The dashboard's add button opens the window's add dialog.
                Connections {
                    target: pageLoader.item
                    ignoreUnknownSignals: true

                    function onAddAccountClicked() {
                        root.accountActions.OnAddClick()
                    }
                }
            }
        }

        Toast {
            objectName: "MessageBorder"
            z: 9999
            controller: root.toast
        }
    }
}
