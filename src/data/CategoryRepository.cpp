/*
 * Reads and writes categories as rows of the Categories table, and tells listeners when a write
 * has succeeded. Add and update fill their statements through BindCategory, while a delete binds
 * only the id. A write executes first, then for updates and deletes checks that a row was hit, and
 * emits the signal last, so a call that throws announces nothing.
 */
#include "data/CategoryRepository.h"

#include "data/RecordNotFoundError.h"
#include "data/RowValues.h"

namespace {

void BindCategory(SqliteStatement& command, const Category& category) {
    // A null description is stored as empty text, and GetAllAsync applies the same rule to a NULL
    // it reads, so callers get a non-null text either way.
    const QString& description = category.Description();
    command.Bind("$id", Guid::ToText(category.Id()))
        .Bind("$name", category.Name())
        .Bind("$description", description.isNull() ? QStringLiteral("") : description)
        .Bind("$sortOrder", category.SortOrder());
}

} // namespace

CategoryList CategoryRepository::GetAllAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement reader = connection->Prepare(QStringLiteral(
        "SELECT Id, Name, Description, SortOrder FROM Categories ORDER BY SortOrder, Name"));
    CategoryList categories;
    while (reader.Step()) {
        auto category = std::make_shared<Category>();
        category->SetId(RowValues::RequiredGuid(reader, 0, "Id"));
        category->SetName(RowValues::RequiredText(reader, 1, "Name"));
        const QString description = reader.Text(2);
        category->SetDescription(description.isNull() ? QStringLiteral("") : description);
        category->SetSortOrder(reader.Int32(3));
        categories.push_back(std::move(category));
    }
    return categories;
}

int CategoryRepository::GetCountAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command =
        connection->Prepare(QStringLiteral("SELECT COUNT(*) FROM Categories"));
    // The count query always yields one row, with 0 for an empty table.
    command.Step();
    return command.Int32(0);
}

void CategoryRepository::AddAsync(const Category& category) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(
        QStringLiteral("INSERT INTO Categories (Id, Name, Description, SortOrder) VALUES ($id, "
                       "$name, $description, $sortOrder)"));
    BindCategory(command, category);
    command.Execute();
    // Directly connected slots run here, before this call returns. Inside RunInTransaction that is
    // before the transaction has ended.
    emit CategoriesChanged();
}

void CategoryRepository::UpdateAsync(const Category& category) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(
        QStringLiteral("UPDATE Categories SET Name = $name, Description = $description, "
                       "SortOrder = $sortOrder WHERE Id = $id"));
    BindCategory(command, category);
    // Throws when no row matched, which also skips the signal below.
    RecordNotFoundError::ThrowWhenNoneChanged(command.Execute(),
                                              RecordNotFoundError::Kind::Category, category.Id());
    emit CategoriesChanged();
}

void CategoryRepository::DeleteAsync(const QUuid& id) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command =
        connection->Prepare(QStringLiteral("DELETE FROM Categories WHERE Id = $id"));
    command.Bind("$id", Guid::ToText(id));
    // A second delete of the same id changes no row and so ends here, without a signal.
    RecordNotFoundError::ThrowWhenNoneChanged(command.Execute(),
                                              RecordNotFoundError::Kind::Category, id);
    emit CategoriesChanged();
}
