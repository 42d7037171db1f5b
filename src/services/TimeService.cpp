/*
 * Gives the current UTC time, shifted by a measured offset when the time source is NTP.
 * InitializeAsync reads the settings and then starts the measurement on a pool thread, which hands
 * its result to UtcNow through the atomic offset.
 */
#include "services/TimeService.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"

#include <QtConcurrent/QtConcurrentRun>

#include <optional>

TimeService::~TimeService() {
    // Returns at once when no measurement was started, since the future is then empty.
    _measurement.waitForFinished();
}

DateTime TimeService::UtcNow() const {
    const DateTime now = DateTime::UtcNow();
    if (_timeSource != TimeSource::Ntp)
        return now;
    // Relaxed order is enough, as the offset is a single number that announces no other data.
    return DateTime(now.Ticks() + _timeOffset.load(std::memory_order_relaxed), DateTime::Kind::Utc);
}

void TimeService::InitializeAsync() {
    if (const auto source = _settingsRepository.Find(SettingKeys::TimeSource))
        _timeSource = *source;

    const QString server = _settingsRepository.Get(SettingKeys::NtpServer);
    if (!server.isEmpty())
        _ntpServer = server;

    // The source and the server are set before the task starts, because it reads both from another
    // thread without a lock.
    if (_timeSource == TimeSource::Ntp) {
        // Not awaited: codes use the system time until the offset arrives.
        _measurement = QtConcurrent::run([this] {
            try {
                UpdateTimeOffsetAsync();
            } catch (...) {
                // A failed measurement leaves the system time in use.
            }
        });
    }
}

void TimeService::UpdateTimeOffsetAsync() {
    if (_timeSource != TimeSource::Ntp)
        return;
    if (const auto offset =
            _ntpTimeProvider.GetTimeOffsetAsync(_ntpServer, INtpTimeProvider::DefaultTimeoutMs))
        _timeOffset.store(*offset, std::memory_order_relaxed);
}
