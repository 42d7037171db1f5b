/*
 * Wires real repositories and services over one database into a category page, so tests can drive
 * the page and then check what was stored. Two parts are test doubles placed between the page and
 * the rest: a host that counts reload requests, and an account service that forwards to the real
 * one until told to fail. Tests add rows first and then load the page, because construction leaves
 * it unloaded. The helpers read either the page's cards or the tables, which lets a test compare
 * the two.
 */
#pragma once

#include "data/AccountRepository.h"
#include "data/CategoryRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/AccountService.h"
#include "services/CategoryService.h"
#include "services/IMessageService.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"
#include "support/CategoryRows.h"
#include "support/FakeDialogHost.h"
#include "support/LogLines.h"
#include "support/TempDataHome.h"
#include "viewmodels/categories/CategoryListViewModel.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// Counts the reloads of the account page the category page asks for.
class FakeCategoryPageHost : public ICategoryPageHost {
public:
    int Reloads = 0;
    void ReloadAccountList() override { ++Reloads; }
};

// The account store, failing from its `FailFrom`-th update on (counting from 1).
class FailingAccountService : public IAccountService {
public:
    explicit FailingAccountService(IAccountService& store) : _store(store) {}

    // 0 turns failing off. With 2, the first update reaches the store and the second and later
    // ones throw.
    int FailFrom = 0;
    int Updates = 0;

    AccountList GetAllAccountsAsync() override { return _store.GetAllAccountsAsync(); }
    AccountPtr GetAccountByIdAsync(const QUuid& id) override {
        return _store.GetAccountByIdAsync(id);
    }
    void AddAccountAsync(Account& account) override { _store.AddAccountAsync(account); }
    void UpdateAccountAsync(Account& account) override {
        // The increment comes first in the condition, so updates are counted even while failing is
        // off. The throw precedes the forwarded call, so a failed update never touches the store.
        if (++Updates >= FailFrom && FailFrom > 0)
            throw std::runtime_error("The disk is full");
        _store.UpdateAccountAsync(account);
    }
    void DeleteAccountAsync(const QUuid& id) override { _store.DeleteAccountAsync(id); }

private:
    IAccountService& _store;
};

// The category page over a fresh database and an unlocked account store.
struct CategoryPageFixture {
    // Members are built in declaration order and destroyed in reverse. Each one may take only
    // those above it, so reordering them would hand out references to objects not yet built.
    TempDataHome Home;
    DatabaseContext Database;
    SettingsRepository Settings{Database};
    AccountRepository AccountRows{Database};
    CategoryRepository Categories{Database};
    OperationLogRepository Logs{Database};
    OperationLogWriter LogWriter{Logs};
    SecurityService Security{Settings, AccountRows};
    StorageService Store{Database, AccountRows, Settings, LogWriter, Security};
    AccountService Service{Store};
    // Only CategoryStore updates accounts through this wrapper. AddAccount bypasses it, so
    // accounts set up by a test do not advance Updates.
    FailingAccountService Accounts{Service};
    CategoryService CategoryStore{Categories, AccountRows, Accounts, Security, LogWriter};
    MessageService Messages;
    FakeCategoryPageHost Host;
    FakeDialogHost Dialogs;
    // Declared last so that it is destroyed first, while the services it was given still exist.
    std::unique_ptr<CategoryListViewModel> Vm;

    CategoryPageFixture() {
        // Must precede the unlock, since Security works through repositories over this database.
        Database.InitializeAsync();
        Security.UnlockOnStartupAsync();
        Vm = std::make_unique<CategoryListViewModel>(CategoryStore, Host, Settings, Messages);
        Vm->SetDialogHost(Dialogs);
    }

    CategoryPtr AddCategory(const QString& name, int sortOrder,
                            const QString& description = QStringLiteral("")) {
        return StoreCategory(Categories, name, sortOrder, description);
    }
    // Through the store (its secret sealed) when the test saves it, else straight into the
    // table, which costs no key derivation.
    AccountPtr AddAccount(const QString& name, const QString& issuer, const QString& group,
                          bool sealed = false) {
        auto account = std::make_shared<Account>();
        account->SetName(name);
        account->SetIssuer(issuer);
        account->SetGroup(group);
        account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
        if (sealed)
            Store.AddAccountAsync(*account);
        else
            AccountRows.AddAsync(*account);
        return account;
    }

    // Waits for the page's background saves.
    bool WaitIdle() {
        // Gives up after 20 seconds and returns false, so callers must check the result.
        return QTest::qWaitFor([this] { return !Vm->IsBusy(); }, 20000);
    }

    static QStringList NamesOf(const QList<CategoryItemViewModel*>& items) {
        QStringList names;
        for (const CategoryItemViewModel* item : items)
            names.append(item->Name());
        return names;
    }
    QStringList Shown() const { return NamesOf(Vm->Categories()); }
    // The stored categories in stored order.
    QStringList Stored() const {
        QStringList names;
        for (const CategoryPtr& category : Categories.GetAllAsync())
            names.append(category->Name());
        return names;
    }
    // Searches all cards by exact, current name; after a rename only the new name finds the card.
    CategoryItemViewModel* Card(const QString& name) const {
        for (CategoryItemViewModel* item : Vm->AllCategories())
            if (item->Name() == name)
                return item;
        return nullptr;
    }
    // Reads the row afresh, since the caller's object may hold an outdated group.
    QString GroupOf(const AccountPtr& account) const {
        const AccountPtr stored = AccountRows.GetByIdAsync(account->Id());
        return stored ? stored->Group() : QStringLiteral("(deleted)");
    }
    // The leading :: is needed because this method hides the free function of the same name.
    QStringList LogLines() const { return ::LogLines(Logs); }
};
