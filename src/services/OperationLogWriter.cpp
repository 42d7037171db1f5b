/*
 * Builds a log entry from three texts, leaving its other fields at their defaults, and stores it.
 */
#include "services/OperationLogWriter.h"

#include "data/OperationLogRepository.h"

void OperationLogWriter::Write(const QString& operation, const QString& target,
                               const QString& details) {
    _repository.AddAsync(
        OperationLog{.Operation = operation, .Target = target, .Details = details});
}
