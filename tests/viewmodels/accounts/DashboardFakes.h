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

// Navigation that records where it was asked to go.
class FakeNavigation : public INavigation {
public:
    QStringList Calls;
    void NavigateToAccountList() override { Calls << QStringLiteral("accounts"); }
    void NavigateToBackup() override { Calls << QStringLiteral("backup"); }
    void NavigateToTimeSettings() override { Calls << QStringLiteral("time"); }
    void RequestQrImport() override { Calls << QStringLiteral("qr"); }
};
