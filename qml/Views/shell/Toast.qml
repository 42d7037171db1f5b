import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The toast at the top centre of the window. ToastController decides what is shown and when;
// this view draws each kind of notice in its colours and animates opacity and top margin.
Item {
    id: toast

    required property ToastController controller

    // Box colour, glyph and glyph colour of each kind, in MessageType order.
    readonly property var looks: [
        { "background": Theme.toastInfoBackground, "glyph": Glyphs.infoDisc,
          "accent": Theme.statusInfo },
        { "background": Theme.toastSuccessBackground, "glyph": Glyphs.check,
          "accent": Theme.statusSuccess },
        { "background": Theme.toastWarningBackground, "glyph": Glyphs.exclamationDiscRounded,
          "accent": Theme.statusWarning },
        { "background": Theme.toastErrorBackground, "glyph": Glyphs.crossDisc,
          "accent": Theme.statusError }
    ]
    readonly property var look: looks[controller.Kind]

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.top: parent.top
    anchors.topMargin: controller.TopMargin
    width: box.width
    height: box.height
    visible: controller.IsVisible
    opacity: controller.Opacity

    Behavior on opacity {
        NumberAnimation { duration: 300; easing.type: Easing.InOutCubic }
    }
    Behavior on anchors.topMargin {
        NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
    }

    // A soft shadow 4 below: black at a low alpha, blurred by a few widening layers.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            x: -(index + 1) * 2
            y: 4 - (index + 1) * 2
            width: box.width + (index + 1) * 4
            height: box.height + (index + 1) * 4
            radius: box.radius + (index + 1) * 2
            color: Qt.rgba(0, 0, 0, 0.045)
        }
    }

    Rectangle {
        id: box
        objectName: "ToastBox"

        width: row.implicitWidth + 24
        height: row.implicitHeight + 20
        radius: 6
        color: toast.look.background

        Row {
            id: row
            x: 12
            y: 10
            spacing: 10

            PathIcon {
                objectName: "MessageIcon"
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                path: toast.look.glyph
                color: toast.look.accent
            }

            Label {
                id: message
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 600)
                text: toast.controller.Message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.toastText
            }
        }
    }
}
