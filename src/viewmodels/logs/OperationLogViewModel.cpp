#include "viewmodels/logs/OperationLogViewModel.h"

#include "data/OperationLogRepository.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "viewmodels/UiText.h"

#include <QVariantMap>

#include <exception>

OperationLogViewModel::OperationLogViewModel(OperationLogRepository& repository,
                                             SettingsRepository& settingsRepository,
                                             QObject* parent)
    : ViewModelBase(parent), _repository(repository), _settingsRepository(settingsRepository) {
    RefreshPageSizeOptions();
}

void OperationLogViewModel::LoadAsync() {
    try {
        SetField(_loadError, QStringLiteral(""), QStringLiteral("LoadError"));
        const bool raw = _settingsRepository.GetValueAsync(SettingKeys::ShowRawLog) == u"True";
        SetField(_showRawLog, raw, QStringLiteral("ShowRawLog"));
        _allLogs = _repository.GetAllAsync();
    } catch (const std::exception& error) {
        _allLogs.clear();
        SetField(_loadError, QString::fromUtf8(error.what()), QStringLiteral("LoadError"));
    }
    SetField(_logCount, static_cast<int>(_allLogs.size()), QStringLiteral("LogCount"));
    UpdateDisplayedLogs();
}

void OperationLogViewModel::RefreshPageSizeOptions() {
    _pageSizeOptions.clear();
    for (const char16_t* value : {u"10", u"20", u"50", u"100"}) {
        const QString text = QString::fromUtf16(value);
        _pageSizeOptions.append(
            QVariantMap{{QStringLiteral("Value"), text}, {QStringLiteral("DisplayText"), text}});
    }
    _pageSizeOptions.append(
        QVariantMap{{QStringLiteral("Value"), PageSizeAll},
                    {QStringLiteral("DisplayText"), UiText::Get("Lang.Logs.PageSizeAll")}});
    RaisePropertyChanged(QStringLiteral("PageSizeOptions"));
}

void OperationLogViewModel::UpdateDisplayedLogs() {
    const qsizetype shown = _pageSize == PageSizeAll
                                ? static_cast<qsizetype>(_allLogs.size())
                                : std::min<qsizetype>(_pageSize.toInt(), _allLogs.size());
    _logs.clear();
    for (qsizetype i = 0; i < shown; ++i) {
        const OperationLog& entry = _allLogs[static_cast<size_t>(i)];
        _logs.append(QVariantMap{
            {QStringLiteral("Timestamp"),
             entry.Timestamp.ToLocalTime().ToQDateTime().toString(u"yyyy-MM-dd HH:mm:ss")},
            {QStringLiteral("Operation"), entry.Operation},
            {QStringLiteral("Target"), entry.Target},
            {QStringLiteral("Details"), entry.Details}});
    }
    RaisePropertyChanged(QStringLiteral("Logs"));
}

void OperationLogViewModel::SetPageSize(const QString& value) {
    if (SetField(_pageSize, value, QStringLiteral("PageSize")))
        UpdateDisplayedLogs();
}
