#pragma once

#include "models/Account.h"
#include "models/Category.h"

#include <QString>
#include <QUuid>

// The categories as the category page changes them: the category rows, the group of the
// accounts that belong to them (an account belongs to the category whose name its group is,
// exactly), and one operation-log entry for each change of a category.
//
// Every operation throws what the stores throw; those that read or save accounts throw
// InvalidOperationError("Locked") while the account store is locked. What an operation has
// stored before it fails stays stored, unless it says otherwise. Any thread, one operation at
// a time; the records passed in are read (and, by SaveSortOrderAsync, changed) on the calling
// thread.
class ICategoryService {
public:
    virtual ~ICategoryService() = default;

    // By SortOrder, then Name.
    virtual CategoryList GetAllCategoriesAsync() = 0;
    // Every stored account without its secret, in stored order; reads no secret, so it costs
    // no key derivation.
    virtual AccountList GetAllAccountsWithoutSecretsAsync() = 0;

    // Stores the category and logs "op.add_category" with its name. Names are not checked.
    virtual void AddCategoryAsync(const Category& category) = 0;
    // Deletes the category by its Id and logs "op.delete_category" with its name. Its accounts
    // keep their group. A category deleted meanwhile: RecordNotFoundError, nothing logged.
    virtual void DeleteCategoryAsync(const Category& category) = 0;
    // Stores `edited` (the same Id as `current`, the category as it is stored) and logs
    // "op.update_category": after a rename with the target "old -> new" and the details "Name"
    // or "NameAndDescription", after a new description alone with the name and "Description".
    // A rename gives every account of the old name the new one, each saved with its secret
    // sealed anew. One transaction: a failure (RecordNotFoundError for a category deleted
    // meanwhile) leaves the category, its accounts and the log as they were. Nothing when
    // neither the name nor the description changed.
    virtual void UpdateCategoryAsync(const Category& current, const Category& edited) = 0;
    // Gives each category its position in `ordered` as SortOrder and writes the ones whose
    // SortOrder changed, as one transaction; a failure leaves every SortOrder, stored and in
    // the records, as it was.
    virtual void SaveSortOrderAsync(const CategoryList& ordered) = 0;
    // For each source in turn: moves its accounts to `targetName` (each saved with its secret
    // sealed anew) and logs "op.merge_category" with "source -> target". Then, once every
    // account has moved, deletes the sources in turn, logging each. Not one transaction: what
    // is done stays done.
    virtual void MergeCategoriesAsync(const CategoryList& sources, const QString& targetName) = 0;

    // Pins or unpins the stored account; nothing when it is gone.
    virtual void SetFavoriteAsync(const QUuid& accountId, bool favorite) = 0;
    // Takes the stored account out of its category (no group); nothing when it is gone.
    virtual void RemoveFromCategoryAsync(const QUuid& accountId) = 0;
    virtual void DeleteAccountAsync(const QUuid& accountId) = 0;
};
