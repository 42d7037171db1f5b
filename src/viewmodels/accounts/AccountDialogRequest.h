#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "models/ServiceProvider.h"

#include <QObject>

// What the account page hands its add dialog while that dialog has no form model of its own: the
// categories and providers it offers, the accounts it checks against, and the tab it opens on.
// The add dialog's form model takes its place.
class AccountDialogRequest : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    CategoryList Categories;
    ServiceProviderList Providers;
    AccountList Accounts;
    int SelectedTabIndex = 0;
};
