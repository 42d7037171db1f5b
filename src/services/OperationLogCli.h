#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line that checks the operation log from a terminal or a script: adds a test
// entry and/or dumps the newest entries to a text file in the data folder, without a window.
namespace OperationLogCli {

inline const QString AddTestSwitch = QStringLiteral("--add-test-operationlog");
inline const QString DumpSwitch = QStringLiteral("--dump-operationlogs");
inline const QString DumpFileName = QStringLiteral("operationlogs_cli.txt");
// Entries written to the dump, newest first.
constexpr int DumpedEntries = 50;

// True when either switch is among the arguments (whole argument, any letter case).
bool IsRequested(const QStringList& args);

// Opens or creates the database, adds the test entry and/or writes the dump; prints
// nothing. Throws when a step fails.
void RunOperationLogCliAsync(const QStringList& args);

// The program's entry into the command line: nothing when no switch is given, else the
// exit status, after reporting a failure on standard error.
std::optional<int> TryRun(const QStringList& args);

} // namespace OperationLogCli
