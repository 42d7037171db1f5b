#pragma once

#include "models/OperationLog.h"
#include "services/IMessageService.h"
#include "viewmodels/IPage.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/logs/OperationLogListModel.h"
#include "viewmodels/logs/PageSizeOptionListModel.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <vector>

class IDialogHost;
class OperationLogItem;
class OperationLogRepository;
class SettingsRepository;

Q_DECLARE_LOGGING_CATEGORY(lcOperationLogPage)

// The operation-log page: the newest entries of the log (at most 1,000), of which it shows the
// newest 10, 20, 50 or 100 or all, as stored or translated into the current language (the choice
// is remembered in the settings), with a check-box selection, deleting of the selected entries or
// of the whole log, and a CSV export of the shown rows. Runs on the UI thread; nothing it does
// throws: load and export outcomes and failed deletes show in the page's status line.
class OperationLogViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    // Entries loaded, not rows shown.
    Q_PROPERTY(int LogCount READ LogCount NOTIFY LogCountChanged)
    // The status line: a failure's text, or the outcome of an export.
    Q_PROPERTY(QString LoadError READ LoadError NOTIFY LoadErrorChanged)
    // What the status line tells, a MessageType value: Success after an export that wrote its
    // file, else Error; the view colours the line by it.
    Q_PROPERTY(int StatusKind READ StatusKind NOTIFY StatusKindChanged)
    // The header check box: true while every shown row is selected.
    Q_PROPERTY(
        bool IsAllSelected READ IsAllSelected WRITE SetIsAllSelected NOTIFY IsAllSelectedChanged)
    Q_PROPERTY(int SelectedCount READ SelectedCount NOTIFY SelectedCountChanged)
    Q_PROPERTY(QString PageSize READ PageSize WRITE SetPageSize NOTIFY PageSizeChanged)
    Q_PROPERTY(bool ShowRawLog READ ShowRawLog WRITE SetShowRawLog NOTIFY ShowRawLogChanged)
    // The shown rows, newest first.
    Q_PROPERTY(OperationLogListModel* Logs READ Logs CONSTANT)
    Q_PROPERTY(PageSizeOptionListModel* PageSizeOptions READ PageSizeOptions CONSTANT)
    Q_PROPERTY(RelayCommand* DeleteSelectedCommand READ DeleteSelectedCommand CONSTANT)
    Q_PROPERTY(RelayCommand* ExportLogsCommand READ ExportLogsCommand CONSTANT)
    Q_PROPERTY(RelayCommand* ClearAllLogsCommand READ ClearAllLogsCommand CONSTANT)
    Q_PROPERTY(RelayCommand* CancelSelectionCommand READ CancelSelectionCommand CONSTANT)

public:
    // The page-size value that shows every loaded entry.
    static inline const QString PageSizeAll = QStringLiteral("all");

    OperationLogViewModel(OperationLogRepository& repository,
                          SettingsRepository& settingsRepository, QObject* parent = nullptr);

    // The save picker of the export; without one the export does nothing.
    void SetDialogHost(IDialogHost& host) override { _dialogHost = &host; }

    PageEntry Page() const override;
    // LoadAsync.
    QFuture<void> Load() override {
        LoadAsync();
        return QtFuture::makeReadyFuture();
    }
    // RefreshPageSizeOptions, then UpdateDisplayedLogs.
    void OnLanguageChanged() override;

    // Reads the raw-view setting and the newest entries, then rebuilds the rows. A failure is
    // shown as the status line and leaves the page empty.
    void LoadAsync();
    // Rebuilds the rows for the page size and display mode; the selection goes.
    void UpdateDisplayedLogs();
    // The "all" choice in the current language.
    void RefreshPageSizeOptions();
    // Recounts the selected rows and whether every row is selected.
    void UpdateSelectedCount();

    // One CSV field: a formula-like start gets a leading "'", and a field with a comma, a double
    // quote, a line feed or a carriage return is quoted with its quotes doubled.
    static QString EscapeCsvField(const QString& field);

    int LogCount() const { return _logCount; }
    const QString& LoadError() const { return _loadError; }
    int StatusKind() const { return static_cast<int>(_statusKind); }
    bool IsAllSelected() const { return _isAllSelected; }
    // Selects or deselects every shown row.
    void SetIsAllSelected(bool value);
    int SelectedCount() const { return _selectedCount; }
    const QString& PageSize() const { return _pageSize; }
    void SetPageSize(const QString& value);
    bool ShowRawLog() const { return _showRawLog; }
    // Stores the choice, unobserved, and switches the shown rows in place.
    void SetShowRawLog(bool value);
    OperationLogListModel* Logs() const { return _logs; }
    PageSizeOptionListModel* PageSizeOptions() const { return _pageSizeOptions; }
    RelayCommand* DeleteSelectedCommand() const { return _deleteSelectedCommand; }
    RelayCommand* ExportLogsCommand() const { return _exportLogsCommand; }
    RelayCommand* ClearAllLogsCommand() const { return _clearAllLogsCommand; }
    RelayCommand* CancelSelectionCommand() const { return _cancelSelectionCommand; }

signals:
    void LogCountChanged();
    void LoadErrorChanged();
    void StatusKindChanged();
    void IsAllSelectedChanged();
    void SelectedCountChanged();
    void PageSizeChanged();
    void ShowRawLogChanged();

private:
    using Entry = std::shared_ptr<const OperationLog>;

    void DeleteSelectedAsync();
    void CancelSelectionAsync();
    void ExportLogsAsync();
    void ClearAllLogsAsync();
    // The export's bytes for the shown rows in the page's order: a byte-order mark, the header
    // line, one line per row, each ended by a line feed.
    QByteArray BuildCsv() const;
    // A delete or clear failed part of the way: the page shows the store as it is and the
    // failure in the status line.
    void ReportFailedChange(const char* what, const QString& failure);
    void SetStatus(const QString& text, MessageType kind);
    OperationLogItem* MakeRow(const Entry& entry);
    void OnLogSelectionChanged();
    void SetLogCount(int value);

    OperationLogRepository& _repository;
    SettingsRepository& _settingsRepository;
    IDialogHost* _dialogHost = nullptr;
    int _logCount = 0;
    QString _loadError = QStringLiteral("");
    MessageType _statusKind = MessageType::Error;
    bool _isAllSelected = false;
    int _selectedCount = 0;
    QString _pageSize = QStringLiteral("10");
    bool _showRawLog = false;
    // Raised while many rows change their selection at once; the count follows at the end.
    bool _selectingAll = false;
    // Every entry of the last load, newest first.
    std::vector<Entry> _allLogs;
    OperationLogListModel* _logs;
    PageSizeOptionListModel* _pageSizeOptions;
    RelayCommand* _deleteSelectedCommand;
    RelayCommand* _exportLogsCommand;
    RelayCommand* _clearAllLogsCommand;
    RelayCommand* _cancelSelectionCommand;
};
