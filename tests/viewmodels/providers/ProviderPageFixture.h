/*
 * Sets up the service provider page with its real repositories and services over a database of its
 * own, while dialogs go to a fake. Helpers write providers, accounts and files behind the page's
 * back, so a test calls the view model's LoadAsync before it expects to see them there. Other
 * helpers read back what the page shows and what the tables hold, and comparing the two tells a
 * change that was stored from one that was merely displayed.
 */
#pragma once

#include "data/AccountRepository.h"
#include "data/DatabaseContext.h"
#include "data/OperationLogRepository.h"
#include "data/ServiceProviderRepository.h"
#include "data/SettingsRepository.h"
#include "services/IMessageService.h"
#include "services/OperationLogWriter.h"
#include "services/SecurityService.h"
#include "services/ServiceProviderService.h"
#include "support/FakeDialogHost.h"
#include "support/LogLines.h"
#include "support/TempDataHome.h"
#include "viewmodels/providers/ServiceProviderListViewModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The service-provider page over a fresh database with an unlocked store.
struct ProviderPageFixture {
    // The order of the members is the order of construction: what a member is built from stands
    // above it, and Vm comes last, so it is destroyed before everything it refers to.
    TempDataHome Home;
    DatabaseContext Database;
    SettingsRepository Settings{Database};
    AccountRepository AccountRows{Database};
    OperationLogRepository Logs{Database};
    OperationLogWriter LogWriter{Logs};
    ServiceProviderRepository Providers{Database};
    ServiceProviderService ProviderStore{Providers, LogWriter};
    SecurityService Security{Settings, AccountRows};
    MessageService Messages;
    FakeDialogHost Dialogs;
    QTemporaryDir Files;
    std::unique_ptr<ServiceProviderListViewModel> Vm;

    // The database is initialised before the unlock, which works through repositories on it. The
    // view model is made once the store is open, because its load fails while the store is locked.
    ProviderPageFixture() {
        Database.InitializeAsync();
        Security.UnlockOnStartupAsync();
        Vm = std::make_unique<ServiceProviderListViewModel>(ProviderStore, AccountRows, Security,
                                                            Messages);
        Vm->SetDialogHost(Dialogs);
    }

    ServiceProviderPtr AddProvider(const QString& name, const QString& description = QString(),
                                   bool builtIn = false, const QString& iconPath = QString(),
                                   const QString& iconColor = QString()) {
        auto provider = std::make_shared<ServiceProvider>();
        provider->SetName(name);
        provider->SetDescription(description);
        provider->SetIsBuiltIn(builtIn);
        provider->SetIconPath(iconPath);
        provider->SetIconColor(iconColor);
        // Counts the providers stored so far, so the first gets 0 and the second 1, and the stored
        // order is the order of the calls.
        provider->SetSortOrder(static_cast<int>(Providers.GetAllAsync().size()));
        Providers.AddAsync(*provider);
        return provider;
    }
    // Straight into the table: the page never opens a secret, so this one is no sealed text.
    void AddAccount(const QString& issuer) {
        Account account;
        account.SetName(QStringLiteral("user"));
        account.SetIssuer(issuer);
        account.SetSecret(QStringLiteral("not a sealed secret"));
        AccountRows.AddAsync(account);
    }
    // A file for the picker to return.
    QString File(const QString& name, const QByteArray& content) {
        const QString path = Files.filePath(name);
        QFile file(path);
        // A failed write leaves a warning and the path is still returned, so look for that warning
        // first when an upload test fails.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qWarning("Cannot write the test file");
        return path;
    }

    static QStringList NamesOf(const QList<ServiceProviderItemViewModel*>& items) {
        QStringList names;
        for (const ServiceProviderItemViewModel* item : items)
            names.append(item->Name());
        return names;
    }
    // The cards left after the search filter, in the order of the page. Stored() reads the table
    // instead.
    QStringList Shown() const { return NamesOf(Vm->Providers()); }
    QStringList Stored() const {
        QStringList names;
        for (const ServiceProviderPtr& provider : Providers.GetAllAsync())
            names.append(provider->Name());
        return names;
    }
    // Reads the table again on each call and compares names with their case. Returns null when
    // there is no such provider.
    ServiceProviderPtr StoredProvider(const QString& name) const {
        for (const ServiceProviderPtr& provider : Providers.GetAllAsync())
            if (provider->Name() == name)
                return provider;
        return nullptr;
    }
    // Searches the cards that the filter hides as well. The card belongs to the view model, and
    // the result is null once it is gone.
    ServiceProviderItemViewModel* Card(const QString& name) const {
        for (ServiceProviderItemViewModel* item : Vm->AllProviders())
            if (item->Name() == name)
                return item;
        return nullptr;
    }
    QStringList IconNames() const {
        QStringList names;
        for (const IconOption* option : Vm->AvailableIcons())
            names.append(option->DisplayName());
        return names;
    }
    // The leading :: picks the free function, which this member of the same name would otherwise
    // hide.
    QStringList LogLines() const { return ::LogLines(Logs); }
};
