import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The button looks the views name: "solid" (primary action), "tertiary" (secondary),
// "danger" (destructive), "transparent" (icon buttons) and the default light one. Disabled, every
// look but "transparent" is a flat grey with the disabled text colour, still readable.
Button {
    id: button

    property string look: ""
    property bool large: false

    readonly property color foreground: {
        if (!enabled)
            return Theme.disabledText
        switch (look) {
        case "solid":
        case "danger":
            return "#FFFFFF"
        case "tertiary":
            return Theme.semiColorText1
        case "transparent":
            return Theme.semiColorText0
        default:
            return Theme.semiColorPrimary
        }
    }
    readonly property color fill: {
        if (!enabled)
            return look === "transparent" ? "transparent" : Theme.semiColorFill0
        switch (look) {
        case "solid":
            return down ? Theme.semiColorPrimaryActive
                        : hovered ? Theme.semiColorPrimaryHover : Theme.semiColorPrimary
        case "danger":
            return down || hovered ? Qt.darker(Theme.semiColorDanger, 1.1) : Theme.semiColorDanger
        case "transparent":
            return down ? Theme.semiColorFill1 : hovered ? Theme.semiColorFill0 : "transparent"
        default:
            return down ? Theme.semiColorFill2 : hovered ? Theme.semiColorFill1
                                                       : Theme.semiColorFill0
        }
    }

    implicitHeight: large ? 40 : 32
    leftPadding: large ? 20 : 12
    rightPadding: large ? 20 : 12
    font.pixelSize: large ? 16 : 14
    font.weight: Font.DemiBold
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    contentItem: Label {
        text: button.text
        font: button.font
        color: button.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 6
        color: button.fill
    }

    // A child of the button itself, so it stays when a view replaces the background.
    FocusRing { control: button }
}
