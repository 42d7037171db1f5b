#pragma once

#include "models/ServiceProvider.h"
#include "viewmodels/ViewModelBase.h"

#include <QVariantList>

class IAccountService;
class OperationLogRepository;
class ServiceProviderRepository;

// The service-provider page: one row per provider with the number of accounts using it.
class ServiceProviderListViewModel : public ViewModelBase {
    Q_OBJECT
    // One {Name, Description, IsBuiltIn, UsageCount} map per provider, in stored order.
    Q_PROPERTY(QVariantList Providers READ Providers NOTIFY ProvidersChanged)

public:
    ServiceProviderListViewModel(ServiceProviderRepository& serviceProviderRepository,
                                 OperationLogRepository& operationLogRepository,
                                 IAccountService& accountService, QObject* parent = nullptr);

    // Reads the providers and every account (throws "Locked" while the store is locked) and
    // counts each provider's accounts by issuer name.
    void LoadAsync();
    // Every stored provider, by sort order and then name; the database's errors reach the caller.
    ServiceProviderList GetAllProvidersAsync() const;
    // Makes every row announce its texts again.
    void OnLanguageChanged();
    // Makes every row draw its icon again for a new theme.
    void RefreshIconColors();

    const QVariantList& Providers() const { return _providers; }

signals:
    void ProvidersChanged();

private:
    ServiceProviderRepository& _serviceProviderRepository;
    OperationLogRepository& _operationLogRepository;
    IAccountService& _accountService;
    QVariantList _providers;
};
