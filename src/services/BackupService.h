#pragma once

#include "models/Account.h"
#include "models/BackupRecords.h"
#include "models/DateTime.h"
#include "services/OperationLogWriter.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>

class AccountRepository;
class CategoryRepository;
class ISecurityService;
class OperationLogRepository;
class SettingsRepository;

// Merge keeps the stored accounts and adds to them; Overwrite deletes every stored account first.
enum class ImportMode { Merge = 0, Overwrite = 1 };

// What a merge does with a backup account or category that is already stored.
enum class ConflictStrategy { Skip = 0, Overwrite = 1, Rename = 2 };

// The outcome of a restore. On failure every count is 0: nothing was written.
struct ImportResult {
    bool Success = false;
    QString ErrorMessage = QStringLiteral("");
    int AccountsImported = 0;
    int AccountsUpdated = 0;
    int AccountsSkipped = 0;
    int AccountsDeleted = 0;
    int CategoriesImported = 0;
    int CategoriesSkipped = 0;
    // Settings the backup holds under keys this program does not use: left out.
    int SettingsSkipped = 0;
};

// A backup whose signature, encryption and content have been checked, ready to be written.
struct OpenedBackup {
    BackupData Data;
    // Per account of Data, the secret text to store: the backup's own, or an old plain secret
    // sealed under the session password.
    QStringList Secrets;
};

// A restore refused with the text the user is shown.
class BackupImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the encrypted backup of the accounts and categories (and, when asked, the settings and the
// operation log) and restores one into the store; writes the backup file it made and records
// each export and restore in the operation log. Reads no file.
//
// The export comes whole and in two halves, so that the slow half can leave the UI thread:
// CollectBackupData uses the repositories and runs on the UI thread; SealBackupData does the key
// derivation and cipher work, touches no repository and may run on any thread. ImportAsync may
// run on any thread (the page runs it on a worker): it works on the secrets on all cores and
// writes in one transaction on its own thread's connection.
class BackupService {
public:
    static constexpr int BackupKeyIterations = 200'000;
    static inline const QString BackupFileExtension = QStringLiteral(".tolvanebackup");
    // Appended to the name of an account or category that a Rename restore copies.
    static inline const QString RenameSuffix = QStringLiteral(" (导入)");

    static inline const QString SignatureFailedMessage =
        QStringLiteral("数据签名验证失败，文件可能已被篡改或密码错误");
    static inline const QString DecryptionFailedMessage = QStringLiteral("解密失败，密码错误");
    static inline const QString PayloadFormatMessage = QStringLiteral("备份数据格式错误");
    static inline const QString ImportFailedPrefix = QStringLiteral("导入失败: ");

    BackupService(AccountRepository& accountRepository, CategoryRepository& categoryRepository,
                  SettingsRepository& settingsRepository,
                  OperationLogRepository& operationLogRepository, ISecurityService& securityService)
        : _accountRepository(accountRepository), _categoryRepository(categoryRepository),
          _settingsRepository(settingsRepository), _operationLogRepository(operationLogRepository),
          _logWriter(operationLogRepository), _securityService(securityService) {}

    // The signed, encrypted backup of the store. Throws "Locked" while the store is locked, and
    // what the store or the cipher throws.
    BackupFile ExportAsync(const QString& backupPassword, bool includeSettings, bool includeLogs);
    // What a backup holds, read from the store: the secrets in their stored encrypted form.
    BackupData CollectBackupData(bool includeSettings, bool includeLogs);
    // The envelope around `data`: encrypted and signed under `backupPassword`.
    BackupFile SealBackupData(const BackupData& data, const QString& backupPassword) const;

    // Restores a backup in one transaction: every failure is reported in the result, with the
    // store as it was. A payload that lacks its account list, category list or settings, or an
    // account that breaks the account rules, is refused whole. Settings under keys the program
    // does not use are left out and counted.
    ImportResult ImportAsync(const BackupFile& backupFile, const QString& backupPassword,
                             ImportMode mode, ConflictStrategy conflictStrategy);

    // Writes `backupFile` to `path` in one step, for the owner alone (a planted symbolic link is
    // refused), then records it: the last-backup time in the settings and "op.export_backup" with
    // the file's name and the counts in the operation log. Returns that time. Throws what the
    // write or the stores throw; a backup that is not safely on disk is not recorded.
    DateTime SaveBackupFile(const BackupFile& backupFile, const QString& path);
    // Records a finished restore from the file at `path` in the operation log: "op.import_backup"
    // with the file's name and the counts of `result`. Throws what the log's store throws.
    void RecordRestore(const ImportResult& result, const QString& path);

    // True for an envelope that is present and has a version, encrypted data and a signature,
    // none of them blank. Nothing else is compared.
    static bool ValidateBackupFile(const std::optional<BackupFile>& backupFile);
    // "Tolvane_Backup_" + the local time "yyyyMMdd_HHmmss" + BackupFileExtension.
    static QString GenerateBackupFileName();

private:
    // Checks the signature, decrypts and reads the payload, checks it whole and checks that every
    // secret opens under the session password or the empty one, sealing old plain secrets.
    // Throws BackupImportError, or another error that FailedImport turns into its text.
    OpenedBackup OpenBackup(const BackupFile& backupFile, const QString& backupPassword);
    // Writes the backup into the store in one transaction: on any error everything is rolled
    // back and the error thrown.
    ImportResult RestoreBackup(const OpenedBackup& backup, ImportMode mode,
                               ConflictStrategy conflictStrategy);
    // The result of a restore that failed with `error`.
    static ImportResult FailedImport(const std::exception_ptr& error);
    QString EncryptBackupData(const QString& plainText, const QString& password) const;
    // Throws CryptographicError for a text without four parts or a tag that does not verify;
    // std::runtime_error for bad Base64, a nonce or tag of the wrong length, or bytes that are not
    // UTF-8.
    QString DecryptBackupData(const QString& cipherText, const QString& password) const;
    static QString GenerateSignature(const QString& data, const QString& key);
    // The secrets to store, worked out on all cores. Throws when an account breaks the account
    // rules (a sealed secret judged by what it opens to) or a secret opens under neither password.
    QStringList PrepareSecrets(const std::vector<BackupAccount>& accounts);
    static AccountPtr ConvertToAccount(const BackupAccount& backupAccount, const QString& secret);
    void EnsureUnlocked() const;

    AccountRepository& _accountRepository;
    CategoryRepository& _categoryRepository;
    SettingsRepository& _settingsRepository;
    OperationLogRepository& _operationLogRepository;
    OperationLogWriter _logWriter;
    ISecurityService& _securityService;

    friend class BackupServiceTest;
};
