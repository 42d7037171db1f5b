#pragma once

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/ServiceProviderRepository.h"
#include "data/SettingsRepository.h"
#include "services/BackupService.h"
#include "services/CategoryService.h"
#include "services/ClipboardClearService.h"
#include "services/IAccountService.h"
#include "services/IMessageService.h"
#include "services/INtpTimeProvider.h"
#include "services/OperationLogWriter.h"
#include "services/OtpService.h"
#include "services/SecurityService.h"
#include "services/ServiceErrors.h"
#include "services/ServiceProviderService.h"
#include "services/StorageService.h"
#include "services/TimeService.h"
#include "support/TempDataHome.h"
#include "viewmodels/shell/MainViewModel.h"

#include <QTest>

#include <memory>

// Accounts held in memory; counts the reads and can refuse everything as a locked store does.
class FakeAccountService : public IAccountService {
public:
    AccountList Accounts;
    int Reads = 0;
    bool IsLocked = false;

    AccountList GetAllAccountsAsync() override {
        EnsureUnlocked();
        ++Reads;
        return Accounts;
    }
    AccountPtr GetAccountByIdAsync(const QUuid& id) override {
        EnsureUnlocked();
        for (const AccountPtr& account : Accounts)
            if (account->Id() == id)
                return account;
        return nullptr;
    }
    void AddAccountAsync(Account& account) override {
        EnsureUnlocked();
        Accounts.push_back(Copy(account));
    }
    void UpdateAccountAsync(Account&) override { EnsureUnlocked(); }
    void DeleteAccountAsync(const QUuid& id) override {
        EnsureUnlocked();
        std::erase_if(Accounts, [&](const AccountPtr& a) { return a->Id() == id; });
    }

    static AccountPtr Make(const QString& name, const QString& issuer) {
        auto account = std::make_shared<Account>();
        account->SetName(name);
        account->SetIssuer(issuer);
        account->SetSecret(QStringLiteral("JBSWY3DPEHPK3PXP"));
        return account;
    }

private:
    void EnsureUnlocked() const {
        if (IsLocked)
            throw InvalidOperationError("Locked");
    }
    static AccountPtr Copy(const Account& account) {
        AccountPtr copy = Make(account.Name(), account.Issuer());
        copy->SetId(account.Id());
        return copy;
    }
};

// An NTP server that never answers.
class SilentNtpTimeProvider : public INtpTimeProvider {
public:
    std::optional<DateTime> GetNetworkTimeAsync(const QString&, int) override { return {}; }
    std::optional<int64_t> GetTimeOffsetAsync(const QString&, int) override { return {}; }
};

// The services the main view model is built with, over a fresh data folder. The database is
// created, and the secret store unlocked with the empty password, only by InitializeDatabase,
// as start-up does.
struct ShellFixture {
    TempDataHome Home;
    DatabaseContext Database;
    AccountRepository Accounts{Database};
    CategoryRepository Categories{Database};
    OperationLogRepository Logs{Database};
    OperationLogWriter LogWriter{Logs};
    SettingsRepository Settings{Database};
    ServiceProviderRepository Providers{Database};
    ServiceProviderService ProviderStore{Providers, LogWriter};
    SecurityService Security{Settings, Accounts};
    StorageService Storage{Database, Accounts, Settings, LogWriter, Security};
    FakeAccountService AccountService;
    CategoryService CategoryStore{Categories, Accounts, AccountService, Security, LogWriter};
    SilentNtpTimeProvider Ntp;
    TimeService Time{Settings, Ntp};
    OtpService Otp{Time};
    ClipboardClearService Clipboard;
    MessageService Messages;
    BackupService Backup{Accounts, Categories, Settings, Logs, Security};

    void InitializeDatabase() {
        Database.InitializeAsync();
        Security.UnlockOnStartupAsync();
    }

    std::unique_ptr<MainViewModel> BuildMainViewModel() {
        return std::make_unique<MainViewModel>(AccountService, Accounts, Categories, CategoryStore,
                                               Logs, Settings, ProviderStore, Otp, Security, Backup,
                                               Ntp, Messages);
    }

    // Test data with one row a page of the main view model, named by its label key, with the
    // page's place in Pages() in the column "index". Reads the page list of a view model built
    // for the purpose (a data function runs before the test's own set-up).
    static void AddPageRows() {
        QTest::addColumn<int>("index");
        ShellFixture shell;
        const auto vm = shell.BuildMainViewModel();
        for (size_t i = 0; i < vm->Pages().size(); ++i)
            QTest::newRow(qPrintable(vm->Pages()[i]->Page().LabelKey)) << int(i);
    }
};
