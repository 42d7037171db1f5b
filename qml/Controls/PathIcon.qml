import QtQuick
import Tolvane

// A glyph drawn from the path data of a 24 by 24 drawing, filled even-odd, scaled to its size
// with smooth edges.
PathGlyph {
    implicitWidth: 24
    implicitHeight: 24
}
