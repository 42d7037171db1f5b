import QtQuick

// Shows one kind of page while it is the current one, fading it in when it arrives. The page
// the window opens with is there at once: its first frame shows it, not a blank to fade from.
// A page given as `page` (a file, with `pageProperties` for its required properties) is read
// only when it is first shown, so that starting the program loads no page it does not open.
Loader {
    id: loader

    property url page
    property var pageProperties: ({})

    anchors.fill: parent
    visible: active

    function readPageWhenFirstShown() {
        if (active && page.toString() !== "" && source.toString() === "")
            setSource(page, pageProperties)
    }

    onActiveChanged: readPageWhenFirstShown()
    Component.onCompleted: readPageWhenFirstShown()

    onLoaded: {
        if (Window.window && Window.window.visible)
            fadeIn.restart()
    }

    NumberAnimation {
        id: fadeIn
        target: loader.item
        property: "opacity"
        from: 0
        to: 1
        duration: 150
    }
}
