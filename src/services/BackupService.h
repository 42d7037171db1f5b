#pragma once

class AccountRepository;
class CategoryRepository;
class ISecurityService;
class OperationLogRepository;
class SettingsRepository;

// Writes and reads the encrypted backup files. The main view model creates the one instance
// and hands it to the backup page.
class BackupService {
public:
    BackupService(AccountRepository& accountRepository, CategoryRepository& categoryRepository,
                  SettingsRepository& settingsRepository,
                  OperationLogRepository& operationLogRepository, ISecurityService& securityService)
        : _accountRepository(accountRepository), _categoryRepository(categoryRepository),
          _settingsRepository(settingsRepository), _operationLogRepository(operationLogRepository),
          _securityService(securityService) {}

private:
    AccountRepository& _accountRepository;
    CategoryRepository& _categoryRepository;
    SettingsRepository& _settingsRepository;
    OperationLogRepository& _operationLogRepository;
    ISecurityService& _securityService;
};
