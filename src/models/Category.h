/*
 * Describes a category as an observable record, whose setters go through SetField and stay silent
 * when the value is unchanged.
 */
#pragma once

#include "models/Guid.h"
#include "models/ObservableObject.h"
#include "models/Property.h"

#include <memory>
#include <vector>

// A named group of accounts; accounts refer to it by Name.
class Category : public ObservableObject {
    Q_OBJECT
    TOLVANE_OBSERVABLE(QUuid, Id, _id) = Guid::NewGuid();
    // Renaming changes this object only; accounts that refer to the old name keep it.
    TOLVANE_OBSERVABLE(QString, Name, _name) = QStringLiteral("");
    TOLVANE_OBSERVABLE(QString, Description, _description) = QStringLiteral("");
    TOLVANE_OBSERVABLE(int, SortOrder, _sortOrder) = 0;

public:
    using ObservableObject::ObservableObject;
    QString ToString() const { return _name; }
};

using CategoryPtr = std::shared_ptr<Category>;
using CategoryList = std::vector<CategoryPtr>;
