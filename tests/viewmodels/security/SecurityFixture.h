#pragma once

#include "services/IAutoLockManager.h"
#include "services/IIdleTimeProvider.h"
#include "services/IScreenshotProtectionService.h"
#include "services/IStorageService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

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

class FakeAutoLockManager : public IAutoLockManager {
public:
    using Configuration = std::tuple<bool, bool, int>;
    QList<Configuration> Configurations;

    void UpdateConfiguration(bool appLockEnabled, bool idleAutoLockEnabled,
                             int autoLockMinutes) override {
        Configurations.append({appLockEnabled, idleAutoLockEnabled, autoLockMinutes});
    }
};

class FakeIdleTimeProvider : public IIdleTimeProvider {
public:
    bool Supported = true;
    bool IsSupported() const override { return Supported; }
    std::chrono::milliseconds GetIdleTime() const override { return std::chrono::milliseconds(0); }
};

// Answers every application as told; records the switch it was asked for.
class FakeScreenshotProtection : public IScreenshotProtectionService {
public:
    ScreenshotProtectionApplyStatus Status = ScreenshotProtectionApplyStatus::NotSupported;
    int Win32Error = 0;
    QList<bool> Applied;

    ScreenshotProtectionApplyResult ApplyTo(QWindow*, bool enabled) override {
        Applied.append(enabled);
        return {Status, Win32Error, QString()};
    }
};

// Keeps the dialogs the view model opens, as the main window would show them: a dialog whose
// view model accepts closes with the result true, as its view does.
class PasswordDialogHost : public IDialogHost {
public:
    struct Shown {
        QString View;
        std::unique_ptr<QObject> Model;
        std::function<void(const QVariant&)> Closed;
    };
    std::vector<Shown> Dialogs;
    QStringList Views;
    bool Refuse = false;

    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant&)> closed) override {
        Views.append(view);
        if (Refuse) {
            delete model;
            return false;
        }
        const auto accept = [this, model] { Close(model, true); };
        if (auto* password = qobject_cast<PasswordDialogViewModel*>(model))
            QObject::connect(password, &PasswordDialogViewModel::accepted, accept);
        if (auto* newPassword = qobject_cast<SetPasswordDialogViewModel*>(model))
            QObject::connect(newPassword, &SetPasswordDialogViewModel::accepted, accept);
        Dialogs.push_back({view, std::unique_ptr<QObject>(model), std::move(closed)});
        return true;
    }
    template <typename Model> Model* Open() const {
        return Dialogs.empty() ? nullptr : qobject_cast<Model*>(Dialogs.back().Model.get());
    }
    // Cancel or the frame's close button: no result.
    void Cancel() { Close(Dialogs.back().Model.get(), QVariant()); }

    void ShowMessage(const QString&, const QString&, std::function<void()>) override {}
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {}
    void PickOpenFiles(const QString&, const QList<FileTypeFilter>&, bool,
                       std::function<void(const QStringList&)>) override {}
    void PickSaveFile(const QString&, const QString&, const FileTypeFilter&,
                      std::function<void(const QString&)>) override {}
    void PickFolder(const QString&, std::function<void(const QString&)>) override {}

private:
    void Close(QObject* model, const QVariant& result) {
        const auto shown = std::find_if(Dialogs.begin(), Dialogs.end(),
                                        [&](const Shown& s) { return s.Model.get() == model; });
        // Taken out first: the callback may open the next dialog. The model goes afterwards,
        // as the window's does.
        Shown closing = std::move(*shown);
        Dialogs.erase(shown);
        closing.Closed(result);
        closing.Model.release()->deleteLater();
    }
};
