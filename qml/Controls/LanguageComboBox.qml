import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The eight UI languages; the item whose code is the selection's is shown, and picking one
// sets the selection to its code.
ComboBox {
    id: box

    required property LanguageSelectionViewModel selection

    model: selection.AvailableLanguages
    textRole: "Name"
    valueRole: "Code"
    currentIndex: selection.AvailableLanguages.findIndex(item => item.Code === selection.SelectedLanguage)
    onActivated: selection.SelectedLanguage = currentValue
}
