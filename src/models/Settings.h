#pragma once

#include "models/ObservableObject.h"
#include "models/Property.h"

// Snapshot of the user settings carried by the whole-store export.
class Settings : public ObservableObject {
    Q_OBJECT
    TOLVANE_OBSERVABLE(QString, Theme, _theme) = QStringLiteral("Light");
    TOLVANE_OBSERVABLE(QString, Language, _language) = QStringLiteral("zh-CN");
    TOLVANE_OBSERVABLE(int, RefreshPeriod, _refreshPeriod) = 30;
    TOLVANE_OBSERVABLE(int, AutoLockMinutes, _autoLockMinutes) = 5;

public:
    using ObservableObject::ObservableObject;
};
