import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tolvane

// The first-run wizard: a welcome header, the current step cross-fading in, and the footer
// with Back, Next and Finish as they apply.
Rectangle {
    id: view

    required property SetupWizardViewModel wizard

    // A short window gets a smaller header, so that a step fits between it and the footer.
    readonly property bool compact: height < 600

    color: Theme.semiColorBackground0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                id: header
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: view.compact ? 16 : 48
                spacing: view.compact ? 8 : 16

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: view.compact ? 40 : 64
                    height: width
                    sourceSize: Qt.size(128, 128)
                    smooth: true
                    source: "qrc:/Tolvane/Assets/app.svg"
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Welcome") : "")
                    font.pixelSize: 32
                    font.weight: Font.Light
                    color: Theme.semiColorText0
                }
            }

            Item {
                id: stepArea
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 48
                anchors.rightMargin: 48
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                anchors.topMargin: view.compact ? 8 : 24

                WizardStep {
                    objectName: "LanguageStepView"
                    shown: view.wizard.CurrentStep === view.wizard.LanguageStep
                    sourceComponent: WizardLanguageView { step: view.wizard.LanguageStep }
                }
                WizardStep {
                    objectName: "ThemeStepView"
                    shown: view.wizard.CurrentStep === view.wizard.ThemeStep
                    sourceComponent: WizardThemeView { step: view.wizard.ThemeStep }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 48
            color: Theme.semiColorBackground1

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 1
                color: Theme.semiColorBorder
            }

            RowLayout {
                id: footer
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16

                AppButton {
                    objectName: "BackButton"
                    visible: view.wizard.IsBackVisible
                    look: "tertiary"
                    large: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Back") : "")
                    onClicked: view.wizard.Back()
                }
                AppButton {
                    objectName: "NextButton"
                    visible: view.wizard.IsNextVisible
                    look: "solid"
                    large: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Next") : "")
                    onClicked: view.wizard.Next()
                }
                AppButton {
                    objectName: "FinishButton"
                    visible: view.wizard.IsFinishVisible
                    look: "solid"
                    large: true
                    text: (Lang.revision >= 0 ? Lang.get("Lang.Wizard.Finish") : "")
                    onClicked: view.wizard.Finish()
                }
            }
        }
    }
}
