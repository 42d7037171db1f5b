#pragma once

#include "viewmodels/logs/OperationLogViewModel.h"

#include <QQmlEngine>

// The operation-log page's view models as QML types, so views declare them as property types and
// the main window picks a page by its view model's type. C++ creates them; QML only receives them.

struct OperationLogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(OperationLogViewModel)
    QML_NAMED_ELEMENT(OperationLogViewModel)
    QML_UNCREATABLE("Created by the shell")
};
