#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "models/ServiceProvider.h"

#include <QObject>

// What the account page hands one of its dialogs (add, edit, details, move, export) while that
// dialog has no form model of its own: the categories and providers it offers, the accounts it
// works on or checks against, and the tab it opens on. Each dialog's form model takes its place.
class AccountDialogRequest : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    CategoryList Categories;
    ServiceProviderList Providers;
    AccountList Accounts;
    int SelectedTabIndex = 0;
};
