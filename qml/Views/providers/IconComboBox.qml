import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// An icon picker: each entry's picture, when it has one, beside its name. The selection is the
// view model's; the user's choice goes to it through `chosen`, and the box shows whatever the
// view model selects then (the upload entry gives way to the uploaded icon or the entry before).
ComboBox {
    id: box

    // A list model whose role "item" is an IconOption.
    required property var options
    required property int selectedIndex
    required property IconOption selectedOption
    property int iconSize: 18
    // Shown while nothing is selected.
    property string placeholder: ""

    signal chosen(int index)

    model: options
    textRole: "item"
    currentIndex: selectedIndex
    onActivated: index => {
        chosen(index)
        currentIndex = Qt.binding(() => box.selectedIndex)
    }

    component OptionRow: Row {
        id: row

        required property IconOption option
        property color textColor: Theme.semiColorText0

        spacing: 8

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: box.iconSize
            height: box.iconSize
            visible: row.option !== null && row.option.HasIcon
            source: row.option !== null ? row.option.IconImage : ""
            smooth: true
            mipmap: true
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: row.option !== null ? (Lang.revision >= 0 ? row.option.DisplayName : "") : box.placeholder
            textFormat: Text.PlainText
            elide: Text.ElideRight
            opacity: row.option !== null ? 1 : 0.6
            color: row.textColor
        }
    }

    contentItem: Item {
        implicitHeight: 32
        clip: true

        OptionRow {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            option: box.selectedOption
        }
    }

    delegate: ItemDelegate {
        id: entry

        required property IconOption item
        required property int index

        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        background: Rectangle {
            color: entry.highlighted ? Theme.semiColorFill1 : "transparent"
        }
        contentItem: OptionRow {
            option: entry.item
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 32
        radius: 6
        color: box.hovered ? Theme.semiColorFill1 : Theme.semiColorFill0
        border.color: box.activeFocus ? Theme.semiColorPrimary : "transparent"
    }

    popup.background: Rectangle {
        radius: 6
        color: Theme.semiColorBackground2
        border.color: Theme.semiColorBorder
    }
}
