import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The account page: the category filter, the search box with name suggestions and the page's
// buttons above the pinned cards, in a band of their own, and the other cards. Both lists make
// cards only for what is in view; one card menu serves every card.
Item {
    id: page

    required property AccountListViewModel vm
    required property AccountPageActions actions

    function text(key) {
        return Lang.revision >= 0 ? Lang.get(key) : ""
    }

    SelectButtonTextConverter {
        id: selectButtonText
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The top bar: filter and search on the left, the page's buttons on the right; what
        // does not fit beside them goes to the next line.
        Flow {
            id: topBar
            Layout.fillWidth: true
            Layout.bottomMargin: 32
            spacing: 12

            RowLayout {
                id: filterGroup
                spacing: 4

                ComboBox {
                    id: categoryBox
                    objectName: "CategoryFilter"
                    Layout.preferredWidth: 200
                    implicitHeight: 40
                    model: page.vm.CategoryNames
                    currentIndex: page.vm.SelectedCategoryIndex
                    displayText: currentIndex < 0 ? page.text("Lang.AllCategories") : currentText
                    onActivated: index => page.vm.SelectedCategoryIndex = index

                    delegate: ItemDelegate {
                        required property string modelData
                        required property int index
                        width: categoryBox.width
                        highlighted: categoryBox.highlightedIndex === index
                        contentItem: Label {
                            text: modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.semiColorText0
                        }
                    }
                    popup.height: Math.min(popup.contentItem.implicitHeight, 240)
                }

                AppButton {
                    id: clearFilter
                    objectName: "ClearFilterButton"
                    visible: page.vm.SelectedCategory !== null
                    look: "transparent"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    padding: 0
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: page.text("Lang.ClearFilter")
                    background: Rectangle {
                        radius: 4
                        color: clearFilter.fill
                    }
                    contentItem: Item {
                        PathIcon {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            path: Glyphs.cross
                            color: Theme.semiColorText2
                        }
                    }
                    onClicked: page.vm.ClearCategoryFilter()
                }
            }

            TextField {
                id: search
                objectName: "SearchBox"
                // Gives way to the buttons before they have to wrap, down to 200.
                width: Math.max(200, Math.min(260, topBar.width - filterGroup.width
                                              - actionGroup.width - 3 * topBar.spacing - 1))
                implicitHeight: 40
                placeholderText: page.text("Lang.SearchPlaceholder")
                text: page.vm.SearchQuery
                color: Theme.semiColorText0
                onTextEdited: page.vm.SearchQuery = text

                // Stored names that hold the typed text anywhere, in any case.
                readonly property var suggestions: {
                    const typed = text.toLowerCase()
                    if (typed.length === 0)
                        return []
                    return page.vm.AllAccountNames.filter(
                                name => name !== text && name.toLowerCase().indexOf(typed) >= 0)
                }

                Popup {
                    y: search.height + 2
                    width: search.width
                    padding: 4
                    visible: search.activeFocus && search.suggestions.length > 0
                    closePolicy: Popup.NoAutoClose
                    focus: false

                    contentItem: ListView {
                        implicitHeight: Math.min(contentHeight, 240)
                        clip: true
                        model: search.suggestions
                        delegate: ItemDelegate {
                            required property string modelData
                            width: ListView.view.width
                            contentItem: Label {
                                text: modelData
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.semiColorText0
                            }
                            // The box follows the query; this delegate may go with the change.
                            onClicked: page.vm.SearchQuery = modelData
                        }
                    }
                    background: Rectangle {
                        radius: 6
                        color: Theme.semiColorBackground2
                        border.color: Theme.semiColorBorder
                    }
                }
            }

            // Pushes the buttons to the right edge while they fit on the first line.
            Item {
                width: Math.max(0, topBar.width - filterGroup.width - search.width
                                - actionGroup.width - 3 * topBar.spacing - 1)
                height: 1
            }

            // The page's buttons, which wrap where even a line of their own is too narrow.
            WrappingRow {
                id: actionGroup

                width: Math.min(rowWidth, topBar.width)
                spacing: 12

                AppButton {
                    objectName: "AddButton"
                    visible: !page.vm.IsSelectionMode
                    look: "solid"
                    large: true
                    text: page.text("Lang.AddAccount")
                    onClicked: page.actions.OnAddClick()
                }
                AppButton {
                    objectName: "SelectAllButton"
                    visible: page.vm.IsSelectionMode
                    large: true
                    text: page.text("Lang.SelectAll")
                    onClicked: page.actions.OnSelectAllClick()
                }
                AppButton {
                    objectName: "DeleteSelectedButton"
                    visible: page.vm.IsSelectionMode
                    look: "danger"
                    large: true
                    text: page.text("Lang.DeleteSelected")
                    onClicked: page.actions.OnDeleteSelectedClick()
                }
                AppButton {
                    objectName: "SelectionToggle"
                    checkable: true
                    checked: page.vm.IsSelectionMode
                    look: checked ? "solid" : ""
                    large: true
                    text: Lang.revision >= 0 ? selectButtonText.Convert(page.vm.IsSelectionMode) : ""
                    onToggled: page.vm.IsSelectionMode = checked
                }
            }
        }

        // The pinned cards; the band goes away with the last of them.
        Rectangle {
            objectName: "PinnedBand"
            visible: page.vm.PinnedAccounts.Count > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            Layout.preferredHeight: Math.min(pinnedList.contentHeight + 9, 300)
            color: "transparent"

            ListView {
                id: pinnedList
                objectName: "PinnedList"
                anchors.fill: parent
                anchors.bottomMargin: 9
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: page.vm.PinnedAccounts
                ScrollBar.vertical: ScrollBar {}
                delegate: cardDelegate
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.semiColorBorder
            }
        }

        ListView {
            id: mainList
            objectName: "AccountList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: page.vm.UnpinnedAccounts
            ScrollBar.vertical: ScrollBar {}
            delegate: cardDelegate

            BusyIndicator {
                objectName: "LoadingIndicator"
                anchors.centerIn: parent
                running: page.vm.IsLoading
                visible: running
            }
        }
    }

    Component {
        id: cardDelegate

        AccountCard {
            width: ListView.view.width - 12
            list: page.vm
            actions: page.actions
            onMenuRequested: target => {
                cardMenu.card = target
                cardMenu.popup()
            }
        }
    }

    // The card menu: the single-account entries outside selection mode, the batch entries in it.
    Menu {
        id: cardMenu
        objectName: "CardMenu"

        property AccountItemViewModel card: null
        readonly property bool selecting: page.vm.IsSelectionMode

        GlyphMenuItem {
            text: page.text("Lang.Details")
            glyph: Glyphs.info
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnDetailsClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.Edit")
            glyph: Glyphs.pencil
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnEditClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.Pin")
            glyph: Glyphs.pin
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnPinClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.BatchPin")
            glyph: Glyphs.pin
            visible: cardMenu.selecting
            onTriggered: page.actions.OnBatchPinClick()
        }
        GlyphMenuItem {
            text: page.text("Lang.MoveToCategory")
            glyph: Glyphs.list
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnMoveToCategoryClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.BatchMoveToCategory")
            glyph: Glyphs.list
            visible: cardMenu.selecting
            onTriggered: page.actions.OnBatchMoveToCategoryClick()
        }
        GlyphMenuItem {
            text: page.text("Lang.MultiSelect")
            glyph: Glyphs.doubleCheck
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnToggleSelectionModeClick()
        }
        MenuSeparator {}
        GlyphMenuItem {
            text: page.text("Lang.ExportAccount")
            glyph: Glyphs.downloadToTray
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnExportAccountClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.ExportAccount")
            glyph: Glyphs.downloadToTray
            visible: cardMenu.selecting
            onTriggered: page.actions.OnBatchExportAccountClick()
        }
        MenuSeparator {}
        GlyphMenuItem {
            text: page.text("Lang.Delete")
            glyph: Glyphs.bin
            foreground: Theme.semiColorDanger
            visible: !cardMenu.selecting
            onTriggered: page.actions.OnDeleteClick(cardMenu.card)
        }
        GlyphMenuItem {
            text: page.text("Lang.DeleteSelected")
            glyph: Glyphs.bin
            foreground: Theme.semiColorDanger
            visible: cardMenu.selecting
            onTriggered: page.actions.OnDeleteSelectedClick()
        }
    }
}
