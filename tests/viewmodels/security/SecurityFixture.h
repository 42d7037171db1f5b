/*
 * Stands in for the services and the dialog window around the security view models, so that a test
 * can script the answers and read back what was asked. The service fakes return preset values and
 * keep a list of the calls that matter. PasswordDialogHost owns a shown dialog model from
 * ShowDialog until Close, which runs when the model emits accepted or the test calls Cancel, and
 * hands the result to the opener's callback.
 */
#pragma once

#include "services/IAutoLockManager.h"
#include "services/IIdleTimeProvider.h"
#include "services/IScreenshotProtectionService.h"
#include "support/FaultyStorageService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/security/PasswordDialogViewModel.h"
#include "viewmodels/security/SetPasswordDialogViewModel.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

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
    // The idle time stays zero, so a caller comparing it with a positive limit never finds that
    // limit reached.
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
    // In opening order: the last entry is the one Open and Cancel work on.
    std::vector<Shown> Dialogs;
    // Also names refused and closed dialogs, while Dialogs holds only the open ones.
    QStringList Views;
    bool Refuse = false;

    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant&)> closed) override {
        Views.append(view);
        // The host takes over the model even when it refuses, so it has to delete it here. The
        // callback is not called.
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

    // The requests from here on are dropped without running their callbacks, so a flow that waits
    // for such an answer stops there.
    void ShowMessage(const QString&, const QString&, std::function<void()>) override {}
    void ShowConfirm(const QString&, const QString&, std::function<void(bool)>) override {}
    void PickOpenFiles(const QString&, const QList<FileTypeFilter>&, bool,
                       std::function<void(const QStringList&)>) override {}
    void PickSaveFile(const QString&, const QString&, const FileTypeFilter&,
                      std::function<void(const QString&)>) override {}
    void PickFolder(const QString&, std::function<void(const QString&)>) override {}

private:
    // Finds the dialog by its model's address, because the accepted one need not be the newest.
    // The model must still be in Dialogs.
    void Close(QObject* model, const QVariant& result) {
        const auto shown = std::find_if(Dialogs.begin(), Dialogs.end(),
                                        [&](const Shown& s) { return s.Model.get() == model; });
        // Taken out first: the callback may open the next dialog. The model goes afterwards,
        // as the window's does.
        Shown closing = std::move(*shown);
        // The iterator must be used before the callback, as a ShowDialog inside it may reallocate
        // the vector.
        Dialogs.erase(shown);
        closing.Closed(result);
        // Close can run inside the model's own accepted signal, so deleting it at once would
        // destroy the sender while it emits.
        closing.Model.release()->deleteLater();
    }
};
