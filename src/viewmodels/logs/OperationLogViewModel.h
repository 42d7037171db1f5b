#pragma once

#include "models/OperationLog.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>
#include <QVariantList>

class OperationLogRepository;
class SettingsRepository;

// The operation-log page: the newest entries, a page size, and the load's error text.
class OperationLogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int LogCount READ LogCount NOTIFY LogCountChanged)
    Q_PROPERTY(QString LoadError READ LoadError NOTIFY LoadErrorChanged)
    Q_PROPERTY(QString PageSize READ PageSize WRITE SetPageSize NOTIFY PageSizeChanged)
    Q_PROPERTY(bool ShowRawLog READ ShowRawLog NOTIFY ShowRawLogChanged)
    // One {Timestamp, Operation, Target, Details} map per shown entry, newest first.
    Q_PROPERTY(QVariantList Logs READ Logs NOTIFY LogsChanged)
    // One {Value, DisplayText} map per page-size choice.
    Q_PROPERTY(QVariantList PageSizeOptions READ PageSizeOptions NOTIFY PageSizeOptionsChanged)

public:
    // The page-size value that shows every loaded entry.
    static inline const QString PageSizeAll = QStringLiteral("all");

    OperationLogViewModel(OperationLogRepository& repository,
                          SettingsRepository& settingsRepository, QObject* parent = nullptr);

    // Reads the raw-view setting and the newest entries. A failure is shown as the page's
    // error text and empties the lists; it is not thrown.
    void LoadAsync();
    // The page-size choices, with the "all" choice in the current language.
    void RefreshPageSizeOptions();
    // The shown entries for the current page size.
    void UpdateDisplayedLogs();

    int LogCount() const { return _logCount; }
    const QString& LoadError() const { return _loadError; }
    const QString& PageSize() const { return _pageSize; }
    void SetPageSize(const QString& value);
    bool ShowRawLog() const { return _showRawLog; }
    const QVariantList& Logs() const { return _logs; }
    const QVariantList& PageSizeOptions() const { return _pageSizeOptions; }

signals:
    void LogCountChanged();
    void LoadErrorChanged();
    void PageSizeChanged();
    void ShowRawLogChanged();
    void LogsChanged();
    void PageSizeOptionsChanged();

private:
    OperationLogRepository& _repository;
    SettingsRepository& _settingsRepository;
    int _logCount = 0;
    QString _loadError = QStringLiteral("");
    QString _pageSize = QStringLiteral("10");
    bool _showRawLog = false;
    OperationLogList _allLogs;
    QVariantList _logs;
    QVariantList _pageSizeOptions;
};
