import QtQuick

// Shows one kind of page while it is the current one, fading it in when it arrives.
Loader {
    id: loader

    anchors.fill: parent
    visible: active

    onLoaded: fadeIn.restart()

    NumberAnimation {
        id: fadeIn
        target: loader.item
        property: "opacity"
        from: 0
        to: 1
        duration: 150
    }
}
