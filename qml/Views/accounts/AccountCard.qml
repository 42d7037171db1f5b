import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// One account card: the selection box, the issuer's icon or the name and issuer labels, the pin
// marker, the live code with its countdown, and the copy button. A left press anywhere but on
// the card's buttons copies the code; a right press asks for the card menu. A list may let go
// of its card a moment before it lets go of the delegate: the bindings read through `?.`.
Rectangle {
    id: root
    objectName: "AccountCard"

    required property AccountItemViewModel card
    required property AccountListViewModel list
    required property AccountPageActions actions

    signal menuRequested(AccountItemViewModel card)

    // "Label: value" on one line; both elide, the label only once the value is down to its
    // first letters.
    component LabelledText: Item {
        id: labelled

        property string label
        property string value
        property int valueWeight: Font.Normal
        property real labelOpacity: 0.7
        property int pixelSize: Theme.fontSizeRegular

        Layout.fillWidth: true
        implicitWidth: labelText.implicitWidth + 4 + valueText.implicitWidth
        implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

        Label {
            id: labelText
            width: Math.min(implicitWidth, labelled.width - 4 - Math.min(valueText.implicitWidth, 40))
            text: labelled.label + " :"
            elide: Text.ElideRight
            opacity: labelled.labelOpacity
            font.pixelSize: labelled.pixelSize
            color: Theme.semiColorText0
        }
        Label {
            id: valueText
            x: labelText.width + 4
            width: labelled.width - x
            text: labelled.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: labelled.pixelSize
            font.weight: labelled.valueWeight
            color: Theme.semiColorText0
        }
    }

    // Too narrow for the name, the code and the copy button side by side: the code goes below
    // the name. Room for an eight-digit code counts, so that the cards of a list change together.
    readonly property bool stacked: grid.width < (selectBox.visible ? selectBox.implicitWidth + 12 : 0)
                                    + 120 + Math.max(eightDigits.advanceWidth, fullCode.advanceWidth)
                                    + 12 + countdown.implicitWidth + 16 + copyButton.implicitWidth

    implicitHeight: grid.implicitHeight + 24
    radius: 6
    color: Theme.semiColorBackground1
    border.color: Theme.semiColorBorder
    border.width: 1

    // Under the card's content, so its buttons and check box take their own presses.
    MouseArea {
        objectName: "CardPressArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton)
                root.menuRequested(root.card)
            else
                root.actions.OnCardPointerPressed(root.card, mouse.button)
        }
    }

    GridLayout {
        id: grid
        anchors.fill: parent
        anchors.margins: 12
        columns: 4
        columnSpacing: 0
        rowSpacing: 8

        CheckBox {
            id: selectBox
            objectName: "SelectBox"
            Layout.row: 0
            Layout.column: 0
            visible: root.list.IsSelectionMode
            Layout.rightMargin: 12
            checked: root.card?.IsSelected ?? false
            onToggled: if (root.card) root.card.IsSelected = checked
        }

        // Names and issuers elide: the code and the copy button keep their room.
        RowLayout {
            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
            spacing: 8

            // The icon row when the issuer has a built-in icon, else the labelled texts.
            RowLayout {
                visible: root.card?.HasIssuerIcon ?? false
                Layout.fillWidth: true
                spacing: 8

                Image {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    sourceSize.width: 64
                    sourceSize.height: 64
                    source: root.card?.IssuerIconImage ?? ""
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
                Label {
                    Layout.fillWidth: true
                    text: root.card?.DisplayName ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
            }

            ColumnLayout {
                visible: !(root.card?.HasIssuerIcon ?? true)
                Layout.fillWidth: true
                spacing: 2

                LabelledText {
                    label: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
                    value: root.card?.DisplayName ?? ""
                    valueWeight: Font.DemiBold
                }
                LabelledText {
                    opacity: 0.7
                    labelOpacity: 1
                    pixelSize: 12
                    label: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
                    value: root.card?.DisplayIssuer ?? ""
                }
            }

            PathIcon {
                objectName: "PinMarker"
                visible: root.card?.IsFavorite ?? false
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                path: Glyphs.pin
                color: Theme.semiColorPrimary
            }
        }

        RowLayout {
            Layout.row: root.stacked ? 1 : 0
            Layout.column: root.stacked ? 1 : 2
            Layout.columnSpan: root.stacked ? 3 : 1
            Layout.fillWidth: root.stacked
            Layout.leftMargin: root.stacked ? 0 : 12
            spacing: 12

            Label {
                id: code
                objectName: "Code"

                readonly property int digitSpacing: 3

                // Smaller where even a row of its own is too narrow for the whole code.
                Layout.fillWidth: true
                Layout.preferredWidth: Math.ceil(fullCode.advanceWidth)
                Layout.maximumWidth: Math.ceil(fullCode.advanceWidth)
                text: root.card?.Otp ?? ""
                textFormat: Text.PlainText
                font.family: "monospace"
                // The spacing between the digits keeps its size.
                font.pixelSize: {
                    const spacing = text.length * digitSpacing
                    const glyphs = fullCode.advanceWidth - spacing
                    return glyphs > 0 ? Math.max(14, Math.min(28, Math.floor(28 * (width - spacing) / glyphs)))
                                      : 28
                }
                font.weight: Font.Bold
                font.letterSpacing: digitSpacing
                color: Theme.semiColorPrimary

                TextMetrics {
                    id: fullCode
                    font.family: code.font.family
                    font.pixelSize: 28
                    font.weight: code.font.weight
                    font.letterSpacing: code.digitSpacing
                    text: code.text
                }
                TextMetrics {
                    id: eightDigits
                    font: fullCode.font
                    text: "00000000"
                }
            }
            RowLayout {
                id: countdown
                spacing: 6

                CountdownPieControl {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    angle: root.card?.ProgressAngle ?? 0
                    fill: Theme.semiColorPrimary
                    trackFill: Theme.semiColorFill2
                }
                Label {
                    id: seconds
                    // As wide as the widest count, so a new count moves nothing beside it.
                    Layout.preferredWidth: widestSeconds.advanceWidth
                    text: (root.card?.RemainingSeconds ?? 0) + "s"
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: Theme.semiColorText0

                    TextMetrics {
                        id: widestSeconds
                        font: seconds.font
                        text: "00s"
                    }
                }
            }
        }

        AppButton {
            id: copyButton
            objectName: "CopyButton"
            Layout.row: 0
            Layout.column: 3
            Layout.leftMargin: 16
            look: "solid"
            text: (Lang.revision >= 0 ? Lang.get("Lang.Copy") : "")
            onClicked: root.actions.OnCopyClick(root.card)
        }
    }
}
