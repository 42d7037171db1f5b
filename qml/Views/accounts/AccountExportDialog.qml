import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Exports the ticked accounts as QR pictures or a link file. A finished export closes with true,
// Cancel with false, the window frame without a result.
AppWindow {
    id: dialog

    required property ExportAccountDialogModel vm
    property var result
    readonly property ExportAccountViewModel model: vm.ViewModel

    component ModeCard: Card {
        Layout.fillWidth: true
        padding: 20
        spacing: 12
    }
    component Heading: Label {
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: Theme.semiColorText0
    }
    component Note: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: Theme.hintText
    }
    component FormatOption: Rectangle {
        id: option
        property bool selected
        property string glyph
        property string caption
        property string description
        signal pressed

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: optionContent.implicitHeight + 28
        radius: 8
        color: selected ? Theme.semiColorBackground1
                        : hover.hovered ? Theme.semiColorBackground2 : "transparent"
        border.color: selected ? Theme.semiColorPrimary : Theme.semiColorBorder
        border.width: selected ? 2 : 1

        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            acceptedButtons: Qt.AllButtons
            onPressedChanged: if (pressed) option.pressed()
        }
        ColumnLayout {
            id: optionContent
            x: 16
            y: 14
            width: option.width - 32
            spacing: 4
            PathIcon {
                Layout.alignment: Qt.AlignHCenter
                width: 18
                height: 18
                path: option.glyph
                color: option.selected ? Theme.semiColorPrimary : Theme.semiColorText2
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: option.caption
                font.weight: Font.DemiBold
                color: option.enabled ? Theme.semiColorText0 : Theme.disabledText
            }
            Note {
                horizontalAlignment: Text.AlignHCenter
                text: option.description
                font.pixelSize: 12
            }
        }
    }

    title: (Lang.revision >= 0 ? Lang.get("Lang.Export.Title") : "")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 720
    height: 680

    Component.onCompleted: vm.CloseRequested.connect(finished => {
        dialog.result = finished
        dialog.close()
    })

    footer: Rectangle {
        implicitHeight: footerRow.implicitHeight + 32
        color: Theme.semiColorBackground1
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.semiColorBorder
        }
        RowLayout {
            id: footerRow
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 10

            Label {
                objectName: "StatusText"
                Layout.fillWidth: true
                visible: text.length > 0
                text: dialog.model.StatusMessage
                color: Theme.statusTextColor(dialog.model.StatusKind, Theme.semiColorPrimary)
            }
            Item {
                Layout.fillWidth: true
                visible: dialog.model.StatusMessage.length === 0
            }
            AppButton {
                objectName: "CancelButton"
                Layout.preferredWidth: Math.max(100, Math.ceil(implicitWidth))
                enabled: !dialog.model.IsBusy
                text: (Lang.revision >= 0 ? Lang.get("Lang.Cancel") : "")
                onClicked: {
                    dialog.result = false
                    dialog.close()
                }
            }
            AppButton {
                objectName: "ExportButton"
                Layout.preferredWidth: Math.max(100, Math.ceil(implicitWidth))
                look: "solid"
                enabled: !dialog.model.IsBusy
                text: (Lang.revision >= 0 ? Lang.get("Lang.Export.Export") : "")
                onClicked: dialog.vm.OnExportClick()
            }
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: body.implicitHeight + 40

        ColumnLayout {
            id: body
            x: 24
            y: 20
            width: scroller.availableWidth - 48
            spacing: 20

            ModeCard {
                Heading {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Export.ModeTitle") : "")
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    // They show the mode the dialog opened in; the number of accounts sets it.
                    RadioButton {
                        objectName: "SingleModeOption"
                        checked: dialog.model.IsSingleMode
                        checkable: false
                        focusPolicy: Qt.NoFocus
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Export.SingleMode") : "")
                        font.pixelSize: 14
                    }
                    Note {
                        Layout.leftMargin: 28
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Export.SingleModeDesc") : "")
                    }
                    RadioButton {
                        objectName: "BatchModeOption"
                        Layout.topMargin: 8
                        checked: dialog.model.IsBatchMode
                        checkable: false
                        focusPolicy: Qt.NoFocus
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Export.BatchMode") : "")
                        font.pixelSize: 14
                    }
                    Note {
                        Layout.leftMargin: 28
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Export.BatchModeDesc") : "")
                    }
                }
            }
            ModeCard {
                Heading {
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Export.FormatTitle") : "")
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    FormatOption {
                        objectName: "QrCodeFormatOption"
                        selected: dialog.model.IsQrCodeFormat
                        glyph: Glyphs.qrCode
                        caption: (Lang.revision >= 0 ? Lang.get("Lang.Export.QrCodeFormat") : "")
                        description: (Lang.revision >= 0 ? Lang.get("Lang.Export.QrCodeFormatDesc") : "")
                        onPressed: dialog.vm.OnQrCodeFormatClick()
                    }
                    FormatOption {
                        objectName: "UrlFormatOption"
                        enabled: dialog.model.CanSelectFormat
                        selected: dialog.model.IsUrlFormat
                        glyph: Glyphs.link
                        caption: (Lang.revision >= 0 ? Lang.get("Lang.Export.UrlFormat") : "")
                        description: (Lang.revision >= 0 ? Lang.get("Lang.Export.UrlFormatDesc") : "")
                        onPressed: dialog.vm.OnUrlFormatClick()
                    }
                }
                Note {
                    objectName: "BatchOnlyQrCodeNote"
                    visible: dialog.model.IsBatchMode
                    font.pixelSize: 12
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Export.BatchOnlyQrCode") : "")
                }
            }
            ModeCard {
                RowLayout {
                    Layout.fillWidth: true
                    Heading {
                        objectName: "SelectAccountsHeading"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: (Lang.revision >= 0 ? Lang.get("Lang.Export.SelectAccounts") : "")
                              + "  (" + dialog.model.SelectedCount + ")"
                    }
                    AppButton {
                        objectName: "SelectAllButton"
                        look: "transparent"
                        text: (Lang.revision >= 0 ? Lang.get("Lang.SelectAll") : "")
                        onClicked: dialog.vm.OnSelectAllClick()
                    }
                    AppButton {
                        objectName: "DeselectAllButton"
                        look: "transparent"
                        text: (Lang.revision >= 0 ? Lang.get("Lang.DeselectAll") : "")
                        onClicked: dialog.vm.OnDeselectAllClick()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Math.min(rows.contentHeight + 2, 280)
                    radius: 6
                    color: Theme.semiColorBackground2
                    border.color: Theme.semiColorBorder

                    ListView {
                        id: rows
                        objectName: "AccountRows"
                        anchors.fill: parent
                        anchors.margins: 1
                        clip: true
                        model: dialog.model.Accounts
                        ScrollBar.vertical: ScrollBar {}
                        delegate: Rectangle {
                            required property ExportAccountItem modelData
                            width: rows.width
                            implicitHeight: rowContent.implicitHeight + 20
                            color: "transparent"
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 1
                                color: Theme.semiColorBorder
                            }
                            RowLayout {
                                id: rowContent
                                x: 12
                                y: 10
                                width: parent.width - 24
                                spacing: 12
                                CheckBox {
                                    checked: modelData.IsSelected
                                    onToggled: modelData.IsSelected = checked
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 4
                                    Label {
                                        Layout.fillWidth: true
                                        elide: Text.ElideRight
                                        text: modelData.DisplayName
                                        textFormat: Text.PlainText
                                        font.weight: Font.Medium
                                        color: Theme.semiColorText0
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        elide: Text.ElideRight
                                        text: modelData.DisplayIssuer
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        color: Theme.hintText
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: notice.implicitHeight + 32
                radius: 8
                color: Theme.semiColorBackground2
                border.color: Theme.semiColorBorder

                ColumnLayout {
                    id: notice
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 6
                    RowLayout {
                        spacing: 6
                        PathIcon {
                            width: 14
                            height: 14
                            path: Glyphs.warning
                            color: Theme.semiColorWarning
                        }
                        Label {
                            text: (Lang.revision >= 0 ? Lang.get("Lang.Export.Notice") : "")
                            font.weight: Font.DemiBold
                            font.pixelSize: 13
                            color: Theme.semiColorText0
                        }
                    }
                    Repeater {
                        model: ["Lang.Export.Notice1", "Lang.Export.Notice2", "Lang.Export.Notice3"]
                        delegate: Label {
                            required property string modelData
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            opacity: 0.7
                            text: (Lang.revision >= 0 ? Lang.get(modelData) : "")
                            color: Theme.semiColorText0
                        }
                    }
                }
            }
            ProgressBar {
                objectName: "BusyBar"
                Layout.fillWidth: true
                implicitHeight: 3
                visible: dialog.model.IsBusy
                indeterminate: true
            }
        }
    }
}
