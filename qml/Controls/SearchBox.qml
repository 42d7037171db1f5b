import QtQuick
import QtQuick.Controls.Basic
import Tolvane

// A search box: a text field with a magnifier before the typed text. Named "SearchBox" unless
// its page names it otherwise.
TextField {
    objectName: "SearchBox"
    leftPadding: 32

    PathIcon {
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        path: Glyphs.magnifier
        color: Theme.semiColorText2
    }
}
