/*
 * Holds an account's data as observable properties: each macro line makes a private field, a
 * getter and a setter that emits PropertyChanged only when the value differs. The initialisers
 * apply to the fields, so construction emits nothing.
 */
#pragma once

#include "models/DateTime.h"
#include "models/Guid.h"
#include "models/ObservableObject.h"
#include "models/OtpType.h"
#include "models/Property.h"

#include <memory>
#include <vector>

// One authenticator entry. Secret is Base32 while in use and the encrypted text at rest.
class Account : public ObservableObject {
    Q_OBJECT
    TOLVANE_OBSERVABLE(QUuid, Id, _id) = Guid::NewGuid();
    TOLVANE_OBSERVABLE(QString, Name, _name) = QStringLiteral("");
    TOLVANE_OBSERVABLE(QString, Issuer, _issuer) = QStringLiteral("");
    TOLVANE_OBSERVABLE(QString, Secret, _secret) = QStringLiteral("");
    TOLVANE_OBSERVABLE(OtpType, Type, _type) = OtpType::Totp;
    TOLVANE_OBSERVABLE(int, Digits, _digits) = 6;
    TOLVANE_OBSERVABLE(int, Period, _period) = 30;
    TOLVANE_OBSERVABLE(int, Counter, _counter) = 0;
    TOLVANE_OBSERVABLE(int, SortOrder, _sortOrder) = 0;
    TOLVANE_OBSERVABLE(DateTime, CreatedAt, _createdAt) = DateTime::UtcNow();
    // Reads the clock separately from CreatedAt, so the two can differ slightly; no other setter
    // moves it.
    TOLVANE_OBSERVABLE(DateTime, UpdatedAt, _updatedAt) = DateTime::UtcNow();
    // Starts null, which SetField tells apart from empty: setting "" here still counts as a
    // change.
    TOLVANE_OBSERVABLE(QString, Group, _group);
    TOLVANE_OBSERVABLE(QString, Icon, _icon);
    TOLVANE_OBSERVABLE(bool, IsFavorite, _isFavorite) = false;

public:
    using ObservableObject::ObservableObject;
};

using AccountPtr = std::shared_ptr<Account>;
using AccountList = std::vector<AccountPtr>;
