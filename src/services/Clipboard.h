#pragma once

#include <QString>

// The clipboard as the pages write to it, so tests can stand in for the system's.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Puts plain text on the clipboard; false, changing nothing, when there is no clipboard.
    virtual bool SetText(const QString& text) = 0;
};

// The desktop's clipboard; there is none without a running QGuiApplication. UI thread only.
class SystemClipboard final : public IClipboard {
public:
    bool SetText(const QString& text) override;
};
