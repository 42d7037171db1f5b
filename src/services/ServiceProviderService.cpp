/*
 * Passes each call to the repository and, after a change, writes one log entry; since the entry
 * comes second, a repository call that throws leaves no entry.
 */
#include "services/ServiceProviderService.h"

#include "data/ServiceProviderRepository.h"
#include "services/OperationLogWriter.h"

ServiceProviderList ServiceProviderService::GetAllAsync() const {
    return _repository.GetAllAsync();
}

void ServiceProviderService::AddAsync(const ServiceProvider& provider) {
    _repository.AddAsync(provider);
    _logWriter.Write(QStringLiteral("op.add_service_provider"), provider.Name());
}

void ServiceProviderService::UpdateAsync(const ServiceProvider& edited) {
    _repository.UpdateAsync(edited);
    _logWriter.Write(QStringLiteral("op.update_service_provider"), edited.Name());
}

void ServiceProviderService::DeleteAsync(const ServiceProvider& provider) {
    // Only the Id picks the row; the logged name is the caller's copy and is not read back.
    _repository.DeleteAsync(provider.Id());
    _logWriter.Write(QStringLiteral("op.delete_service_provider"), provider.Name());
}
