import QtQuick
import QtQuick.Templates as T
import Tolvane

// The keyboard-focus mark of a control: a ring in the primary colour around it, shown while the
// control has focus from the keyboard (not after a click). Declare it inside the control; it
// lies 3 outside the control's edges unless its margins say otherwise, its corners following
// those of the control's background.
Rectangle {
    required property T.Control control

    anchors.fill: parent
    anchors.margins: -3
    radius: Math.max(0, (control.background && control.background.radius !== undefined
                         ? control.background.radius : 0) - anchors.margins)
    color: "transparent"
    border.width: 2
    border.color: Theme.semiColorPrimary
    visible: control.visualFocus
}
