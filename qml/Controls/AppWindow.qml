import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// A window of the program: the UI font and the current theme's colours for every control in it;
// Return and Enter press its focused button, and Escape closes it when it is a dialog.
// The Basic style draws `highlightedText` both on `highlight` (selected text) and on `light` and
// `midlight` (the highlighted and the pressed row of a drop-down or menu), so those rows get tints
// that the ordinary text colour reads on, in either theme.
ApplicationWindow {
    id: window

    color: Theme.semiColorBackground0
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSizeRegular

    palette.window: Theme.semiColorBackground0
    palette.base: Theme.semiColorBackground1
    palette.alternateBase: Theme.semiColorBackground2
    palette.button: Theme.semiColorFill0
    palette.mid: Theme.semiColorFill2
    palette.dark: Theme.semiColorText2
    palette.light: Theme.semiColorPrimaryLightHover
    palette.midlight: Theme.semiColorFill1
    palette.highlight: Theme.semiColorPrimary
    palette.highlightedText: Theme.semiColorText0
    palette.placeholderText: Theme.placeholderText
    // Text is set group by group: a colour set for all groups at once overwrites the disabled
    // one whenever its binding runs last, at start or on a theme switch.
    palette.active.windowText: Theme.semiColorText0
    palette.active.text: Theme.semiColorText0
    palette.active.buttonText: Theme.semiColorText0
    palette.inactive.windowText: Theme.semiColorText0
    palette.inactive.text: Theme.semiColorText0
    palette.inactive.buttonText: Theme.semiColorText0
    palette.disabled.windowText: Theme.disabledText
    palette.disabled.text: Theme.disabledText
    palette.disabled.buttonText: Theme.disabledText
    palette.toolTipBase: Theme.semiColorBackground3
    palette.toolTipText: Theme.semiColorText0

    // Return and Enter press the focused button as Space does.
    ButtonKeys {}

    // Escape closes a dialog (any modal window) as its frame's close button does, with no
    // result; an open drop-down or menu takes the key first.
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: window.modality !== Qt.NonModal
        onActivated: window.close()
    }
}
