/*
 * Saves the previous value before overwriting it, with a separate flag so that a variable that was
 * unset is unset again, not left empty.
 */
#include "support/TempDataHome.h"

#include "data/DatabaseContext.h"

#include <QDir>

TempDataHome::TempDataHome()
    : _previous(qgetenv("XDG_DATA_HOME")),
      _hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", _dir.path().toUtf8());
}

TempDataHome::~TempDataHome() {
    if (_hadPrevious)
        qputenv("XDG_DATA_HOME", _previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataHome::DataFolder() const {
    return QDir(_dir.path()).filePath(DatabaseContext::DataFolderName);
}
