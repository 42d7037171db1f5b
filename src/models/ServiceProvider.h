/*
 * Describes an issuer for display as an observable record with a fresh id by default, announcing a
 * property by name when its setter changes it.
 */
#pragma once

#include "models/DateTime.h"
#include "models/Guid.h"
#include "models/ObservableObject.h"
#include "models/Property.h"

#include <memory>
#include <vector>

// An issuer with its icon: a whole SVG document or the path data of one.
class ServiceProvider : public ObservableObject {
    Q_OBJECT
    TOLVANE_OBSERVABLE(QUuid, Id, _id) = Guid::NewGuid();
    TOLVANE_OBSERVABLE(QString, Name, _name) = QStringLiteral("");
    // Null until set, unlike Name, which starts empty.
    TOLVANE_OBSERVABLE(QString, IconPath, _iconPath);
    TOLVANE_OBSERVABLE(QString, IconColor, _iconColor);
    TOLVANE_OBSERVABLE(QString, Description, _description);
    TOLVANE_OBSERVABLE(int, SortOrder, _sortOrder) = 0;
    // DateTime equality compares ticks only, so setting equal ticks with another Kind stores
    // nothing.
    TOLVANE_OBSERVABLE(DateTime, CreatedAt, _createdAt) = DateTime::UtcNow();
    TOLVANE_OBSERVABLE(bool, IsBuiltIn, _isBuiltIn) = false;

public:
    using ObservableObject::ObservableObject;
    QString ToString() const { return _name; }
};

using ServiceProviderPtr = std::shared_ptr<ServiceProvider>;
using ServiceProviderList = std::vector<ServiceProviderPtr>;
