pragma Singleton
import QtQuick

// The glyphs the views draw, each once: path data of a 24 by 24 drawing, filled even-odd, for
// PathIcon and GlyphMenuItem. A glyph is named for what it shows, not for where it is used, so two
// different drawings never share a name. They look the same in both themes; colours come from Theme.
QtObject {
    // A waste bin.
    readonly property string bin: "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"

    // An office building.
    readonly property string building: "M12 7V3H2v18h20V7H12zM6 19H4v-2h2v2zm0-4H4v-2h2v2zm0-4H4V9h2v2zm0-4H4V5h2v2zm4 12H8v-2h2v2zm0-4H8v-2h2v2zm0-4H8V9h2v2zm0-4H8V5h2v2zm10 12h-8v-2h2v-2h-2v-2h2v-2h-2V9h8v10zm-2-8h-2v2h2v-2zm0 4h-2v2h2v-2z"

    // A check mark.
    readonly property string check: "M3.2 12.6L5 10.8L9.6 15.4L19 6L20.8 7.8L9.6 19z"

    // A chevron pointing down.
    readonly property string chevronDown: "M7.41 8.59L12 13.17l4.59-4.58L18 10l-6 6-6-6 1.41-1.41z"

    // A clipboard with lines of text.
    readonly property string clipboard: "M19 3h-4.18C14.4 1.84 13.3 1 12 1c-1.3 0-2.4.84-2.82 2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm-7 0c.55 0 1 .45 1 1s-.45 1-1 1-1-.45-1-1 .45-1 1-1zm2 14H7v-2h7v2zm3-4H7v-2h10v2zm0-4H7V7h10v2z"

    // A cross (close).
    readonly property string cross: "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z"

    // A filled disc with a cross cut out.
    readonly property string crossDisc: "M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM14.83 7.47L16.53 9.17L13.7 12L16.53 14.83L14.83 16.53L12 13.7L9.17 16.53L7.47 14.83L10.3 12L7.47 9.17L9.17 7.47L12 10.3z"

    // A sheet of paper with a folded corner and lines of text.
    readonly property string document: "M14 2H6c-1.1 0-1.99.9-1.99 2L4 20c0 1.1.89 2 1.99 2H18c1.1 0 2-.9 2-2V8l-6-6zm2 16H8v-2h8v2zm0-4H8v-2h8v2zm-3-5V3.5L18.5 9H13z"

    // Two check marks.
    readonly property string doubleCheck: "M18 7l-1.41-1.41-6.34 6.34 1.41 1.41L18 7zm4.24-1.41L11.66 16.17 7.48 12l-1.41 1.41L11.66 19l12-12-1.42-1.41zM.41 13.41L6 19l1.41-1.41L1.83 12 .41 13.41z"

    // An arrow pointing down onto a line.
    readonly property string downloadToLine: "M19 9h-4V3H9v6H5l7 7 7-7zM5 18v2h14v-2H5z"

    // An arrow pointing down into an open tray.
    readonly property string downloadToTray: "M19 12v7H5v-7H3v7c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2v-7h-2zm-6 .67l2.59-2.58L17 11.5l-5 5-5-5 1.41-1.41L11 12.67V3h2z"

    // A filled disc with an exclamation mark cut out, square dot and stem.
    readonly property string exclamationDisc: "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 15h-2v-2h2v2zm0-4h-2V7h2v6z"

    // A filled disc with an exclamation mark cut out, round dot and rounded stem.
    readonly property string exclamationDiscRounded: "M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM11.4 6H12.6a0.5 0.5 0 0 1 0.5 0.5V13.5a0.5 0.5 0 0 1 -0.5 0.5H11.4a0.5 0.5 0 0 1 -0.5 -0.5V6.5a0.5 0.5 0 0 1 0.5 -0.5zM10.6 17 a1.4 1.4 0 1 0 2.8 0 a1.4 1.4 0 1 0 -2.8 0z"

    // A closed folder.
    readonly property string folder: "M10 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2h-8l-2-2z"

    // A gear wheel.
    readonly property string gear: "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L3.16 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.58 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z"

    // A globe with meridians and an equator.
    readonly property string globe: "M2.4 12 a9.6 9.6 0 1 0 19.2 0 a9.6 9.6 0 1 0 -19.2 0zM4 12 a8 8 0 1 0 16 0 a8 8 0 1 0 -16 0zM8.2 12 a3.8 8 0 1 0 7.6 0 a3.8 8 0 1 0 -7.6 0zM9.7 12 a2.3 8 0 1 0 4.6 0 a2.3 8 0 1 0 -4.6 0zM4.05 11.2H8.22V12.8H4.05zM9.71 11.2H14.29V12.8H9.71zM15.78 11.2H19.95V12.8H15.78z"

    // Six dots in two columns, a drag handle.
    readonly property string grip: "M9 5v2H5V5zm4 0v2h4V5zm-4 6v2H5v-2zm4 0v2h4v-2zm-4 6v2H5v-2zm4 0v2h4v-2z"

    // A ring around a letter i with a square dot and a straight stem.
    readonly property string info: "M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z"

    // A filled disc with a letter i cut out, round dot and rounded stem.
    readonly property string infoDisc: "M2 12 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0zM10.6 7.4 a1.4 1.4 0 1 0 2.8 0 a1.4 1.4 0 1 0 -2.8 0zM11.4 10.2H12.6a0.5 0.5 0 0 1 0.5 0.5V16.9a0.5 0.5 0 0 1 -0.5 0.5H11.4a0.5 0.5 0 0 1 -0.5 -0.5V10.7a0.5 0.5 0 0 1 0.5 -0.5z"

    // A thin ring around a letter i with a round dot and a rounded stem.
    readonly property string infoRounded: "M2.5 12 a9.5 9.5 0 1 0 19 0 a9.5 9.5 0 1 0 -19 0zM4.3 12 a7.7 7.7 0 1 0 15.4 0 a7.7 7.7 0 1 0 -15.4 0zM10.7 7.9 a1.3 1.3 0 1 0 2.6 0 a1.3 1.3 0 1 0 -2.6 0zM11.7 10.4H12.3a0.6 0.6 0 0 1 0.6 0.6V16.4a0.6 0.6 0 0 1 -0.6 0.6H11.7a0.6 0.6 0 0 1 -0.6 -0.6V11a0.6 0.6 0 0 1 0.6 -0.6z"

    // A lightning bolt.
    readonly property string lightning: "M7 2v11h3v9l7-12h-4l4-8z"

    // Two chain links.
    readonly property string link: "M3.9 12c0-1.71 1.39-3.1 3.1-3.1h4V7H7c-2.76 0-5 2.24-5 5s2.24 5 5 5h4v-1.9H7c-1.71 0-3.1-1.39-3.1-3.1zM8 13h8v-2H8v2zm9-6h-4v1.9h4c1.71 0 3.1 1.39 3.1 3.1s-1.39 3.1-3.1 3.1h-4V17h4c2.76 0 5-2.24 5-5s-2.24-5-5-5z"

    // Three bullets with three lines.
    readonly property string list: "M3 13h2v-2H3v2zm0 4h2v-2H3v2zm0-8h2V7H3v2zm4 4h14v-2H7v2zm0 4h14v-2H7v2zM7 7v2h14V7H7z"

    // A magnifying glass.
    readonly property string magnifier: "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 16 9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z"

    // Three bars with rounded ends.
    readonly property string menu: "M4 5H20a1 1 0 0 1 1 1V6a1 1 0 0 1 -1 1H4a1 1 0 0 1 -1 -1V6a1 1 0 0 1 1 -1zM4 11H20a1 1 0 0 1 1 1V12a1 1 0 0 1 -1 1H4a1 1 0 0 1 -1 -1V12a1 1 0 0 1 1 -1zM4 17H20a1 1 0 0 1 1 1V18a1 1 0 0 1 -1 1H4a1 1 0 0 1 -1 -1V18a1 1 0 0 1 1 -1z"

    // Two paths joining into one arrow.
    readonly property string merge: "M17 20.41L18.41 19 15 15.59 13.59 17 17 20.41zM7.5 8H11v5.59L5.59 19 7 20.41l6-6V8h3.5L12 3.5 7.5 8z"

    // A ring around a minus sign.
    readonly property string minusRing: "M7 11v2h10v-2H7zm5-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z"

    // A closed padlock with a keyhole.
    readonly property string padlock: "M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V10c0-1.1-.9-2-2-2zm-6 9c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 2zm3.1-9H8.9V6c0-1.71 1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 3.1 3.1v2z"

    // A pencil.
    readonly property string pencil: "M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04c.39-.39.39-1.02 0-1.41l-2.34-2.34c-.39-.39-1.02-.39-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"

    // A push pin.
    readonly property string pin: "M16 9V4l1 1c.55 0 1-.45 1-1s-.45-1-1-1H7c-.55 0-1 .45-1 1s.45 1 1 1l1-1v5c0 1.66-1.34 3-3 3v2h5.97v7l1 1 1-1v-7H19v-2c-1.66 0-3-1.34-3-3z"

    // A plus sign.
    readonly property string plus: "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z"

    // A QR code.
    readonly property string qrCode: "M3 11h8V3H3v8zm2-6h4v4H5V5zm8-2v8h8V3h-8zm6 6h-4V5h4v4zM3 21h8v-8H3v8zm2-6h4v4H5v-4zm13-2h-2v2h2v-2zm-4 0h2v4h-2v2h2v2h-2v2h2v-2h2v2h2v-2h-2v-2h2v-4h-2v2h-2v-4zm2 8v-2h-2v2h2z"

    // A QR code inside four corner brackets.
    readonly property string qrScanner: "M9.5 6.5v3h-3v-3h3M11 5H5v6h6V5zm-1.5 9.5v3h-3v-3h3M11 13H5v6h6v-6zm6.5-6.5v3h-3v-3h3M19 5h-6v6h6V5zm-6 8h1.5v1.5H13V13zm1.5 1.5H16V16h-1.5v-1.5zM16 13h1.5v1.5H16V13zm-3 3h1.5v1.5H13V16zm1.5 1.5H16V19h-1.5v-1.5zM16 16h1.5v1.5H16V16zm1.5-1.5H19V16h-1.5v-1.5zm0 3H19V19h-1.5v-1.5zM22 7h-2V4h-3V2h5v5zm0 15v-5h-2v3h-3v2h5zM2 22h5v-2H4v-3H2v5zM2 2v5h2V4h3V2H2z"

    // Four tiles of two sizes.
    readonly property string tiles: "M3 13h8V3H3v10zm0 8h8v-6H3v6zm10 0h8V11h-8v10zm0-18v6h8V3h-8z"

    // A triangle with an exclamation mark cut out.
    readonly property string warning: "M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z"
}
