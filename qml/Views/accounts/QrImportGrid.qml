import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The rows of a QR picture import under column headings: a tick box, then issuer, account name
// and status, and with `detailed` also the source file, type, digits, period and the QR text.
// Decoded texts come from outside and are shown as plain text.
ListView {
    id: grid

    required property QrImportItemListModel rows
    property bool detailed: false
    // The heading of the tick column; a select-all box, or nothing.
    property Component selectHeader: null

    function text(key) { return Lang.revision >= 0 ? Lang.get(key) : "" }

    readonly property int tickWidth: detailed ? 80 : 60
    readonly property var columns: detailed
        ? [{key: "Lang.QrImport.Column.SourceFile", role: "SourceFile", width: 180},
           {key: "Lang.QrImport.Column.Issuer", role: "Issuer", width: 140},
           {key: "Lang.QrImport.Column.AccountName", role: "Name", width: 200},
           {key: "Lang.QrImport.Column.Type", role: "Type", width: 80},
           {key: "Lang.QrImport.Column.Digits", role: "Digits", width: 70},
           {key: "Lang.QrImport.Column.Period", role: "Period", width: 80},
           {key: "Lang.QrImport.Column.Status", role: "Status", width: 120},
           {key: "Lang.QrImport.Column.RawText", role: "RawText", width: 220}]
        : [{key: "Lang.QrImport.Column.Issuer", role: "Issuer", width: (width - tickWidth - 140) / 2},
           {key: "Lang.QrImport.Column.AccountName", role: "Name", width: (width - tickWidth - 140) / 2},
           {key: "Lang.QrImport.Column.Status", role: "Status", width: 140}]

    clip: true
    model: rows
    contentWidth: tickWidth + columns.reduce((sum, c) => sum + c.width, 0)
    flickableDirection: Flickable.AutoFlickIfNeeded
    boundsBehavior: Flickable.StopAtBounds
    headerPositioning: ListView.OverlayHeader
    ScrollBar.vertical: ScrollBar {}
    ScrollBar.horizontal: ScrollBar {}

    header: Rectangle {
        z: 2
        width: Math.max(grid.width, grid.contentWidth)
        height: 36
        color: Theme.semiColorBackground1
        Row {
            height: parent.height
            Item {
                width: grid.tickWidth
                height: parent.height
                Loader {
                    anchors.centerIn: parent
                    sourceComponent: grid.selectHeader
                }
            }
            Repeater {
                model: grid.columns
                delegate: Label {
                    required property var modelData
                    width: modelData.width
                    height: parent.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText2
                    text: grid.text(modelData.key)
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.semiColorBorder
        }
    }

    delegate: Rectangle {
        id: row
        // Null for a moment when the pictures are cleared: the entries are deleted before the
        // list lets their rows go, so bindings read them through "?.".
        required property QrImportItemViewModel item
        required property int index
        objectName: "QrRow" + index
        width: Math.max(grid.width, grid.contentWidth)
        height: 40
        color: hover.hovered ? Theme.semiColorBackground2 : "transparent"

        HoverHandler { id: hover }

        Row {
            height: parent.height
            Item {
                width: grid.tickWidth
                height: parent.height
                CheckBox {
                    objectName: "RowTick"
                    anchors.centerIn: parent
                    enabled: row.item?.CanSelect ?? false
                    checked: row.item?.IsSelected ?? false
                    onToggled: row.item.IsSelected = checked
                }
            }
            Repeater {
                model: grid.columns
                delegate: Label {
                    id: cell
                    required property var modelData
                    width: modelData.width
                    height: parent.height
                    leftPadding: 8
                    rightPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    color: Theme.semiColorText0
                    text: row.item?.[modelData.role] ?? ""

                    readonly property string tip: modelData.role === "Status" ? row.item?.StatusDetails ?? ""
                        : (modelData.role === "Type" || modelData.role === "Digits"
                           || modelData.role === "Period") ? "" : text
                    HoverHandler { id: cellHover }
                    ToolTip {
                        visible: cellHover.hovered && cell.tip.length > 0
                        delay: 500
                        contentItem: Text {
                            text: cell.tip
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.semiColorText0
                        }
                    }
                }
            }
        }
    }
}
