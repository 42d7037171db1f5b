/*
 * Runs DatabaseContext against real SQLite files and checks the schema, the upgrade of older
 * tables, the choice and permissions of the data folder, and the handling of kept connections. A
 * test first fixes the environment, usually with TempDataHome, and then builds the context,
 * because the constructor already settles and creates the folder. InitializeAsync then creates or
 * upgrades the tables. The results are read back through RawSql, which looks at the file by
 * itself, or through OperationLogRepository, which goes through the context's own connections.
 */
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "support/RawSql.h"
#include "support/TempDataHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <latch>
#include <mutex>
#include <set>
#include <sqlite3.h>

namespace {

// The automatic index of a primary key has a NULL sql, and joining NULL with || would turn its
// whole row into NULL, hence the ifnull. The fixed order lets two snapshots be compared as plain
// lists.
const QString SchemaQuery =
    QStringLiteral("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master "
                   "ORDER BY type, name");

// Gives the column names in table order, so a column appended by ALTER TABLE shows up last. An
// unknown table gives an empty list, not an error. The name is pasted into the SQL, so pass plain
// table names only.
QStringList Columns(const DatabaseContext& context, const QString& table) {
    return RawSql::Column(context,
                          QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

// Sets an environment variable for the lifetime of the object (unset when `value` is null).
class ScopedEnv {
public:
    // The old value is read in the initializer list, before the body changes the variable.
    // _hadPrevious is kept apart because writing back an empty _previous would leave an empty
    // variable where there was none.
    ScopedEnv(const char* name, const QString& value)
        : _name(name), _previous(qgetenv(name)), _hadPrevious(qEnvironmentVariableIsSet(name)) {
        // Null and empty differ here: QString() removes the variable, while an empty non-null
        // string sets it to empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (_hadPrevious)
            qputenv(_name, _previous);
        else
            qunsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* _name;
    QByteArray _previous;
    bool _hadPrevious;
};

// Mode 0700 in Unix terms.
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Used as a mask: QFile::permissions also reports the flags of the current user, such as ReadUser,
// which would make a direct comparison with OwnerOnly fail.
constexpr QFile::Permissions AllPermissions = OwnerOnly | QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;

// The current folder belongs to the whole process, so it is put back when the test ends, also when
// a failed check returns early.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& path) : _previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~ScopedCurrentDir() { QDir::setCurrent(_previous); }

private:
    QString _previous;
};

// The random Id lets the same statement run twice on one table without a primary key clash. There
// is no closing semicolon, so callers can join several copies with "; ".
const QString AddLogRow = QStringLiteral(
    "INSERT INTO OperationLogs (Id, Timestamp, Operation) "
    "VALUES (lower(hex(randomblob(16))), '2024-05-01T10:00:00.0000000Z', 'op.test')");

// How many of the process's open files are the file at `path`.
int OpenFilesOf(const QString& path) {
    // The links in /proc show resolved paths, so the given path is resolved too. The file must
    // still exist at this point, as canonicalFilePath gives an empty string otherwise.
    const QString target = QFileInfo(path).canonicalFilePath();
    // QDir::System is needed to list links whose target is no ordinary path, such as sockets and
    // pipes. The listing relies on Linux's /proc.
    const QFileInfoList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System);
    // Counts descriptors, not files: two connections that each opened the same database file count
    // as two.
    return int(std::count_if(descriptors.cbegin(), descriptors.cend(),
                             [&](const QFileInfo& fd) { return fd.symLinkTarget() == target; }));
}

// Says how the row is written in readsSeeWhatOthersCommitted: the first two use raw SQL, the last
// two go through the repository that also does the reading.
enum class Writer { OtherConnection, OtherContext, Transaction, OtherThread };

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. Every test makes its own temporary folder, so no stored rows pass
// from one to the next.
class DatabaseContextTest : public QObject {
    Q_OBJECT

private slots:
    void freshInitializeCreatesSchema() {
        TempDataHome home;
        const DatabaseContext context;
        QVERIFY(QFileInfo(home.DataFolder()).isDir());
        // The constructor makes the folder but not the file; that first appears with
        // InitializeAsync.
        QVERIFY(!QFileInfo::exists(context.DatabasePath()));

        // In spite of its name the call has done its work when it returns, and the checks below
        // read the result straight away.
        context.InitializeAsync();

        QCOMPARE(context.DatabasePath(),
                 QDir(home.DataFolder()).filePath(QStringLiteral("Tolvane.db")));
        // Folder and file hold the secrets: nobody but the owner gets in.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(!(QFile::permissions(home.DataFolder()) & others));
        QVERIFY(!(QFile::permissions(context.DatabasePath()) & others));
        // The list is compared in full, so an additional table fails the test too. Sorting it here
        // keeps the check independent of the order of creation.
        QStringList tables = RawSql::Column(
            context, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        tables.sort();
        QCOMPARE(tables, (QStringList{"Accounts", "Categories", "OperationLogs", "ServiceProviders",
                                      "Settings"}));
        // Secondary indexes only: the primary keys' own indexes have no SQL.
        QStringList indexes = RawSql::Column(
            context, QStringLiteral("SELECT m.tbl_name || '.' || i.name || ' ' || m.name "
                                    "FROM sqlite_master m, pragma_index_info(m.name) i "
                                    "WHERE m.type = 'index' AND m.sql IS NOT NULL"));
        indexes.sort();
        // Each entry reads table.column and then the index name. An index over two columns would
        // give two entries, so this also proves that each index covers a single column.
        QCOMPARE(indexes, (QStringList{"Accounts.GroupName idx_accounts_group",
                                       "Accounts.IsFavorite idx_accounts_favorite",
                                       "Accounts.Issuer idx_accounts_issuer",
                                       "Accounts.Name idx_accounts_name",
                                       "OperationLogs.Timestamp idx_operationlogs_timestamp"}));
        // The migrated columns come from the script itself; nothing is appended twice.
        QCOMPARE(Columns(context, QStringLiteral("Categories")),
                 (QStringList{"Id", "Name", "Description", "SortOrder"}));
        // IconColor stands fourth because the script creates it there; in a table extended by the
        // migration it comes last, as migratesOlderTables expects.
        QCOMPARE(Columns(context, QStringLiteral("ServiceProviders")),
                 (QStringList{"Id", "Name", "IconPath", "IconColor", "Description", "SortOrder",
                              "CreatedAt", "IsBuiltIn"}));
    }

    void secondInitializeChangesNothing() {
        TempDataHome home;
        const DatabaseContext context;
        context.InitializeAsync();
        // The row guards against a table being dropped and made again with the same SQL, which the
        // comparison of the schema text alone would not notice.
        RawSql::Execute(context,
                        QStringLiteral("INSERT INTO Settings (Key, Value) VALUES ('k', 'v')"));
        const QStringList schema = RawSql::Column(context, SchemaQuery);

        context.InitializeAsync();

        QCOMPARE(RawSql::Column(context, SchemaQuery), schema);
        QCOMPARE(RawSql::Value(context, QStringLiteral("SELECT Value FROM Settings")),
                 QStringLiteral("v"));
    }

    // Each row holds the SQL of an old table, the table's name, its expected columns in order
    // after the upgrade, and a probe query with its expected text.
    void migratesOlderTables_data() {
        QTest::addColumn<QString>("oldTable");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("probed");

        // quote() tells an empty string ('') from a missing value (NULL). The existing category
        // must get an empty Description and keep its row.
        QTest::newRow("categories without Description")
            << "CREATE TABLE Categories (Id TEXT PRIMARY KEY, Name TEXT NOT NULL, SortOrder "
               "INTEGER NOT NULL DEFAULT 0); INSERT INTO Categories VALUES ('c1', 'Work', 3);"
            << "Categories" << QStringList{"Id", "Name", "SortOrder", "Description"}
            << "SELECT quote(Description) FROM Categories"
            << "''";
        // Unlike Description, an added IconColor stays NULL in existing rows.
        QTest::newRow("providers without IconColor")
            << "CREATE TABLE ServiceProviders (Id TEXT PRIMARY KEY, Name TEXT NOT NULL, IconPath "
               "TEXT, Description TEXT, SortOrder INTEGER NOT NULL DEFAULT 0, CreatedAt TEXT NOT "
               "NULL, IsBuiltIn INTEGER NOT NULL DEFAULT 0); INSERT INTO ServiceProviders (Id, "
               "Name, CreatedAt) VALUES ('p1', 'GitHub', 'x');"
            << "ServiceProviders"
            << QStringList{"Id",        "Name",      "IconPath",  "Description",
                           "SortOrder", "CreatedAt", "IsBuiltIn", "IconColor"}
            << "SELECT quote(IconColor) FROM ServiceProviders"
            << "NULL";
        // SQLite compares column names without regard to case, so adding Description next to
        // DESCRIPTION would fail as a duplicate. The table is empty, so the probe gives 0; the
        // unchanged column list is the real check.
        QTest::newRow("Description in other letter case")
            << "CREATE TABLE Categories (Id TEXT PRIMARY KEY, Name TEXT NOT NULL, DESCRIPTION "
               "TEXT, SortOrder INTEGER NOT NULL DEFAULT 0);"
            << "Categories" << QStringList{"Id", "Name", "DESCRIPTION", "SortOrder"}
            << "SELECT count(*) FROM Categories"
            << "0";
        // The table also lacks IconPath and SortOrder, and they stay absent: the upgrade does not
        // fill in every missing column.
        QTest::newRow("IconColor in other letter case")
            << "CREATE TABLE ServiceProviders (Id TEXT PRIMARY KEY, Name TEXT NOT NULL, "
               "iconcolor TEXT, CreatedAt TEXT NOT NULL);"
            << "ServiceProviders" << QStringList{"Id", "Name", "iconcolor", "CreatedAt"}
            << "SELECT count(*) FROM ServiceProviders"
            << "0";
    }
    void migratesOlderTables() {
        QFETCH(QString, oldTable);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QString, probe);
        QFETCH(QString, probed);
        TempDataHome home;
        const DatabaseContext context;
        // The old table must be there before the first InitializeAsync, so that the upgrade meets
        // it as it would in an existing store. The context comes earlier because its constructor
        // makes the folder for the file.
        RawSql::Execute(context, oldTable);

        context.InitializeAsync();

        QCOMPARE(Columns(context, table), columns);
        QCOMPARE(RawSql::Value(context, probe), probed);
    }

    void initializeFailsOnDamagedFile() {
        TempDataHome home;
        const DatabaseContext context;
        QFile file(context.DatabasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes lack the SQLite file header, so SQLite rejects the file when it first reads
        // it. An empty file would not do, since SQLite takes that for a new database.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY_THROWS_EXCEPTION(SqliteError, context.InitializeAsync());
    }

    // xdg and home are the values for the two environment variables, null meaning unset. created
    // lists the parent folders the context has to make itself, apart from its own folder.
    void dataFolderLocation_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expectedBase");
        QTest::addColumn<QStringList>("created");

        // "@home", "@root" and "@cwd" stand for the temporary folders of the test; the home
        // folder exists with an empty .local/share, or as "@root/bare" without one.
        QTest::newRow("absolute XDG_DATA_HOME") << "@root/xdg"
                                                << "@home"
                                                << "@root/xdg" << QStringList{};
        // A relative path would point elsewhere with every change of the current folder, so the
        // home share is expected instead.
        QTest::newRow("relative XDG_DATA_HOME ignored") << "relative/xdg"
                                                        << "@home"
                                                        << "@home/.local/share" << QStringList{};
        QTest::newRow("unset XDG_DATA_HOME") << QString() << "@home"
                                             << "@home/.local/share" << QStringList{};
        // A missing base is made, so that every start finds the same store.
        QTest::newRow("missing XDG_DATA_HOME folder")
            << "@root/missing/xdg"
            << "@home"
            << "@root/missing/xdg" << QStringList{"@root/missing", "@root/missing/xdg"};
        QTest::newRow("missing home share")
            << QString() << "@root/bare"
            << "@root/bare/.local/share"
            << QStringList{"@root/bare/.local", "@root/bare/.local/share"};
        // Without a usable home there is nowhere else to go.
        QTest::newRow("home missing") << QString() << "@root/nobody"
                                      << "@cwd" << QStringList{};
        QTest::newRow("home unset") << QString() << QString() << "@cwd" << QStringList{};
        // The value is not expanded and stays a relative path, which is refused like an unset
        // home.
        QTest::newRow("home relative") << QString() << "home"
                                       << "@cwd" << QStringList{};
        // A regular file takes the place of the share folder, so nothing can be created below it
        // and the current folder is used.
        QTest::newRow("share is a file") << QString() << "@root/filed"
                                         << "@cwd" << QStringList{};
    }
    void dataFolderLocation() {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(QString, expectedBase);
        QFETCH(QStringList, created);
        // Declared before the guards below, so it is destroyed after them: the process leaves the
        // folder and gets its environment back before the folder is deleted.
        QTemporaryDir root;
        const QString cwd = root.filePath(QStringLiteral("cwd"));
        QVERIFY(QDir().mkpath(cwd));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("xdg"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("home/.local/share"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("bare"))));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("filed/.local"))));
        QFile share(root.filePath(QStringLiteral("filed/.local/share")));
        QVERIFY(share.open(QIODevice::WriteOnly));
        share.close();
        // The parameter is a copy that replace changes in place. The return type is deduced as a
        // QString by value, so no reference to that copy gets out.
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("@root"), root.path())
                .replace(QStringLiteral("@home"), root.filePath(QStringLiteral("home")))
                .replace(QStringLiteral("@cwd"), cwd);
        };
        // Null is handed on as null, because ScopedEnv takes it as the order to unset the
        // variable.
        const ScopedEnv homeEnv("HOME", home.isNull() ? QString() : expand(home));
        const ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.isNull() ? QString() : expand(xdg));
        const ScopedCurrentDir inCwd(cwd);

        // Environment and current folder must be set by now, as the constructor reads them.
        // InitializeAsync is not called: the constructor alone has to make the folders.
        const DatabaseContext context;

        const QString folder =
            QDir(expand(expectedBase)).filePath(QStringLiteral("Tolvane-Desktop"));
        // absoluteFilePath resolves against the current folder, so the @cwd rows hold even if the
        // path is relative, but only while inCwd is alive.
        QCOMPARE(QFileInfo(context.DatabasePath()).absoluteFilePath(),
                 QDir(folder).filePath(QStringLiteral("Tolvane.db")));
        QVERIFY(QFileInfo(folder).isDir());
        // Folders that the context had to make on the way must be as private as its own. Those
        // that the test made, such as @root/xdg, are not checked for permissions.
        for (const QString& path : created + QStringList{folder}) {
            QVERIFY2(QFileInfo(expand(path)).isDir(), qPrintable(path));
            QCOMPARE(QFile::permissions(expand(path)) & AllPermissions, OwnerOnly);
        }
    }

    // Connections kept from one operation to the next must not show what the file held before.
    void readsSeeWhatOthersCommitted_data() {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("another connection") << Writer::OtherConnection;
        QTest::newRow("another context") << Writer::OtherContext;
        QTest::newRow("a transaction") << Writer::Transaction;
        QTest::newRow("another thread") << Writer::OtherThread;
    }
    void readsSeeWhatOthersCommitted() {
        QFETCH(Writer, writer);
        TempDataHome home;
        const DatabaseContext context;
        context.InitializeAsync();
        OperationLogRepository logs(context);
        // More than a check of the start value: this read gives the context a used connection,
        // which could then show an old view after the write.
        QCOMPARE(logs.GetCountAsync(), 0);

        // Holds logs by reference, so the thread that runs it must be finished before logs goes
        // away; the wait below sees to that.
        const auto add = [&logs] {
            OperationLog log;
            log.Operation = QStringLiteral("op.test");
            logs.AddAsync(log);
        };
        switch (writer) {
        case Writer::OtherConnection:
            RawSql::Execute(context, AddLogRow);
            break;
        case Writer::OtherContext: {
            // Finds the same file because the environment is unchanged, and needs no
            // InitializeAsync because the tables exist already.
            const DatabaseContext other;
            RawSql::Execute(other, AddLogRow);
            break;
        }
        case Writer::Transaction:
            // add writes through the same context inside the transaction; the count is taken after
            // the call has returned, when the row must be visible.
            context.RunInTransaction(add);
            break;
        case Writer::OtherThread: {
            const std::unique_ptr<QThread> thread(QThread::create(add));
            thread->start();
            QVERIFY(thread->wait());
            break;
        }
        }

        QCOMPARE(logs.GetCountAsync(), 1);
    }

    // A test's fresh store, or a file put in the store's place, is what the next read sees.
    void aDeletedOrReplacedStoreIsReadAfresh_data() {
        // The store holds one row before the change, so the expected 0 or 2 cannot be mistaken for
        // a stale 1.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("count");
        QTest::newRow("deleted and created anew") << false << 0;
        QTest::newRow("replaced by another file") << true << 2;
    }
    void aDeletedOrReplacedStoreIsReadAfresh() {
        QFETCH(bool, replace);
        QFETCH(int, count);
        TempDataHome home;
        const DatabaseContext context;
        context.InitializeAsync();
        RawSql::Execute(context, AddLogRow);
        const OperationLogRepository logs(context);
        QCOMPARE(logs.GetCountAsync(), 1);

        if (replace) {
            const QString other = context.DatabasePath() + QStringLiteral(".new");
            // The connection is a temporary that is gone at the end of the statement, so it no
            // longer holds the new file when the file is moved.
            SqliteConnection(other).Execute(
                QStringLiteral("CREATE TABLE OperationLogs (Id TEXT PRIMARY KEY, Timestamp TEXT "
                               "NOT NULL, Operation TEXT NOT NULL, Target TEXT, Details TEXT); ") +
                AddLogRow + QStringLiteral("; ") + AddLogRow);
            // QFile::rename refuses an existing target, while POSIX rename replaces it in one
            // step. A connection still open keeps the old file, which has lost its name.
            QCOMPARE(std::rename(QFile::encodeName(other).constData(),
                                 QFile::encodeName(context.DatabasePath()).constData()),
                     0);
        } else {
            // On Unix an open file can be removed, and a connection that holds it goes on reading
            // the deleted data. The new store must be found by its path.
            QVERIFY(QFile::remove(context.DatabasePath()));
            context.InitializeAsync();
        }

        QCOMPARE(logs.GetCountAsync(), count);
    }

    // Work that ends inside a transaction must not leave the next operation a connection that
    // holds the file's lock and an old view of it.
    void aConnectionLeftInATransactionIsNotReused() {
        TempDataHome home;
        const DatabaseContext context;
        context.InitializeAsync();
        {
            // The block ends the use of the connection while its transaction is still open.
            const PooledConnection connection = context.OpenConnection();
            // A plain BEGIN takes no lock yet; the SELECT does, and it also fixes the view of the
            // file.
            connection->Execute(QStringLiteral("BEGIN; SELECT COUNT(*) FROM OperationLogs"));
        }
        // A writer that does not wait: a read lock still held would fail its commit at once.
        SqliteConnection writer(context.DatabasePath());
        // Opened by hand because the timeout is set on the native handle before the first
        // statement.
        writer.Open();
        sqlite3_busy_timeout(writer.Handle(), 0);
        writer.Execute(AddLogRow);

        QCOMPARE(OperationLogRepository(context).GetCountAsync(), 1);
    }

    // Threads that work at once each get a connection of their own; a few are kept for later
    // operations, and the context closes them when it goes away.
    void connectionsOfManyThreadsAreClosedInTheEnd() {
        constexpr int Threads = 16;
        TempDataHome home;
        auto context = std::make_unique<DatabaseContext>();
        context->InitializeAsync();
        const QString path = context->DatabasePath();
        // No thread lets go of its connection before all 16 hold one. Without this an early thread
        // could give its connection back for a later one to use, and fewer than 16 handles would
        // be seen.
        std::latch allHoldOne(Threads);
        std::mutex handlesMutex;
        std::set<sqlite3*> handles;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < Threads; ++i) {
            threads.emplace_back(QThread::create([&] {
                const PooledConnection connection = context->OpenConnection();
                {
                    // The lock has its own block so that it is released before the wait at the
                    // latch. Held longer, it would keep the other threads from arriving and all
                    // would hang.
                    const std::lock_guard lock(handlesMutex);
                    handles.insert(connection->Handle());
                }
                allHoldOne.arrive_and_wait();
            }));
        }
        for (const auto& thread : threads)
            thread->start();
        for (const auto& thread : threads)
            QVERIFY(thread->wait());

        QCOMPARE(int(handles.size()), Threads);
        // All threads have finished, so fewer than 16 open descriptors means that some returned
        // connections were closed, not kept.
        QVERIFY(OpenFilesOf(path) < Threads);
        // path was copied earlier because the context is gone after this. The temporary home still
        // exists, which OpenFilesOf needs to resolve the path.
        context.reset();
        QCOMPARE(OpenFilesOf(path), 0);
    }

    // An older version, or the user, may have made the folder readable by others.
    void existingDataFolderIsTightened() {
        TempDataHome home;
        QVERIFY(QDir().mkpath(home.DataFolder()));
        // Mode 0755, the usual one for a new folder.
        QVERIFY(QFile::setPermissions(home.DataFolder(), OwnerOnly | QFile::ReadGroup |
                                                             QFile::ExeGroup | QFile::ReadOther |
                                                             QFile::ExeOther));
        const DatabaseContext context;
        QCOMPARE(QFile::permissions(home.DataFolder()) & AllPermissions, OwnerOnly);
    }
};

// Runs without a GUI, so no display is needed. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(DatabaseContextTest)
#include "tst_databasecontext.moc"
