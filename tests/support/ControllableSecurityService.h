#pragma once

#include "services/ISecurityService.h"

#include <QString>

#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>

// A security service that forwards to a real one and can be told to fail or refuse an operation
// once, or to hold unlocks until released, to see what its callers do meanwhile. Callable from
// the worker threads the lock components use.
class ControllableSecurityService : public ISecurityService {
public:
    enum class Operation { Unlock, SetMasterPassword, ClearMasterPassword };

    explicit ControllableSecurityService(ISecurityService& inner) : _inner(inner) {}

    // The next call of `operation` throws std::runtime_error("Injected failure") and changes
    // nothing.
    void FailNext(Operation operation) {
        const std::lock_guard lock(_mutex);
        _failing.insert(operation);
    }
    // The unlock numbered `number`, counting from the next one as 1, answers false whatever the
    // password, changing nothing.
    void RefuseUnlock(int number) {
        const std::lock_guard lock(_mutex);
        _refusedUnlock = _unlocks + number;
    }
    void HoldUnlocks() {
        const std::lock_guard lock(_mutex);
        _held = true;
    }
    void ReleaseUnlocks() {
        {
            const std::lock_guard lock(_mutex);
            _held = false;
        }
        _released.notify_all();
    }
    // Unlocks asked for, counted when they arrive (before a hold).
    int Unlocks() const {
        const std::lock_guard lock(_mutex);
        return _unlocks;
    }

    QByteArray DeriveKey(const QString& password, const QByteArray& salt,
                         int iterations = DefaultIterations) const override {
        return _inner.DeriveKey(password, salt, iterations);
    }
    QString Encrypt(const QString& plainText, const QString& password) const override {
        return _inner.Encrypt(plainText, password);
    }
    QString Decrypt(const QString& cipherText, const QString& password) const override {
        return _inner.Decrypt(cipherText, password);
    }
    QString EncryptWithSession(const QString& plainText) override {
        return _inner.EncryptWithSession(plainText);
    }
    QString DecryptWithSession(const QString& cipherText) override {
        return _inner.DecryptWithSession(cipherText);
    }
    QByteArray GenerateSalt() const override { return _inner.GenerateSalt(); }
    bool VerifyPassword(const QString& password, const QString& storedHash) const override {
        return _inner.VerifyPassword(password, storedHash);
    }
    bool UnlockAsync(const QString& password) override {
        {
            std::unique_lock lock(_mutex);
            const int number = ++_unlocks;
            _released.wait(lock, [this] { return !_held; });
            if (number == _refusedUnlock)
                return false;
        }
        FailIfAsked(Operation::Unlock);
        return _inner.UnlockAsync(password);
    }
    void UnlockOnStartupAsync() override { _inner.UnlockOnStartupAsync(); }
    void LockAsync() override { _inner.LockAsync(); }
    bool IsUnlocked() const override { return _inner.IsUnlocked(); }
    bool HasMasterPasswordAsync() override { return _inner.HasMasterPasswordAsync(); }
    void SetMasterPasswordAsync(const QString& password) override {
        FailIfAsked(Operation::SetMasterPassword);
        _inner.SetMasterPasswordAsync(password);
    }
    void ClearMasterPasswordAsync() override {
        FailIfAsked(Operation::ClearMasterPassword);
        _inner.ClearMasterPasswordAsync();
    }
    QString GetSessionPassword() const override { return _inner.GetSessionPassword(); }

private:
    void FailIfAsked(Operation operation) {
        const std::lock_guard lock(_mutex);
        if (_failing.erase(operation) > 0)
            throw std::runtime_error("Injected failure");
    }

    ISecurityService& _inner;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    std::set<Operation> _failing;
    int _refusedUnlock = 0;
    bool _held = false;
    int _unlocks = 0;
};
