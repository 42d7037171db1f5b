#pragma once

#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/SettingsRepository.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/StorageService.h"
#include "support/TempDataHome.h"

// An account store over a fresh database of its own, unlocked with the empty password
// unless asked otherwise.
struct StoreFixture {
    TempDataHome home;
    DatabaseContext context;
    SettingsRepository settings{context};
    AccountRepository accounts{context};
    OperationLogRepository logs{context};
    OperationLogWriter logWriter{logs};
    SecurityService security{settings, accounts};
    StorageService store{context, accounts, settings, logWriter, security};

    explicit StoreFixture(bool unlock = true) {
        context.InitializeAsync();
        if (unlock)
            security.UnlockOnStartupAsync();
    }
};
