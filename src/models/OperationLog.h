#pragma once

#include "models/DateTime.h"
#include "models/Guid.h"

#include <QString>
#include <vector>

// One entry of the operation log: a plain value.
struct OperationLog {
    QUuid Id = Guid::NewGuid();
    DateTime Timestamp = DateTime::UtcNow();
    QString Operation = QStringLiteral("");
    QString Target = QStringLiteral("");
    QString Details = QStringLiteral("");
};

using OperationLogList = std::vector<OperationLog>;
