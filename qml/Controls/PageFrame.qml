import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvane

// A page: its heading (a dictionary key) above its content, with a scroll bar wherever the
// content does not fit. Content taller than the page (by its implicit height, which layouts
// report) scrolls as a whole. What scrolls by itself (a list or other vertical Flickable, a
// ScrollView; not inside another, there when the page is made) keeps to the page's height and
// gets the same scroll bar in place of the style's, unless a Flickable brings its own; one
// made later by a Loader or Repeater sets `ScrollBar.vertical: AppScrollBar {}` itself. The
// bars stand just right of the page, in the margin the main window leaves around it, so they
// cover nothing of the content.
Item {
    id: frame

    required property string titleKey
    default property alias content: body.data

    readonly property real scrollBarX: width + 11

    function scrollsItself(item) {
        return item instanceof T.ScrollView
            || (item instanceof Flickable
                && !(item instanceof ListView && item.orientation === ListView.Horizontal))
    }

    // Gives each scrolling area under `item` the page's kind of scroll bar.
    function attachScrollBars(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child instanceof T.ScrollView
                    || (scrollsItself(child) && child.ScrollBar.vertical === null)) {
                const bar = ownScrollBar.createObject(frame, { "area": child })
                child.ScrollBar.vertical = bar
                // A ScrollView takes the bar in and would clip it.
                bar.parent = frame
            } else if (!(child instanceof Flickable))
                attachScrollBars(child)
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

            // The tallest of the content's natural heights, but for what scrolls by itself.
            readonly property real naturalHeight: {
                let tallest = 0
                for (let i = 0; i < children.length; ++i)
                    if (!frame.scrollsItself(children[i]))
                        tallest = Math.max(tallest, children[i].implicitHeight)
                return tallest
            }

            width: scroller.width
            height: Math.max(scroller.height, naturalHeight)
        }
    }

    Component {
        id: ownScrollBar

        AppScrollBar {
            required property Item area

            x: frame.scrollBarX
            // Level with its area; the reads make it follow when the page's layout or its
            // scrolling moves the area.
            y: {
                area.y
                scroller.y
                scroller.contentY
                return area.mapToItem(frame, 0, 0).y
            }
            height: area.height
        }
    }
}
