/*
 * Gives account tests an in-memory account store, a clock that stands still until a test moves it,
 * and a bundle that wires both to a real category repository and the account list under test. A
 * test fills the store and starts a load through the bundle, waits on the future with the event
 * loop running, then looks up cards by name and compares the recorded writes. Accounts are read
 * from the store as copies, so editing a card's account does not touch what is stored until an
 * update is written back.
 */
#pragma once

#include "data/CategoryRepository.h"
#include "data/DatabaseContext.h"
#include "services/IAccountService.h"
#include "services/ITimeService.h"
#include "services/OtpService.h"
#include "services/ServiceErrors.h"
#include "support/TempDataHome.h"
#include "viewmodels/accounts/AccountListViewModel.h"

#include <QFuture>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// A clock the test sets; starts at the acceptance instant, 2009-02-13 23:31:30 UTC.
class ManualClock : public ITimeService {
public:
    // This number divides evenly by 30 and leaves 30 when divided by 60, so a 30-second code has
    // just begun here while a 60-second one is half over.
    static constexpr int64_t Start = 1234567890;

    DateTime UtcNow() const override {
        return {DateTime::UnixEpochTicks + Seconds * DateTime::TicksPerSecond, DateTime::Kind::Utc};
    }
    void InitializeAsync() override {}
    void UpdateTimeOffsetAsync() override {}

    int64_t Seconds = Start;
};

// Accounts in memory. Writes are recorded as "add:name", "update:name" and "delete:name"; it
// can refuse everything as a locked store does, only reads, or only the updates of one account.
class RecordingAccountService : public IAccountService {
public:
    AccountList Stored;
    QStringList Writes;
    bool IsLocked = false;
    // Atomic, like ReadThread, because the list reads accounts on another thread than the one the
    // test runs on.
    std::atomic<bool> FailReads = false;
    QString FailUpdatesOf;
    std::atomic<Qt::HANDLE> ReadThread = nullptr;

    AccountList GetAllAccountsAsync() override {
        // Recorded before the checks, so a refused read still shows which thread made it.
        ReadThread = QThread::currentThreadId();
        EnsureUnlocked();
        if (FailReads)
            throw InvalidOperationError("Locked");
        // A store read gives new objects each time.
        AccountList copies;
        for (const AccountPtr& account : Stored)
            copies.push_back(Copy(*account));
        return copies;
    }
    AccountPtr GetAccountByIdAsync(const QUuid&) override { return nullptr; }
    void AddAccountAsync(Account& account) override {
        EnsureUnlocked();
        Writes.append(QStringLiteral("add:") + account.Name());
        Stored.push_back(Copy(account));
    }
    void UpdateAccountAsync(Account& account) override {
        EnsureUnlocked();
        if (!FailUpdatesOf.isEmpty() && account.Name() == FailUpdatesOf)
            throw std::runtime_error("Disk full");
        Writes.append(QStringLiteral("update:") + account.Name());
        // The match is by Id, so a rename replaces the right entry. An account with an unknown Id
        // is recorded in Writes but not added to Stored.
        for (AccountPtr& stored : Stored)
            if (stored->Id() == account.Id())
                stored = Copy(account);
    }
    void DeleteAccountAsync(const QUuid& id) override {
        EnsureUnlocked();
        for (auto it = Stored.begin(); it != Stored.end(); ++it) {
            if ((*it)->Id() == id) {
                // The name is read before the erase, and the return follows at once because the
                // erase ends the iterator's validity. An unknown Id leaves no record and throws
                // nothing.
                Writes.append(QStringLiteral("delete:") + (*it)->Name());
                Stored.erase(it);
                return;
            }
        }
    }

    // A time-based account with the acceptance secret.
    static AccountPtr Make(const QString& name, const QString& issuer = QString(),
                           const QString& group = QString(), bool favorite = false) {
        auto account = std::make_shared<Account>();
        account->SetName(name);
        account->SetIssuer(issuer.isNull() ? QStringLiteral("") : issuer);
        account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
        account->SetGroup(group);
        account->SetIsFavorite(favorite);
        return account;
    }
    static AccountPtr Copy(const Account& account) {
        auto copy = std::make_shared<Account>();
        // The Id goes along, so a copy still counts as the same account in updates and deletes. A
        // field of Account left out of this list would fall back to its default after a read.
        copy->SetId(account.Id());
        copy->SetName(account.Name());
        copy->SetIssuer(account.Issuer());
        copy->SetSecret(account.Secret());
        copy->SetType(account.Type());
        copy->SetDigits(account.Digits());
        copy->SetPeriod(account.Period());
        copy->SetCounter(account.Counter());
        copy->SetSortOrder(account.SortOrder());
        copy->SetGroup(account.Group());
        copy->SetIcon(account.Icon());
        copy->SetIsFavorite(account.IsFavorite());
        return copy;
    }

private:
    void EnsureUnlocked() const {
        if (IsLocked)
            throw InvalidOperationError("Locked");
    }
};

// Waits, running the event loop, until the future has finished; false when it failed or
// took too long.
template <typename T> bool Await(QFuture<T> future) {
    // Blocking right away in waitForFinished would keep work queued for this thread from running;
    // after this wait it returns at once and rethrows a failure stored in the future.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        return false;
    try {
        future.waitForFinished();
        return true;
    } catch (...) {
        return false;
    }
}

// The account list over in-memory accounts, a real category table and a clock the test sets.
struct AccountsFixture {
    // Members are built in this order and destroyed in reverse: Categories takes Database, Otp
    // takes Clock, and List, which takes three of the others, is the first to go.
    TempDataHome Home;
    DatabaseContext Database;
    CategoryRepository Categories{Database};
    ManualClock Clock;
    OtpService Otp{Clock};
    RecordingAccountService Accounts;
    std::unique_ptr<AccountListViewModel> List;

    AccountsFixture() {
        Database.InitializeAsync();
        List = std::make_unique<AccountListViewModel>(Accounts, Otp, Categories);
    }

    // Stores the accounts and loads the list; false when the load failed.
    bool Load(const AccountList& accounts = {}) {
        // Adds to what is stored already, so a call without accounts simply reads the store again.
        for (const AccountPtr& account : accounts)
            Accounts.Stored.push_back(account);
        return Await(List->LoadAsync());
    }

    CategoryPtr AddCategory(const QString& name) {
        auto category = std::make_shared<Category>();
        category->SetName(name);
        Categories.AddAsync(*category);
        return category;
    }

    AccountItemViewModel* Card(const QString& name) const {
        // Gives the first card with the name, or null. A successful load builds new cards, so look
        // a card up again after one.
        for (AccountItemViewModel* item : List->Accounts())
            if (item->Name() == name)
                return item;
        return nullptr;
    }

    static QStringList Names(const QList<AccountItemViewModel*>& items) {
        QStringList names;
        for (const AccountItemViewModel* item : items)
            names.append(item->Name());
        return names;
    }
};
