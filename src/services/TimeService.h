#pragma once

#include "models/TimeSource.h"
#include "services/INtpTimeProvider.h"
#include "services/ITimeService.h"

#include <QFuture>
#include <QString>
#include <atomic>

class SettingsRepository;

// The system clock, corrected by an offset measured once against an NTP server when the
// user has chosen NTP. Settings are read once; changes apply at the next start.
class TimeService final : public ITimeService {
public:
    // A public NTP service, asked when "Time.NtpServer" is missing or empty.
    static inline const QString DefaultNtpServer = QStringLiteral("pool.ntp.org");

    TimeService(SettingsRepository& settingsRepository, INtpTimeProvider& ntpTimeProvider)
        : _settingsRepository(settingsRepository), _ntpTimeProvider(ntpTimeProvider) {}
    // Waits for a measurement still running, which uses this object (at most the query's
    // time-out after name resolution).
    ~TimeService() override;
    TimeService(const TimeService&) = delete;
    TimeService& operator=(const TimeService&) = delete;

    DateTime UtcNow() const override;
    void InitializeAsync() override;
    void UpdateTimeOffsetAsync() override;

private:
    SettingsRepository& _settingsRepository;
    INtpTimeProvider& _ntpTimeProvider;
    // Ticks; written by the measuring thread, read by the UI thread every second.
    std::atomic<int64_t> _timeOffset{0};
    TimeSource _timeSource = TimeSource::System;
    QString _ntpServer = DefaultNtpServer;
    QFuture<void> _measurement;
};
