#pragma once

#include "data/OperationLogRepository.h"

#include <QStringList>

#include <algorithm>

// The operation log, oldest first, as "operation|target|details".
inline QStringList LogLines(const OperationLogRepository& logs) {
    OperationLogList entries = logs.GetAllAsync();
    std::reverse(entries.begin(), entries.end());
    QStringList lines;
    for (const OperationLog& entry : entries)
        lines.append(entry.Operation + u'|' + entry.Target + u'|' + entry.Details);
    return lines;
}

// Each log line without its details: "operation|target".
inline QStringList LogHeads(const QStringList& logLines) {
    QStringList heads;
    for (const QString& line : logLines)
        heads.append(line.section(u'|', 0, 1));
    return heads;
}
