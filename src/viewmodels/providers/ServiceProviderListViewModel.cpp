#include "viewmodels/providers/ServiceProviderListViewModel.h"

#include "data/ServiceProviderRepository.h"
#include "services/IAccountService.h"

#include <QVariantMap>

ServiceProviderListViewModel::ServiceProviderListViewModel(
    ServiceProviderRepository& serviceProviderRepository,
    OperationLogRepository& operationLogRepository, IAccountService& accountService,
    QObject* parent)
    : ViewModelBase(parent), _serviceProviderRepository(serviceProviderRepository),
      _operationLogRepository(operationLogRepository), _accountService(accountService) {}

ServiceProviderList ServiceProviderListViewModel::GetAllProvidersAsync() const {
    return _serviceProviderRepository.GetAllAsync();
}

void ServiceProviderListViewModel::LoadAsync() {
    const ServiceProviderList providers = _serviceProviderRepository.GetAllAsync();
    const AccountList accounts = _accountService.GetAllAccountsAsync();
    QVariantList rows;
    for (const ServiceProviderPtr& provider : providers) {
        const auto count =
            std::count_if(accounts.cbegin(), accounts.cend(), [&](const AccountPtr& account) {
                return account->Issuer().compare(provider->Name(), Qt::CaseInsensitive) == 0;
            });
        rows.append(QVariantMap{{QStringLiteral("Name"), provider->Name()},
                                {QStringLiteral("Description"), provider->Description()},
                                {QStringLiteral("IsBuiltIn"), provider->IsBuiltIn()},
                                {QStringLiteral("UsageCount"), static_cast<int>(count)}});
    }
    _providers = rows;
    RaisePropertyChanged(QStringLiteral("Providers"));
}

void ServiceProviderListViewModel::OnLanguageChanged() {
    RaisePropertyChanged(QStringLiteral("Providers"));
}

void ServiceProviderListViewModel::RefreshIconColors() {
    RaisePropertyChanged(QStringLiteral("Providers"));
}
