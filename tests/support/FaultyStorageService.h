#pragma once

#include "services/IStorageService.h"

#include <atomic>
#include <stdexcept>
#include <utility>

// An account store that forwards to a real one and can fail one rotation of the secrets: before
// it stores anything, or after it stored its work (as one whose log entry cannot be written).
class FaultyStorageService : public IStorageService {
public:
    explicit FaultyStorageService(IStorageService& inner) : _inner(inner) {}

    // The rotation numbered `number`, counting from the next one as 1, fails.
    void FailRotation(int number, bool afterStoring) {
        _failingRotation = _rotations + number;
        _failAfterStoring = afterStoring;
    }
    int Rotations() const { return _rotations; }

    void InitializeAsync() override { _inner.InitializeAsync(); }
    AccountList GetAllAccountsAsync() override { return _inner.GetAllAccountsAsync(); }
    AccountPtr GetAccountByIdAsync(const QUuid& id) override {
        return _inner.GetAccountByIdAsync(id);
    }
    void AddAccountAsync(Account& account) override { _inner.AddAccountAsync(account); }
    void UpdateAccountAsync(Account& account) override { _inner.UpdateAccountAsync(account); }
    void DeleteAccountAsync(const QUuid& id) override { _inner.DeleteAccountAsync(id); }
    bool ExportDataAsync(const QString& filePath, const QString& password) override {
        return _inner.ExportDataAsync(filePath, password);
    }
    bool ImportDataAsync(const QString& filePath, const QString& password) override {
        return _inner.ImportDataAsync(filePath, password);
    }
    std::shared_ptr<Settings> GetSettingsAsync() override { return _inner.GetSettingsAsync(); }
    void UpdateSettingsAsync(const Settings& settings) override {
        _inner.UpdateSettingsAsync(settings);
    }
    // Whatever the store's rotation gives back, passed on.
    using RotationResult =
        decltype(std::declval<IStorageService&>().RotateAccountSecretsAsync(QString(), QString()));
    RotationResult RotateAccountSecretsAsync(const QString& oldPassword,
                                             const QString& newPassword) override {
        if (++_rotations != _failingRotation)
            return _inner.RotateAccountSecretsAsync(oldPassword, newPassword);
        if (!_failAfterStoring)
            throw std::runtime_error("Injected rotation failure");
        _inner.RotateAccountSecretsAsync(oldPassword, newPassword);
        throw std::runtime_error("Injected failure after storing");
    }

private:
    IStorageService& _inner;
    std::atomic<int> _rotations = 0;
    std::atomic<int> _failingRotation = 0;
    std::atomic<bool> _failAfterStoring = false;
};
