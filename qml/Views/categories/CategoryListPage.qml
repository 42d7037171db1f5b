import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The category page: search, adding, multi-select and merging, sorting, and one card per
// category. A card is dragged by its handle onto another card to swap the two; the drag is
// worked out by the view model's drag controller, which this page feeds with pointer
// positions and the rectangles of the cards, in the page's coordinates.
PageFrame {
    id: page

    required property CategoryListViewModel vm
    readonly property CategoryDragController drag: vm.DragDrop

    titleKey: "Lang.Category.Title"

    // The list's rectangle, the cards it has made with theirs, and its scroll offset, in the
    // coordinates of the overlay that holds the floating card.
    function listRect() {
        const p = list.mapToItem(overlay, 0, 0)
        return Qt.rect(p.x, p.y, list.width, list.height)
    }
    function cards() {
        const result = []
        const children = list.contentItem.children
        for (let i = 0; i < children.length; ++i) {
            const card = children[i]
            if (card.objectName !== "CategoryCard" || !card.visible)
                continue
            const p = card.mapToItem(overlay, 0, 0)
            result.push({ "item": card.item, "rect": Qt.rect(p.x, p.y, card.width, card.height) })
        }
        return result
    }
    function scrollOffset() {
        return list.contentY - list.originY
    }
    function maxScrollOffset() {
        return Math.max(0, list.contentHeight - list.height)
    }

    MultiSelectButtonTextConverter {
        id: multiSelectText
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 24

        SearchBox {
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.Category.SearchPlaceholder") : "")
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
                    id: newName
                    objectName: "NewCategoryBox"
                    width: Math.min(300, parent.width)
                    placeholderText: (Lang.revision >= 0 ? Lang.get("Lang.Category.Placeholder") : "")
                    text: page.vm.NewCategoryName
                    onTextEdited: page.vm.NewCategoryName = text
                    onAccepted: page.vm.OnAddCategoryClick()
                }
                AppButton {
                    objectName: "AddCategoryButton"
                    look: "solid"
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Add") : "")
                    onClicked: page.vm.OnAddCategoryClick()
                }
                AppButton {
                    objectName: "MultiSelectButton"
                    text: Lang.revision >= 0 ? multiSelectText.Convert(page.vm.IsMultiSelectMode) : ""
                    onClicked: page.vm.ToggleMultiSelectModeCommand.Execute()
                }
                AppButton {
                    objectName: "MergeButton"
                    look: "solid"
                    visible: page.vm.IsMultiSelectMode
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Category.Merge") : "")
                    onClicked: page.vm.OnMergeCategoriesClick()
                }
            }
            Label {
                objectName: "NewCategoryError"
                Layout.topMargin: 6
                visible: text.length > 0
                text: page.vm.NewCategoryError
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
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortBy") : "")
                    color: Theme.semiColorText0
                }
                AppButton {
                    objectName: "SortByCountButton"
                    implicitHeight: 28
                    font.pixelSize: Theme.fontSizeSmall
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortByCount") : "")
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortByCountHint") : "")
                    onClicked: page.vm.SortByAccountCountCommand.Execute()
                }
                AppButton {
                    objectName: "SortByNameButton"
                    implicitHeight: 28
                    font.pixelSize: Theme.fontSizeSmall
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortByName") : "")
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: (Lang.revision >= 0 ? Lang.get("Lang.Category.SortByNameHint") : "")
                    onClicked: page.vm.SortByNameCommand.Execute()
                }
                Label {
                    width: Math.min(implicitWidth, sortBar.width)
                    height: Math.max(28, implicitHeight)
                    leftPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSizeSmall
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Category.DragHint") : "")
                    color: Theme.hintText
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A few cards' room: in a short window the page scrolls instead.
            Layout.minimumHeight: 200

            ListView {
                id: list
                objectName: "CategoryList"
                anchors.fill: parent
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: page.vm.Categories
                ScrollBar.vertical: ScrollBar {}

                delegate: CategoryCard {
                    listVm: page.vm
                }
            }

            // Takes the presses on the cards' drag handles and lets every other one through,
            // so the grab outlives a card the list drops while it scrolls.
            MouseArea {
                id: dragArea
                objectName: "DragArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                preventStealing: true

                function pagePoint(mouse) {
                    return mapToItem(overlay, mouse.x, mouse.y)
                }

                onPressed: mouse => {
                    const card = list.itemAt(mouse.x + list.contentX, mouse.y + list.contentY)
                    const handle = card && card.objectName === "CategoryCard" ? card.handle : null
                    if (!handle || !handle.contains(mapToItem(handle, mouse.x, mouse.y))) {
                        mouse.accepted = false
                        return
                    }
                    forceActiveFocus()
                    const p = card.mapToItem(overlay, 0, 0)
                    page.drag.Press(card.item, pagePoint(mouse),
                                    Qt.rect(p.x, p.y, card.width, card.height), page.listRect())
                }
                onPositionChanged: mouse => page.drag.Move(pagePoint(mouse),
                                                           (mouse.buttons & Qt.LeftButton) !== 0,
                                                           page.cards(), page.scrollOffset(),
                                                           page.maxScrollOffset())
                onReleased: mouse => page.drag.Release(pagePoint(mouse), page.cards())
                onCanceled: page.drag.Cancel()
                Keys.onEscapePressed: page.drag.Cancel()
            }

            Timer {
                interval: page.drag.AutoScrollInterval
                repeat: true
                triggeredOnStart: true
                running: page.drag.AutoScrollStep !== 0
                onTriggered: {
                    list.contentY = list.originY + page.drag.ScrollStep(page.scrollOffset(),
                                                                         page.maxScrollOffset())
                    list.forceLayout()
                    page.drag.UpdateTarget(page.cards())
                }
            }
        }
    }

    // The space the drag is worked out in, above the list: it holds the floating card.
    Item {
        id: overlay
        anchors.fill: parent
        z: 1000

        // The floating copy of the dragged card.
        Item {
            objectName: "DragPreview"
            visible: page.drag.IsDragging
            x: page.drag.PreviewPosition.x
            y: page.drag.PreviewPosition.y
            width: page.drag.PreviewSize.width
            height: page.drag.PreviewSize.height

            // A soft shadow 8 pixels below.
            Repeater {
                model: 4
                Rectangle {
                    required property int index
                    x: -index * 3
                    y: 8 - index * 2
                    width: parent.width + index * 6
                    height: parent.height + index * 4
                    radius: 6 + index * 3
                    color: Qt.rgba(0, 0, 0, 0.05)
                }
            }
            Rectangle {
                anchors.fill: parent
                scale: 1.05
                opacity: 0.95
                radius: 6
                color: Theme.semiColorBackground1
                border.color: Theme.semiColorBorder

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "☰"
                        font.pixelSize: 20
                        opacity: 0.5
                        color: Theme.semiColorText0
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.drag.Source ? page.drag.Source.Name : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.semiColorText0
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.drag.Source ? "(" + page.drag.Source.Count + ")" : ""
                        font.pixelSize: 16
                        opacity: 0.7
                        color: Theme.semiColorText0
                    }
                }
            }
        }
    }

    // While changes are saved the page takes no input; the indicator shows when that lasts.
    MouseArea {
        objectName: "BusyBlocker"
        anchors.fill: parent
        z: 2000
        visible: page.vm.IsBusy
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
        onVisibleChanged: busy.running = false

        BusyIndicator {
            id: busy
            anchors.centerIn: parent
            running: false

            Timer {
                interval: 300
                running: page.vm.IsBusy
                onTriggered: busy.running = true
            }
        }
    }
}
