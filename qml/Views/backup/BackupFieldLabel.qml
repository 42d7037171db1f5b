import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The label above a field of a backup dialog (a dictionary key).
Label {
    required property string key

    text: (Lang.revision >= 0 ? Lang.get(key) : "")
    font.weight: Font.DemiBold
    color: Theme.semiColorText0
}
