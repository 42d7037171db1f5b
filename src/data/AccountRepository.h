#pragma once

#include "data/DatabaseContext.h"
#include "models/Account.h"

// Maps accounts to rows of the Accounts table and back. Secrets pass through in the form
// they are given; encryption, validation and time stamps belong to the account store.
class AccountRepository {
public:
    explicit AccountRepository(const DatabaseContext& context) : _context(context) {}

    // The database it works on, for a transaction that spans it and the other repositories.
    const DatabaseContext& Context() const { return _context; }

    // All accounts by SortOrder, then Name (byte order of the text).
    AccountList GetAllAsync() const;
    // As GetAllAsync, failures included, but every Secret reads as the empty text: for lists
    // that show names and groups and must not wait for secrets to open. Never store these
    // accounts back, or their secrets are lost.
    AccountList GetAllWithoutSecretsAsync() const;
    int GetCountAsync() const;
    // The account, or null when no row has that id.
    AccountPtr GetByIdAsync(const QUuid& id) const;
    void AddAsync(const Account& account);
    // Rewrites every column but Id, CreatedAt included. Both throw RecordNotFoundError when no
    // row has the Id: an account deleted meanwhile is neither written back nor deleted twice.
    void UpdateAsync(const Account& account);
    void DeleteAsync(const QUuid& id);
    void DeleteAllAsync();

private:
    static void BindParameters(SqliteStatement& command, const Account& account);
    // Zoned times of one read share `offsets`.
    static AccountPtr ReadAccount(const SqliteStatement& reader, LocalOffsets& offsets);

    const DatabaseContext& _context;
};
