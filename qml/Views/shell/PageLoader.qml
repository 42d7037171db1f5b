import QtQuick

// Shows one kind of page while it is the current one, fading it in when it arrives. The page
// the window opens with is there at once: its first frame shows it, not a blank to fade from.
Loader {
    id: loader

    anchors.fill: parent
    visible: active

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
