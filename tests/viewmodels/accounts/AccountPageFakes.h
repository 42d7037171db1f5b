#pragma once

#include "services/Clipboard.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "support/FakeDialogHost.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class FakeClipboard : public IClipboard {
public:
    QStringList Texts;
    bool Exists = true;

    bool SetText(const QString& text) override {
        if (!Exists)
            return false;
        Texts.append(text);
        return true;
    }
};

class RecordingClipboardClear : public IClipboardClearService {
public:
    QStringList Scheduled;

    bool IsEnabled() const override { return true; }
    void SetIsEnabled(bool) override {}
    int DelaySeconds() const override { return 30; }
    void SetDelaySeconds(int) override {}
    void ScheduleClear(const QString& code) override { Scheduled.append(code); }
    void CancelScheduledClear() override {}
};

// Toasts as "success:text", "error:text" and so on.
class RecordingMessages : public IMessageService {
public:
    QStringList Shown;

    void ShowWarning(const QString& message) override { Shown.append("warning:" + message); }
    void ShowSuccess(const QString& message) override { Shown.append("success:" + message); }
    void ShowError(const QString& message) override { Shown.append("error:" + message); }
    void ShowInfo(const QString& message) override { Shown.append("info:" + message); }
};
