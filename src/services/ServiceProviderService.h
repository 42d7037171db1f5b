#pragma once

#include "models/ServiceProvider.h"

class OperationLogWriter;
class ServiceProviderRepository;

// The service providers as the provider page changes them: the stored rows, and one
// operation-log entry for each change, named by the provider's name.
//
// Every operation throws what the stores throw; an update or delete of a provider deleted
// meanwhile throws RecordNotFoundError and logs nothing. Any thread, one operation at a time.
class ServiceProviderService {
public:
    ServiceProviderService(ServiceProviderRepository& repository, OperationLogWriter& logWriter)
        : _repository(repository), _logWriter(logWriter) {}

    // By SortOrder, then Name.
    ServiceProviderList GetAllAsync() const;
    // Stores the provider and logs "op.add_service_provider".
    void AddAsync(const ServiceProvider& provider);
    // Stores `edited` over the provider with its Id and logs "op.update_service_provider".
    void UpdateAsync(const ServiceProvider& edited);
    // Deletes the provider by its Id and logs "op.delete_service_provider".
    void DeleteAsync(const ServiceProvider& provider);

private:
    ServiceProviderRepository& _repository;
    OperationLogWriter& _logWriter;
};
