#pragma once

#include <QString>

class OperationLogRepository;

// The one way the program adds to the operation log: every page, service and command line
// that records an operation goes through here, so that an entry is always made alike (a new
// identifier, the time of writing, the given texts).
//
// Throws what the log's store throws. Any thread; inside a transaction on the database's
// context, the entry is part of that transaction.
class OperationLogWriter {
public:
    explicit OperationLogWriter(OperationLogRepository& repository) : _repository(repository) {}

    // Adds one entry: an operation code ("op.add_category"), what it was done to, and details.
    void Write(const QString& operation, const QString& target,
               const QString& details = QStringLiteral(""));

private:
    OperationLogRepository& _repository;
};
