import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The operation log: the page's commands, the raw/translated switch and the count above a table
// of the shown entries that sorts by the stored values of a column, with the page size under it.
PageFrame {
    id: page

    required property OperationLogViewModel vm

    // Column widths: the selection and time columns are fixed, the operation and target columns
    // as wide as their texts (the target no wider than leaves the details their minimum), and the
    // details column takes the rest of the table but 2 pixels, else is as wide as its texts.
    readonly property var minimumWidths: [80, 170, 100, 100, 150]

    function columnWidth(column) {
        if (column < 2)
            return minimumWidths[column]
        const implicit = Math.max(minimumWidths[column], table.implicitColumnWidth(column))
        if (column === 2)
            return implicit
        // The table less the grid lines between the columns and the 2 pixels.
        const room = table.width - 4 * table.columnSpacing - 2
        const before = minimumWidths[0] + minimumWidths[1] + columnWidth(2)
        if (column === 3)
            return Math.max(minimumWidths[3], Math.min(implicit, room - before - minimumWidths[4]))
        const rest = room - before - columnWidth(3)
        return rest >= minimumWidths[4] ? rest : implicit
    }

    titleKey: "Lang.Logs.Title"

    // A button of the toolbar, enabled while its command can run.
    component CommandButton: AppButton {
        required property string textKey
        required property RelayCommand command

        text: (Lang.revision >= 0 ? Lang.get(textKey) : "")
        enabled: command.IsEnabled
        onClicked: command.Execute()
    }

    // A check box of the table, drawn like the other check boxes but without their weight: the
    // table makes one in every cell it shows and hands cells from column to column.
    component TableCheck: Rectangle {
        id: box

        property bool checked

        signal toggled(bool checked)

        implicitWidth: 28
        implicitHeight: 28
        color: tap.pressed ? Theme.semiColorBackground2 : Theme.semiColorBackground1
        border.width: 1
        border.color: Theme.semiColorFill2

        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "✓"
            font.pixelSize: 20
            color: Theme.semiColorText0
        }
        TapHandler {
            id: tap
            onTapped: box.toggled(!box.checked)
        }
    }

    // The grid lines: the gaps between the cells of a table, over a rectangle of the line
    // colour behind them.
    component GridLines: Rectangle {
        required property TableView view

        parent: view.contentItem
        z: -1
        width: view.contentWidth + 1
        height: view.contentHeight + 1
        color: Theme.semiColorBorder
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Rectangle {
            objectName: "LogToolbar"
            Layout.fillWidth: true
            implicitHeight: toolbar.implicitHeight + 32
            radius: 8
            color: Theme.semiColorBackground1
            border.color: Theme.semiColorBorder
            border.width: 1

            ColumnLayout {
                id: toolbar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                spacing: 8

                Flow {
                    Layout.fillWidth: true
                    spacing: 12

                    CommandButton {
                        objectName: "ExportButton"
                        textKey: "Lang.Logs.Export"
                        command: page.vm.ExportLogsCommand
                    }
                    CommandButton {
                        objectName: "DeleteSelectedButton"
                        textKey: "Lang.Logs.DeleteSelected"
                        command: page.vm.DeleteSelectedCommand
                    }
                    CommandButton {
                        objectName: "ClearAllButton"
                        textKey: "Lang.Logs.ClearAll"
                        command: page.vm.ClearAllLogsCommand
                    }
                    CommandButton {
                        objectName: "CancelSelectionButton"
                        textKey: "Lang.Logs.CancelSelection"
                        command: page.vm.CancelSelectionCommand
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    CheckBox {
                        id: rawBox
                        objectName: "ShowRawLogBox"
                        // Its text elides before the count has to leave the card.
                        Layout.fillWidth: true
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Logs.ShowRawFormat") : "")
                        checked: page.vm.ShowRawLog
                        onToggled: page.vm.ShowRawLog = checked
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: (Lang.revision >= 0 ? Lang.get("Lang.Logs.ShowRawFormatHint") : "")
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "LogCountLine"
                        Layout.alignment: Qt.AlignVCenter
                        opacity: 0.7
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Logs.TotalPrefix") + " " + page.vm.LogCount
                                                    + " " + Lang.get("Lang.Logs.TotalSuffix") : "")
                        color: Theme.semiColorText0
                    }
                }
            }
        }

        Label {
            objectName: "LogStatus"
            Layout.fillWidth: true
            visible: page.vm.LoadError.length > 0
            text: page.vm.LoadError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.statusTextColor(page.vm.StatusKind, Theme.semiColorText0)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Room for the headings, three rows and the page size: in a short window the page
            // scrolls instead.
            Layout.minimumHeight: header.implicitHeight + 3 * 40 + footerBar.implicitHeight + 2
            radius: 8
            color: Theme.semiColorBackground1
            border.color: Theme.semiColorBorder
            border.width: 1

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                HorizontalHeaderView {
                    id: header
                    objectName: "LogHeader"
                    Layout.fillWidth: true
                    syncView: table
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    GridLines { view: header }

                    delegate: Rectangle {
                        id: heading

                        required property int index
                        required property var display

                        implicitWidth: 80
                        implicitHeight: 40
                        color: Theme.semiColorBackground1

                        // The line under the titles.
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: Theme.semiColorBorder
                        }

                        TableCheck {
                            objectName: "SelectAllCheck"
                            anchors.centerIn: parent
                            visible: heading.index === 0
                            checked: page.vm.IsAllSelected
                            onToggled: checked => page.vm.IsAllSelected = checked
                        }
                        Label {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.margins: 8
                            visible: heading.index > 0
                            text: (Lang.revision >= 0 ? Lang.get(heading.display) : "")
                                  + (sorted.SortColumn === heading.index ? (sorted.IsDescending ? "  ▼" : "  ▲") : "")
                            elide: Text.ElideRight
                            font.bold: true
                            color: Theme.semiColorText0
                        }
                        TapHandler {
                            enabled: heading.index > 0
                            onTapped: sorted.SortBy(heading.index)
                        }
                    }
                }

                TableView {
                    id: table
                    objectName: "LogTable"

                    // The row under the pointer, or -1.
                    readonly property int hoveredRow: tableHover.cell.y

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    columnSpacing: 1
                    rowSpacing: 1
                    model: OperationLogSortModel {
                        id: sorted
                        sourceModel: page.vm.Logs
                    }
                    columnWidthProvider: column => page.columnWidth(column)
                    onWidthChanged: forceLayout()

                    ScrollBar.vertical: AppScrollBar {}
                    ScrollBar.horizontal: AppScrollBar {}

                    GridLines { view: table }

                    // One handler for every cell: the row under the pointer is highlighted, a
                    // target or details cell shows its whole text as a tool tip.
                    HoverHandler {
                        id: tableHover

                        // The cell under the pointer, or (-1, -1).
                        readonly property point cell: hovered
                            ? table.cellAtPosition(table.contentItem.mapFromItem(table, point.position), true)
                            : Qt.point(-1, -1)

                        onCellChanged: {
                            const item = cell.x >= 3 ? table.itemAtCell(cell) : null
                            if (item && item.display)
                                cellTip.showFor(item, item.display)
                            else
                                cellTip.close()
                        }
                    }

                    delegate: Rectangle {
                        id: cell

                        required property var model
                        required property int row
                        required property int column
                        required property var display

                        implicitWidth: column === 0 ? 80 : label.implicitWidth + 16
                        implicitHeight: 40
                        // A selected row is not highlighted; the row under the pointer is.
                        color: table.hoveredRow === row ? Theme.semiColorBackground2
                                                        : Theme.semiColorBackground1

                                                TableCheck {
                            objectName: "RowCheck"
                            anchors.centerIn: parent
                            visible: cell.column === 0
                            checked: cell.model.IsSelected === true
                            onToggled: checked => cell.model.IsSelected = checked
                        }
                        Label {
                            id: label
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.margins: 8
                            visible: cell.column > 0
                            text: cell.column > 0 ? (cell.display ?? "") : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            opacity: cell.column === 4 ? 0.8 : 1
                            color: Theme.semiColorText0
                        }
                    }
                }

                Item {
                    id: footerBar
                    objectName: "LogFooter"
                    Layout.fillWidth: true
                    implicitHeight: footer.implicitHeight + 32

                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        height: 1
                        color: Theme.semiColorBorder
                    }

                    RowLayout {
                        id: footer
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.rightMargin: 16
                        spacing: 12

                        Label {
                            Layout.alignment: Qt.AlignVCenter
                            text: (Lang.revision >= 0 ? Lang.get("Lang.Logs.PageSizeLabel") : "")
                            opacity: 0.7
                            color: Theme.semiColorText0
                        }
                        ComboBox {
                            id: pageSize
                            objectName: "PageSizeBox"
                            Layout.minimumWidth: 80
                            Layout.alignment: Qt.AlignVCenter
                            model: page.vm.PageSizeOptions
                            textRole: "DisplayText"
                            valueRole: "Value"
                            // Once the options are there, the one of the page size.
                            currentIndex: count > 0 ? indexOfValue(page.vm.PageSize) : -1
                            onActivated: page.vm.PageSize = currentValue
                        }
                    }
                }
            }
        }
    }

    // Targets and details show whole in a tool tip, as plain text.
    ToolTip {
        id: cellTip
        objectName: "CellTip"

        function showFor(item, text) {
            parent = item
            cellTip.text = text
            open()
        }

        delay: 500
        width: Math.min(implicitWidth, page.width * 0.6)
        contentItem: Label {
            text: cellTip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.semiColorText0
        }
    }
}
