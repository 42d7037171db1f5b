#include "services/TimeService.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"

#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace {

// The member names and numbers of TimeSource, compared exactly.
std::optional<TimeSource> ParseTimeSource(const QString& text) {
    if (text == QLatin1String("System") || text == QLatin1String("0"))
        return TimeSource::System;
    if (text == QLatin1String("Ntp") || text == QLatin1String("1"))
        return TimeSource::Ntp;
    return std::nullopt;
}

} // namespace

TimeService::~TimeService() {
    _measurement.waitForFinished();
}

DateTime TimeService::UtcNow() const {
    const DateTime now = DateTime::UtcNow();
    if (_timeSource != TimeSource::Ntp)
        return now;
    return DateTime(now.Ticks() + _timeOffset.load(std::memory_order_relaxed), DateTime::Kind::Utc);
}

void TimeService::InitializeAsync() {
    const QString source = _settingsRepository.GetValueAsync(SettingKeys::TimeSource);
    if (const auto parsed = ParseTimeSource(source))
        _timeSource = *parsed;

    const QString server = _settingsRepository.GetValueAsync(SettingKeys::NtpServer);
    if (!server.isEmpty())
        _ntpServer = server;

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
