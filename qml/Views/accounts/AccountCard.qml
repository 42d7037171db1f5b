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

    implicitHeight: row.implicitHeight + 24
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

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 0

        CheckBox {
            objectName: "SelectBox"
            visible: root.list.IsSelectionMode
            Layout.rightMargin: 12
            checked: root.card?.IsSelected ?? false
            onToggled: if (root.card) root.card.IsSelected = checked
        }

        RowLayout {
            Layout.minimumWidth: 120
            spacing: 8

            // The icon row when the issuer has a built-in icon, else the labelled texts.
            RowLayout {
                visible: root.card?.HasIssuerIcon ?? false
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
                    text: root.card?.DisplayName ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: Theme.semiColorText0
                }
            }

            ColumnLayout {
                visible: !(root.card?.HasIssuerIcon ?? true)
                spacing: 2

                Row {
                    spacing: 4
                    Label {
                        text: (Lang.revision >= 0 ? Lang.get("Lang.AccountName") : "")
                        opacity: 0.7
                        color: Theme.semiColorText0
                    }
                    Label {
                        text: ":"
                        opacity: 0.7
                        color: Theme.semiColorText0
                    }
                    Label {
                        text: root.card?.DisplayName ?? ""
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        color: Theme.semiColorText0
                    }
                }
                Row {
                    spacing: 4
                    opacity: 0.7
                    Label {
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Issuer") : "")
                        font.pixelSize: 12
                        color: Theme.semiColorText0
                    }
                    Label {
                        text: ":"
                        font.pixelSize: 12
                        color: Theme.semiColorText0
                    }
                    Label {
                        text: root.card?.DisplayIssuer ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.semiColorText0
                    }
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

        Item {
            Layout.fillWidth: true
        }

        RowLayout {
            spacing: 12

            Label {
                objectName: "Code"
                text: root.card?.Otp ?? ""
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 28
                font.weight: Font.Bold
                font.letterSpacing: 3
                color: Theme.semiColorPrimary
            }
            RowLayout {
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
            objectName: "CopyButton"
            Layout.leftMargin: 16
            look: "solid"
            text: (Lang.revision >= 0 ? Lang.get("Lang.Copy") : "")
            onClicked: root.actions.OnCopyClick(root.card)
        }
    }
}
