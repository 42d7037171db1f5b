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
    palette.windowText: Theme.semiColorText0
    palette.base: Theme.semiColorBackground1
    palette.alternateBase: Theme.semiColorBackground2
    palette.text: Theme.semiColorText0
    palette.button: Theme.semiColorFill0
    palette.buttonText: Theme.semiColorText0
    palette.mid: Theme.semiColorFill2
    palette.dark: Theme.semiColorText2
    palette.light: Theme.semiColorPrimaryLightHover
    palette.midlight: Theme.semiColorFill1
    palette.highlight: Theme.semiColorPrimary
    palette.highlightedText: Theme.semiColorText0
    palette.placeholderText: Theme.semiColorText3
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
