#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class INtpTimeProvider;
class SettingsRepository;

// The time page: where the clock of the codes comes from (the system clock or an NTP server).
class TimeSettingsViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool UseSystemTime READ UseSystemTime NOTIFY UseSystemTimeChanged)
    Q_PROPERTY(bool UseNtpTime READ UseNtpTime NOTIFY UseNtpTimeChanged)
    Q_PROPERTY(QString NtpServer READ NtpServer NOTIFY NtpServerChanged)
    Q_PROPERTY(QStringList CustomNtpServers READ CustomNtpServers NOTIFY CustomNtpServersChanged)
    // One {Name, Address, IsCustom} map per server choice, named in the current language.
    Q_PROPERTY(QVariantList NtpServers READ NtpServers NOTIFY NtpServersChanged)

public:
    // Starts with the system clock and the built-in servers; reads nothing yet.
    TimeSettingsViewModel(SettingsRepository& settingsRepository, INtpTimeProvider& ntpTimeProvider,
                          QObject* parent = nullptr);

    // Reads the time source, the server and the user's own servers; a failing read throws.
    void LoadSettingsAsync();
    // Names the servers in the current language.
    void OnLanguageChanged();

    bool UseSystemTime() const { return _useSystemTime; }
    bool UseNtpTime() const { return _useNtpTime; }
    const QString& NtpServer() const { return _ntpServer; }
    const QStringList& CustomNtpServers() const { return _customNtpServers; }
    const QVariantList& NtpServers() const { return _ntpServers; }

signals:
    void UseSystemTimeChanged();
    void UseNtpTimeChanged();
    void NtpServerChanged();
    void CustomNtpServersChanged();
    void NtpServersChanged();

private:
    void InitializeNtpServers();

    SettingsRepository& _settingsRepository;
    INtpTimeProvider& _ntpTimeProvider;
    bool _useSystemTime = true;
    bool _useNtpTime = false;
    QString _ntpServer = QStringLiteral("");
    QStringList _customNtpServers;
    QVariantList _ntpServers;
};
