import QtQuick

// A row of controls that wraps onto further lines where it is narrower than they are; rowWidth
// is the width of its shown children side by side, the width it needs for one line.
Flow {
    id: row

    readonly property real rowWidth: {
        let width = 0
        for (let i = 0; i < children.length; ++i)
            if (children[i].visible)
                width += children[i].implicitWidth + (width > 0 ? spacing : 0)
        return Math.ceil(width)
    }
}
