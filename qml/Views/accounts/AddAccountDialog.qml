import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// Adds accounts by hand, from a pasted link, or from pictures of QR codes, one way per tab.
// Save closes with the new accounts when the open tab has any; otherwise the form says why and
// the window stays open. Cancel and the window frame close without a result.
AppWindow {
    id: dialog

    required property UnifiedAddAccountViewModel vm
    property var result

    function text(key) { return Lang.revision >= 0 ? Lang.get(key) : "" }
    function save() {
        const saved = vm.Save()
        if (saved === undefined)
            return
        result = saved
        close()
    }

    component FieldLabel: Label {
        font.weight: Font.Medium
        color: Theme.semiColorText0
    }
    component Description: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 8
        wrapMode: Text.Wrap
        opacity: 0.7
        color: Theme.semiColorText0
    }
    component ErrorLine: Label {
        Layout.fillWidth: true
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.semiColorDanger
    }
    component CategoryBox: ComboBox {
        model: dialog.vm.CategoryNames
        currentIndex: dialog.vm.SelectedCategoryIndex
        displayText: currentIndex < 0 ? dialog.text("Lang.AddAccount.CategoryHint") : currentText
        onActivated: index => dialog.vm.SelectedCategoryIndex = index
    }
    component TabPage: ScrollView {
        default property alias content: fields.data
        contentWidth: availableWidth
        ColumnLayout {
            id: fields
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 14
        }
    }

    title: text("Lang.Dialog.AddAccount")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 640
    height: 640

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: tabs
            objectName: "Tabs"
            Layout.fillWidth: true
            currentIndex: dialog.vm.SelectedTabIndex
            onCurrentIndexChanged: dialog.vm.SelectedTabIndex = currentIndex
            background: Rectangle { color: Theme.semiColorBackground0 }

            Repeater {
                model: ["Lang.AddAccount.Tab.Manual", "Lang.AddAccount.Tab.Url", "Lang.AddAccount.Tab.QrCode"]
                delegate: TabButton {
                    required property string modelData
                    required property int index
                    objectName: "Tab" + index
                    text: dialog.text(modelData)
                    font.pixelSize: 14
                    font.weight: tabs.currentIndex === index ? Font.DemiBold : Font.Normal
                    leftPadding: 20
                    rightPadding: 20
                    topPadding: 12
                    bottomPadding: 12
                    width: implicitWidth
                    contentItem: Label {
                        text: parent.text
                        font: parent.font
                        horizontalAlignment: Text.AlignHCenter
                        color: tabs.currentIndex === parent.index ? Theme.semiColorPrimary : Theme.semiColorText0
                    }
                    background: Rectangle {
                        color: "transparent"
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            visible: tabs.currentIndex === index
                            color: Theme.semiColorPrimary
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            TabPage {
                objectName: "ManualTab"
                Description { text: dialog.text("Lang.AddAccount.ManualDesc") }
                ColumnLayout {
                    spacing: 6
                    FieldLabel { text: dialog.text("Lang.AccountName") }
                    TextField {
                        objectName: "NameBox"
                        Layout.fillWidth: true
                        placeholderText: dialog.text("Lang.AddAccount.NameHint")
                        text: dialog.vm.Name
                        onTextEdited: dialog.vm.Name = text
                    }
                }
                ColumnLayout {
                    spacing: 6
                    FieldLabel { text: dialog.text("Lang.Issuer") }
                    ProviderComboBox {
                        objectName: "ProviderBox"
                        Layout.fillWidth: true
                        form: dialog.vm
                    }
                    TextField {
                        objectName: "IssuerBox"
                        Layout.fillWidth: true
                        visible: dialog.vm.ShowIssuerInput
                        placeholderText: dialog.text("Lang.ServiceProvider.CustomIssuerHint")
                        text: dialog.vm.Issuer
                        onTextEdited: dialog.vm.Issuer = text
                    }
                }
                ColumnLayout {
                    spacing: 6
                    FieldLabel { text: dialog.text("Lang.Secret") }
                    TextField {
                        objectName: "SecretBox"
                        Layout.fillWidth: true
                        font.family: "monospace"
                        placeholderText: dialog.text("Lang.AddAccount.SecretHint")
                        text: dialog.vm.Secret
                        onTextEdited: dialog.vm.Secret = text
                    }
                }
                GridLayout {
                    Layout.topMargin: 4
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 6
                    FieldLabel { Layout.fillWidth: true; Layout.preferredWidth: 1; text: dialog.text("Lang.Type") }
                    FieldLabel { Layout.fillWidth: true; Layout.preferredWidth: 1; text: dialog.text("Lang.Category.Label") }
                    ComboBox {
                        objectName: "TypeBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        model: dialog.vm.OtpTypes
                        currentIndex: dialog.vm.Type
                        onActivated: index => dialog.vm.Type = index
                    }
                    CategoryBox { Layout.fillWidth: true; Layout.preferredWidth: 1 }
                    FieldLabel { Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.topMargin: 8; text: dialog.text("Lang.Digits") }
                    FieldLabel { Layout.fillWidth: true; Layout.preferredWidth: 1; Layout.topMargin: 8; text: dialog.text("Lang.Period") }
                    TextField {
                        objectName: "DigitsBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: dialog.vm.Digits
                        onTextEdited: dialog.vm.Digits = text
                    }
                    TextField {
                        objectName: "PeriodBox"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: dialog.vm.Period
                        onTextEdited: dialog.vm.Period = text
                    }
                }
                ErrorLine {
                    objectName: "ManualError"
                    text: dialog.vm.ErrorText
                }
            }

            TabPage {
                objectName: "LinkTab"
                Description { text: dialog.text("Lang.AddAccount.UrlDesc") }
                ColumnLayout {
                    spacing: 6
                    FieldLabel { text: dialog.text("Lang.AddAccount.OtpAuthUrl") }
                    TextArea {
                        objectName: "LinkBox"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 80
                        wrapMode: TextEdit.WrapAnywhere
                        placeholderText: dialog.text("Lang.AddAccount.UrlHint")
                        text: dialog.vm.OtpAuthUrl
                        onTextChanged: dialog.vm.OtpAuthUrl = text
                        background: Rectangle {
                            radius: 6
                            color: Theme.semiColorFill0
                            border.color: parent.activeFocus ? Theme.semiColorPrimary : "transparent"
                        }
                    }
                    Label {
                        objectName: "LinkStatus"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        visible: text.length > 0
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.weight: Font.Medium
                        color: dialog.vm.IsUrlValid ? Theme.statusSuccess : Theme.statusError
                        text: dialog.vm.UrlParseStatus
                    }
                }
                Rectangle {
                    objectName: "ParsedSummary"
                    Layout.fillWidth: true
                    visible: dialog.vm.IsUrlValid
                    implicitHeight: summary.implicitHeight + 32
                    radius: 8
                    color: Theme.semiColorBackground1
                    border.color: Theme.semiColorBorder
                    ColumnLayout {
                        id: summary
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 12
                        Label {
                            text: dialog.text("Lang.AddAccount.ParsedData")
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.semiColorText0
                        }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: 2
                            columnSpacing: 12
                            rowSpacing: 8
                            Repeater {
                                model: [["Lang.AccountName", dialog.vm.Name], ["Lang.Issuer", dialog.vm.Issuer],
                                        ["Lang.Type", dialog.vm.OtpTypes[dialog.vm.Type]],
                                        ["Lang.Digits", dialog.vm.Digits], ["Lang.Period", dialog.vm.Period]]
                                delegate: Label {
                                    required property var modelData
                                    required property int index
                                    Layout.row: index
                                    Layout.column: 0
                                    opacity: 0.7
                                    color: Theme.semiColorText0
                                    text: dialog.text(modelData[0])
                                }
                            }
                            Repeater {
                                model: [dialog.vm.Name, dialog.vm.Issuer, dialog.vm.OtpTypes[dialog.vm.Type],
                                        dialog.vm.Digits, dialog.vm.Period]
                                delegate: Label {
                                    required property var modelData
                                    required property int index
                                    Layout.row: index
                                    Layout.column: 1
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    font.weight: Font.Medium
                                    color: Theme.semiColorText0
                                    text: modelData
                                }
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.topMargin: 8
                    spacing: 6
                    FieldLabel { text: dialog.text("Lang.Category.Label") }
                    CategoryBox { Layout.fillWidth: true }
                }
                ErrorLine {
                    objectName: "LinkError"
                    text: dialog.vm.ErrorText
                }
            }

            ColumnLayout {
                objectName: "QrTab"
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 16
                    spacing: 12
                    Description {
                        Layout.bottomMargin: 0
                        text: dialog.text("Lang.AddAccount.QrDesc")
                    }
                    RowLayout {
                        spacing: 12
                        AppButton {
                            objectName: "SelectImagesButton"
                            enabled: !dialog.vm.IsBusy
                            text: dialog.text("Lang.QrImport.SelectImages")
                            onClicked: dialog.vm.SelectQrImages()
                        }
                        AppButton {
                            objectName: "ClearButton"
                            enabled: !dialog.vm.IsBusy
                            text: dialog.text("Lang.QrImport.Clear")
                            onClicked: dialog.vm.ClearQrImages()
                        }
                        Label {
                            objectName: "QrSummary"
                            opacity: 0.7
                            color: Theme.semiColorText0
                            text: dialog.vm.QrSummaryText
                        }
                    }
                    FieldLabel { text: dialog.text("Lang.Category.Label") }
                    CategoryBox {
                        Layout.preferredWidth: 220
                        enabled: !dialog.vm.IsBusy
                    }
                    ProgressBar {
                        objectName: "QrProgress"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 3
                        indeterminate: true
                        visible: dialog.vm.IsBusy
                    }
                    ErrorLine {
                        objectName: "QrError"
                        text: dialog.vm.QrStatusText
                        color: "#FF0000"
                    }
                }
                QrImportGrid {
                    objectName: "QrGrid"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 12
                    rows: dialog.vm.QrItems
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: buttons.implicitHeight + 32
            color: Theme.semiColorBackground1
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.semiColorBorder
            }
            RowLayout {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                AppButton {
                    objectName: "CancelButton"
                    Layout.preferredWidth: 100
                    text: dialog.text("Lang.Cancel")
                    onClicked: dialog.close()
                }
                AppButton {
                    objectName: "SaveButton"
                    Layout.preferredWidth: 100
                    look: "solid"
                    text: dialog.text("Lang.Save")
                    onClicked: dialog.save()
                }
            }
        }
    }
}
