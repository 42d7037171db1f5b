#pragma once

#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"

#include <QQmlEngine>

// The shared view-model base types as QML types, so views declare them as property types. C++
// creates them; QML only receives them.

struct ViewModelBaseForeign {
    Q_GADGET
    QML_FOREIGN(ViewModelBase)
    QML_NAMED_ELEMENT(ViewModelBase)
    QML_UNCREATABLE("Created by the shell")
};

struct RelayCommandForeign {
    Q_GADGET
    QML_FOREIGN(RelayCommand)
    QML_NAMED_ELEMENT(RelayCommand)
    QML_UNCREATABLE("Created by the shell")
};
