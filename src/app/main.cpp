#include "services/OperationLogCli.h"

#include <QStringList>

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (const std::optional<int> status = OperationLogCli::TryRun(args))
        return *status;

    // The desktop user interface starts here.
    return 0;
}
