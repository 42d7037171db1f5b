import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// A page: its heading (a dictionary key) above its content, with a scroll bar wherever the
// content does not fit. Content taller than the page (by its implicit height, which layouts
// report) scrolls as a whole. A list in the content (a vertical Flickable, not inside another,
// there when the page is made) scrolls by itself and gets the same scroll bar, unless it
// brings its own; a list made later by a Loader or Repeater sets `ScrollBar.vertical:
// AppScrollBar {}` itself. The bars stand just right of the page, in the margin the main
// window leaves around it, so they cover nothing of the content.
Item {
    id: frame

    required property string titleKey
    default property alias content: body.data

    readonly property real scrollBarX: width + 11

    // Gives each list under `item` the page's kind of scroll bar.
    function attachScrollBars(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!(child instanceof Flickable))
                attachScrollBars(child)
            else if (child.ScrollBar.vertical === null
                     && !(child instanceof ListView && child.orientation === ListView.Horizontal))
                child.ScrollBar.vertical = listScrollBar.createObject(frame, { "list": child })
        }
    }

    Component.onCompleted: attachScrollBars(body)

    Label {
        id: heading
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        text: (Lang.revision >= 0 ? Lang.get(frame.titleKey) : "")
        elide: Text.ElideRight
        font.pixelSize: 25
        font.bold: true
        color: Theme.semiColorText0
    }

    Flickable {
        id: scroller
        objectName: "PageScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: heading.bottom
        anchors.topMargin: 24
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ScrollBar.vertical: AppScrollBar {
            parent: frame
            x: frame.scrollBarX
            y: scroller.y
            height: scroller.height
        }

        Item {
            id: body

            // The tallest of the content's natural heights.
            readonly property real naturalHeight: {
                let tallest = 0
                for (let i = 0; i < children.length; ++i)
                    tallest = Math.max(tallest, children[i].implicitHeight)
                return tallest
            }

            width: scroller.width
            height: Math.max(scroller.height, naturalHeight)
        }
    }

    Component {
        id: listScrollBar

        AppScrollBar {
            required property Flickable list

            x: frame.scrollBarX
            // Level with its list; the reads make it follow when the page's layout or its
            // scrolling moves the list.
            y: {
                list.y
                scroller.y
                scroller.contentY
                return list.mapToItem(frame, 0, 0).y
            }
            height: list.height
        }
    }
}
