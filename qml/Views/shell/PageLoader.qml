import QtQuick
import QtQuick.Controls.Basic

// Shows the current page: a view file of the module, made each time the page is chosen and given
// its properties (the page's view model as `vm`), fading in when it arrives. Once the window is
// on screen a view is made a slice at a time between frames, so that the window keeps answering
// while it is made, and a busy indicator stands in its place until it is ready. The page the
// window opens with is made at once: its first frame shows it, not a blank to fade from.
Loader {
    id: loader

    // The view to show and its initial properties, given together so that they always match; an
    // empty view shows nothing.
    property var shown: ({ "view": "", "properties": {} })

    anchors.fill: parent
    asynchronous: Window.window !== null && Window.window.visible

    function show() {
        const view = shown.view.toString()
        // The loader keeps what it shows when given the same file again: another page with the
        // same view would get the view of the one before.
        if (view === "" || view === source.toString())
            source = ""
        if (view !== "")
            setSource(view, shown.properties)
    }

    onShownChanged: show()
    Component.onCompleted: show()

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

    BusyIndicator {
        anchors.centerIn: parent
        running: loader.status === Loader.Loading
        visible: running
    }
}
