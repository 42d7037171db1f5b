#pragma once

#include "viewmodels/logs/OperationLogListModel.h"
#include "viewmodels/logs/OperationLogSortModel.h"
#include "viewmodels/logs/OperationLogViewModel.h"
#include "viewmodels/logs/PageSizeOptionListModel.h"

#include <QQmlEngine>

// The operation-log page's view models as QML types, so views declare them as property types. C++
// creates them; QML only receives them.

struct OperationLogViewModelForeign {
    Q_GADGET
    QML_FOREIGN(OperationLogViewModel)
    QML_NAMED_ELEMENT(OperationLogViewModel)
    QML_UNCREATABLE("Created by the shell")
};

struct OperationLogListModelForeign {
    Q_GADGET
    QML_FOREIGN(OperationLogListModel)
    QML_NAMED_ELEMENT(OperationLogListModel)
    QML_UNCREATABLE("Created by the shell")
};

struct PageSizeOptionListModelForeign {
    Q_GADGET
    QML_FOREIGN(PageSizeOptionListModel)
    QML_NAMED_ELEMENT(PageSizeOptionListModel)
    QML_UNCREATABLE("Created by the shell")
};

// The log table's own sorted view of the page's rows; the table makes it.
struct OperationLogSortModelForeign {
    Q_GADGET
    QML_FOREIGN(OperationLogSortModel)
    QML_NAMED_ELEMENT(OperationLogSortModel)
};
