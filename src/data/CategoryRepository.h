#pragma once

#include "data/DatabaseContext.h"
#include "models/Category.h"

#include <QObject>

#include <functional>

// Reads and writes the Categories table and announces every change of it.
class CategoryRepository : public QObject {
    Q_OBJECT

public:
    explicit CategoryRepository(const DatabaseContext& context, QObject* parent = nullptr)
        : QObject(parent), _context(context) {}

    // All categories by SortOrder, then Name (byte order of the text).
    CategoryList GetAllAsync() const;
    int GetCountAsync() const;
    void AddAsync(const Category& category);
    // Both throw RecordNotFoundError when no row has the Id (a category deleted meanwhile).
    void UpdateAsync(const Category& category);
    void DeleteAsync(const QUuid& id);
    // Runs `work` as one transaction with every change it makes on this thread through this
    // database, this repository's and the others' (see DatabaseContext::RunInTransaction).
    void RunInTransaction(const std::function<void()>& work) const {
        _context.RunInTransaction(work);
    }

signals:
    // Raised once after every successful add, update or delete, on the thread that ran it.
    void CategoriesChanged();

private:
    const DatabaseContext& _context;
};
