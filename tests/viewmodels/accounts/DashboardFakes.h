#pragma once

#include "services/ITimeProvider.h"
#include "viewmodels/INavigation.h"

#include <QStringList>

// A clock that stands still at `Now` (UTC).
class FixedClock : public ITimeProvider {
public:
    DateTime Now = DateTime::UtcNow();
    DateTime UtcNow() const override { return Now; }
};

// Navigation that records where it was asked to go: the account and backup pages by a short
// name, any other page by its label key.
class FakeNavigation : public INavigation {
public:
    QStringList Calls;
    void NavigateTo(const QString& labelKey) override {
        if (labelKey == u"Lang.Nav.AllAccounts")
            Calls << QStringLiteral("accounts");
        else if (labelKey == u"Lang.Nav.Backup")
            Calls << QStringLiteral("backup");
        else
            Calls << labelKey;
    }
    void RequestQrImport() override { Calls << QStringLiteral("qr"); }
};
