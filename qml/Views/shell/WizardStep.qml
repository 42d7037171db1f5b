import QtQuick

// One step of the wizard; steps cross-fade over 0.3 s when the current one changes.
Loader {
    property bool shown

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.verticalCenter: parent.verticalCenter
    active: shown || opacity > 0
    visible: opacity > 0
    opacity: shown ? 1 : 0
    enabled: shown

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }
}
