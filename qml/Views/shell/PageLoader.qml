import QtQuick
import QtQuick.Controls.Basic
import Tolvane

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

    // A view's first frame brings its pictures, glyphs and shaders to the renderer and can be slow.
    // It is drawn all but transparent with nothing moving, so that the UI thread has no frame to
    // wait for meanwhile, and the fade starts once it is on screen.
    onLoaded: {
        if (Window.window && Window.window.visible) {
            item.opacity = 0.004
            firstFrame.watch()
        }
    }

    FrameWatcher {
        id: firstFrame
        onShown: {
            if (loader.item)
                fadeIn.restart()
        }
    }

    OpacityAnimator {
        id: fadeIn
        target: loader.item
        from: 0
        to: 1
        duration: 150
    }

    // Made only while a view is being made: a stopped indicator would still fade itself out.
    Loader {
        anchors.centerIn: parent
        active: loader.status === Loader.Loading
        sourceComponent: BusyIndicator {}
    }
}
