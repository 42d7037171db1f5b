pragma Singleton
import QtQuick
import Tolvane

// The colours and text styles the views name, in a light and a dark set. The set follows
// UiApplication's theme variant, which AppAppearance.ApplyTheme and the theme toggle change.
QtObject {
    readonly property bool dark: UiApplication.IsDarkTheme

    // The UI font; fontconfig supplies CJK and other scripts Inter lacks.
    readonly property string fontFamily: "Inter"

    readonly property color semiColorPrimary: dark ? "#54A9FF" : "#0064FA"
    readonly property color semiColorPrimaryHover: dark ? "#7FC1FF" : "#0062D6"
    readonly property color semiColorPrimaryActive: dark ? "#A9D7FF" : "#004FB3"
    readonly property color semiColorPrimaryLightDefault: dark ? "#1F54A9FF" : "#EAF5FF"
    readonly property color semiColorPrimaryLightHover: dark ? "#4D54A9FF" : "#CBE7FE"
    readonly property color semiColorBackground0: dark ? "#16161A" : "#FFFFFF"
    readonly property color semiColorBackground1: dark ? "#232429" : "#FFFFFF"
    readonly property color semiColorBackground2: dark ? "#35363C" : "#FFFFFF"
    readonly property color semiColorBackground3: dark ? "#43444A" : "#FFFFFF"
    readonly property color semiColorBackground4: dark ? "#4F5159" : "#F9F9F9"
    readonly property color semiColorFill0: dark ? "#0CFFFFFF" : "#0D2E3238"
    readonly property color semiColorFill1: dark ? "#14FFFFFF" : "#142E3238"
    readonly property color semiColorFill2: dark ? "#1FFFFFFF" : "#1F2E3238"
    readonly property color semiColorBorder: dark ? "#14FFFFFF" : "#141C1F23"
    readonly property color semiColorText0: dark ? "#F9F9F9" : "#1C1F23"
    readonly property color semiColorText1: dark ? "#CCF9F9F9" : "#CC1C1F23"
    readonly property color semiColorText2: dark ? "#99F9F9F9" : "#9E1C1F23"
    readonly property color semiColorText3: dark ? "#59F9F9F9" : "#591C1F23"
    // Text that steps back yet reads at 4.5:1 at least in both themes, on every background up to
    // Background3 and on a disabled button: a box's placeholder, a hint or description, the
    // caption of a disabled control. (Text3 is for lines and marks: as text it reads at 2:1.)
    readonly property color placeholderText: dark ? "#A6F9F9F9" : "#A61C1F23"
    readonly property color hintText: placeholderText
    readonly property color disabledText: placeholderText
    readonly property color semiColorDanger: dark ? "#FC725A" : "#F93920"
    readonly property color semiColorWarning: dark ? "#FFAE43" : "#FC8800"
    readonly property color semiColorSuccess: dark ? "#5DC264" : "#3BB346"
    readonly property color semiColorInfo: dark ? "#54A9FF" : "#0064FA"
    // The pale fills behind notices of each kind.
    readonly property color semiColorInfoBackground: dark ? "#3354A9FF" : "#EAF5FF"
    readonly property color semiColorWarningBackground: dark ? "#33FFAE43" : "#FFF8EA"
    readonly property color semiColorDangerBackground: dark ? "#33FC725A" : "#FEF2ED"
    readonly property color semiColorLink: dark ? "#54A9FF" : "#0064FA"
    readonly property color semiColorOverlay: dark ? "#CC16161A" : "#99161A1D"

    // The colour of a status line that says something of `kind`, a MessageType value (0 info,
    // 1 success, 2 warning, 3 error): success and failure never look alike. Info keeps `neutral`.
    function statusTextColor(kind, neutral) {
        switch (kind) {
        case 1:
            return semiColorSuccess
        case 2:
            return semiColorWarning
        case 3:
            return semiColorDanger
        default:
            return neutral
        }
    }

    // Status colours that stay the same in both themes: the toast's glyph for each kind of
    // notice, and the add dialog's verdict on a link (success or error).
    readonly property color statusInfo: "#2196F3"
    readonly property color statusSuccess: "#4CAF50"
    readonly property color statusWarning: "#F57C00"
    readonly property color statusError: "#F44336"
    // The toast's pale box for each kind of notice and its dark grey text, in both themes.
    readonly property color toastInfoBackground: "#E3F2FD"
    readonly property color toastSuccessBackground: "#F1F8E9"
    readonly property color toastWarningBackground: "#FFF8E1"
    readonly property color toastErrorBackground: "#FFEBEE"
    readonly property color toastText: "#333333"
    // The glyph of the sidebar's theme button.
    readonly property color themeButtonGlyph: dark ? "#FFFFFF" : "#666666"

    // Font sizes of the text styles "H1" to "H5".
    readonly property int fontSizeH1: 32
    readonly property int fontSizeH2: 28
    readonly property int fontSizeH3: 24
    readonly property int fontSizeH4: 20
    readonly property int fontSizeH5: 18
    readonly property int fontSizeRegular: 14
    readonly property int fontSizeSmall: 12
}
