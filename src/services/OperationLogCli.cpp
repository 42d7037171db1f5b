#include "services/OperationLogCli.h"

#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "utils/SafeFile.h"

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace OperationLogCli {

namespace {

bool HasSwitch(const QStringList& args, const QString& name) {
    return args.contains(name, Qt::CaseInsensitive);
}

// `count` is the number of entries the full list holds; `logs` the newest of them.
QByteArray DumpText(int count, const OperationLogList& logs) {
    QString text =
        QStringLiteral("OperationLogs.Count=") + QString::number(count) + QLatin1Char('\n');
    for (const OperationLog& log : logs) {
        text += log.Timestamp.ToRoundTripString() + QLatin1Char('\t') + log.Operation +
                QLatin1Char('\t') + log.Target + QLatin1Char('\t') + log.Details +
                QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace

bool IsRequested(const QStringList& args) {
    return HasSwitch(args, AddTestSwitch) || HasSwitch(args, DumpSwitch);
}

void RunOperationLogCliAsync(const QStringList& args) {
    const DatabaseContext context;
    context.InitializeAsync();
    OperationLogRepository repository(context);

    if (HasSwitch(args, AddTestSwitch)) {
        OperationLog log;
        log.Operation = QStringLiteral("op.test_log");
        log.Target = QStringLiteral("CLI");
        log.Details = DateTime::UtcNow().ToRoundTripString();
        repository.AddAsync(log);
    }

    if (HasSwitch(args, DumpSwitch)) {
        const QString path = QDir(context.DataFolder()).filePath(DumpFileName);
        // The count is that of the full list, which holds at most MaxEntries; only the entries
        // written are read. The entries name accounts: the owner's alone.
        const int count = std::min(repository.GetCountAsync(), OperationLogRepository::MaxEntries);
        SafeFile::WriteReplacing(path, DumpText(count, repository.GetRecentAsync(DumpedEntries)),
                                 true);
    }
}

std::optional<int> TryRun(const QStringList& args) {
    if (!IsRequested(args))
        return std::nullopt;
    try {
        RunOperationLogCliAsync(args);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace OperationLogCli
