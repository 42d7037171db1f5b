#include "viewmodels/time/TimeSettingsViewModel.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "viewmodels/UiText.h"

#include <QVariantMap>

TimeSettingsViewModel::TimeSettingsViewModel(SettingsRepository& settingsRepository,
                                             INtpTimeProvider& ntpTimeProvider, QObject* parent)
    : ViewModelBase(parent), _settingsRepository(settingsRepository),
      _ntpTimeProvider(ntpTimeProvider) {
    InitializeNtpServers();
}

void TimeSettingsViewModel::LoadSettingsAsync() {
    const bool ntp = _settingsRepository.GetValueAsync(SettingKeys::TimeSource) == u"Ntp";
    const QString server = _settingsRepository.GetValueAsync(SettingKeys::NtpServer);
    const QString custom = _settingsRepository.GetValueAsync(SettingKeys::CustomNtpServers);
    SetField(_useNtpTime, ntp, QStringLiteral("UseNtpTime"));
    SetField(_useSystemTime, !ntp, QStringLiteral("UseSystemTime"));
    SetField(_ntpServer, server.isNull() ? QStringLiteral("") : server,
             QStringLiteral("NtpServer"));
    SetField(_customNtpServers, custom.split(u';', Qt::SkipEmptyParts),
             QStringLiteral("CustomNtpServers"));
}

void TimeSettingsViewModel::OnLanguageChanged() {
    InitializeNtpServers();
}

void TimeSettingsViewModel::InitializeNtpServers() {
    struct Server {
        const char* Key;
        const char16_t* Address;
    };
    static constexpr Server servers[] = {
        {"Lang.TimeSettings.NtpServer.WindowsTime", u"time.windows.com"},
        {"Lang.TimeSettings.NtpServer.Aliyun", u"ntp.aliyun.com"},
        {"Lang.TimeSettings.NtpServer.Tencent", u"ntp.tencent.com"},
        {"Lang.TimeSettings.NtpServer.Google", u"time.google.com"},
        {"Lang.TimeSettings.NtpServer.Cloudflare", u"time.cloudflare.com"},
        {"Lang.TimeSettings.NtpServer.Custom", u""},
    };
    QVariantList list;
    for (const Server& server : servers) {
        const QString address = QString::fromUtf16(server.Address);
        list.append(QVariantMap{{QStringLiteral("Name"), UiText::Get(QLatin1String(server.Key))},
                                {QStringLiteral("Address"), address},
                                {QStringLiteral("IsCustom"), address.isEmpty()}});
    }
    _ntpServers = list;
    RaisePropertyChanged(QStringLiteral("NtpServers"));
}
