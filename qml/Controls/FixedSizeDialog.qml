import QtQuick
import Tolvane

// A modal dialog window that the user cannot resize: it keeps the size that its `width` and
// `height` give it. Its content usually goes into a DialogColumn, whose `fittedHeight` makes a
// window that fits the content. A dialog that resizes itself moves the limits along
// (LanguageSelectionDialog).
AppWindow {
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
}
