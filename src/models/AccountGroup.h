#pragma once

#include "models/Guid.h"
#include "models/ObservableObject.h"
#include "models/Property.h"

// A grouping record kept for completeness of the model; categories fill this role.
class AccountGroup : public ObservableObject {
    Q_OBJECT
    TOLVANE_OBSERVABLE(QUuid, Id, _id) = Guid::NewGuid();
    TOLVANE_OBSERVABLE(QString, Name, _name) = QStringLiteral("");
    TOLVANE_OBSERVABLE(int, SortOrder, _sortOrder) = 0;

public:
    using ObservableObject::ObservableObject;
};
