#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QString>

// The app-info page. No navigation item leads to it.
class SettingsViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title CONSTANT)

public:
    using ViewModelBase::ViewModelBase;

    QString Title() const { return QStringLiteral("设置"); }
};
