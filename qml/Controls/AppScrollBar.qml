import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// The scroll bar of a list or page. It stays in view for as long as the content is larger than
// its view, a hint that there is more, and hides when everything fits.
ScrollBar {
    id: bar

    visible: policy === ScrollBar.AlwaysOn || (policy === ScrollBar.AsNeeded && size < 1.0)
    padding: 2
    hoverEnabled: true
    minimumSize: 0.1

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: bar.pressed ? Theme.semiColorText1
             : bar.hovered ? Theme.semiColorText2 : Theme.semiColorText3
    }
}
