#pragma once

#include "data/CategoryRepository.h"

#include <memory>

// A category stored straight into its table, as a test's starting point.
inline CategoryPtr StoreCategory(CategoryRepository& categories, const QString& name, int sortOrder,
                                 const QString& description = QStringLiteral("")) {
    auto category = std::make_shared<Category>();
    category->SetName(name);
    category->SetDescription(description);
    category->SetSortOrder(sortOrder);
    categories.AddAsync(*category);
    return category;
}
