import QtQuick
import QtQuick.Dialogs

// One file or folder picker over the main window; tells once what was chosen (nothing when the
// user cancelled) through `finished`.
Item {
    id: picker

    // "open", "openMany", "save" or "folder".
    required property string mode
    required property string title
    // "QR pictures (*.png *.jpg)" and the like.
    property var nameFilters: []
    property string suggestedName: ""
    property var hostWindow: null

    signal finished(var urls)

    FileDialog {
        id: files
        title: picker.title
        parentWindow: picker.hostWindow
        nameFilters: picker.nameFilters
        fileMode: picker.mode === "save" ? FileDialog.SaveFile
                : picker.mode === "openMany" ? FileDialog.OpenFiles : FileDialog.OpenFile
        onAccepted: picker.finished(fileMode === FileDialog.OpenFiles ? selectedFiles : [selectedFile])
        onRejected: picker.finished([])
    }

    FolderDialog {
        id: folders
        title: picker.title
        parentWindow: picker.hostWindow
        onAccepted: picker.finished([selectedFolder])
        onRejected: picker.finished([])
    }

    Component.onCompleted: {
        if (mode === "folder") {
            folders.open()
            return
        }
        if (mode === "save" && suggestedName.length > 0)
            files.selectedFile = files.currentFolder + "/" + suggestedName
        files.open()
    }
}
