/*
 * Loads log entries into _allLogs and builds from them the rows the list model shows, cut to the
 * page size. Anything that changes the rows or their selection ends in UpdateSelectedCount, whose
 * announcements switch the selection commands on and off; SetLogCount does the same for export and
 * clear. Deletes go to the repository first and to the page second, and a failure reloads the page
 * from the repository. _allLogs and the rows share the same entry objects, which is how a deleted
 * row is found among the loaded entries.
 */
#include "viewmodels/logs/OperationLogViewModel.h"

#include "data/OperationLogRepository.h"
#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "utils/SafeFile.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/logs/OperationLogItem.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcOperationLogPage, "tolvane.logs", QtWarningMsg)

namespace {

// Rows shown when the page size is no number.
constexpr int DefaultPageSize = 10;

} // namespace

OperationLogViewModel::OperationLogViewModel(OperationLogRepository& repository,
                                             SettingsRepository& settingsRepository,
                                             QObject* parent)
    : ViewModelBase(parent), _repository(repository), _settingsRepository(settingsRepository),
      _logs(new OperationLogListModel(this)), _pageSizeOptions(new PageSizeOptionListModel(this)),
      _deleteSelectedCommand(new RelayCommand(
          RelayCommand::Async, [this] { DeleteSelectedAsync(); },
          [this] { return _selectedCount > 0; }, this)),
      _exportLogsCommand(new RelayCommand(
          RelayCommand::Async, [this] { ExportLogsAsync(); }, [this] { return _logCount > 0; },
          this)),
      _clearAllLogsCommand(new RelayCommand(
          RelayCommand::Async, [this] { ClearAllLogsAsync(); }, [this] { return _logCount > 0; },
          this)),
      _cancelSelectionCommand(new RelayCommand(
          RelayCommand::Async, [this] { CancelSelectionAsync(); },
          [this] { return _selectedCount > 0; }, this)) {
    // The commands' conditions read the two counts, so a count must change through SetField; a
    // plain assignment would leave the buttons in their old state.
    connect(this, &ViewModelBase::PropertyChanged, this, [this](const QString& propertyName) {
        if (propertyName == u"SelectedCount") {
            _deleteSelectedCommand->RaiseCanExecuteChanged();
            _cancelSelectionCommand->RaiseCanExecuteChanged();
        } else if (propertyName == u"LogCount") {
            _exportLogsCommand->RaiseCanExecuteChanged();
            _clearAllLogsCommand->RaiseCanExecuteChanged();
        }
    });
}

PageEntry OperationLogViewModel::Page() const {
    // The glyph: a document with lines and a folded corner.
    return {
        QStringLiteral("Lang.Nav.Logs"), QStringLiteral("操作日志"),
        QStringLiteral(
            "M5 2L14.5 2L20 7.5L20 22L5 22zM7 4L13.5 4L13.5 9L18 9L18 20L7 20zM9.8 12H15.2a0.8 "
            "0.8 0 0 1 0.8 0.8V12.8a0.8 0.8 0 0 1 -0.8 0.8H9.8a0.8 0.8 0 0 1 -0.8 -0.8V12.8a0.8 "
            "0.8 0 0 1 0.8 -0.8zM9.8 15.6H13.2a0.8 0.8 0 0 1 0.8 0.8V16.4a0.8 0.8 0 0 1 -0.8 "
            "0.8H9.8a0.8 0.8 0 0 1 -0.8 -0.8V16.4a0.8 0.8 0 0 1 0.8 -0.8z"),
        ModuleViewUrl(QStringLiteral("logs/OperationLogPage"))};
}

// The rows are rebuilt even in the raw view, so a language change clears the selection.
void OperationLogViewModel::OnLanguageChanged() {
    RefreshPageSizeOptions();
    UpdateDisplayedLogs();
}

void OperationLogViewModel::LoadAsync() {
    try {
        // The setting is read before any row is built, because MakeRow passes _showRawLog to each
        // new row.
        _showRawLog = _settingsRepository.Get(SettingKeys::ShowRawLog);
        RaisePropertyChanged(QStringLiteral("ShowRawLog"));
        std::vector<Entry> entries;
        for (OperationLog& entry : _repository.GetAllAsync())
            entries.push_back(std::make_shared<const OperationLog>(std::move(entry)));
        _allLogs = std::move(entries);
        // A successful load clears any earlier message, including that of an export or a failed
        // delete.
        SetStatus(QStringLiteral(""), MessageType::Error);
        SetLogCount(static_cast<int>(_allLogs.size()));
        UpdateDisplayedLogs();
    } catch (...) {
        const QString text = FailureText(std::current_exception());
        qCWarning(lcOperationLogPage).noquote() << "Loading the operation log failed:" << text;
        SetStatus(text, MessageType::Error);
        // A failed load also drops the entries and rows of the previous one, so the page never
        // shows old entries beside the failure text.
        SetLogCount(0);
        _allLogs.clear();
        _logs->Replace({});
        UpdateSelectedCount();
    }
}

// With 30 entries loaded, " 20 " shows 20, "-5" shows none and "abc" shows DefaultPageSize, 10;
// with 7 loaded, "10" shows 7.
void OperationLogViewModel::UpdateDisplayedLogs() {
    qsizetype shown = static_cast<qsizetype>(_allLogs.size());
    if (_pageSize != PageSizeAll) {
        bool parsed = false;
        const int size = _pageSize.trimmed().toInt(&parsed);
        shown = std::min<qsizetype>(shown, parsed ? std::max(size, 0) : DefaultPageSize);
    }
    QList<OperationLogItem*> rows;
    rows.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        rows.append(MakeRow(_allLogs[static_cast<size_t>(i)]));
    // Replace deletes the old rows and their selection with them, so the count has to be taken
    // again afterwards.
    _logs->Replace(rows);
    UpdateSelectedCount();
}

void OperationLogViewModel::RefreshPageSizeOptions() {
    _pageSizeOptions->Refresh();
}

// The row has no parent yet; it gets its owner when it is passed to Replace.
OperationLogItem* OperationLogViewModel::MakeRow(const Entry& entry) {
    auto* row = new OperationLogItem(entry, _showRawLog);
    connect(row, &OperationLogItem::SelectionChanged, this,
            &OperationLogViewModel::OnLogSelectionChanged);
    return row;
}

void OperationLogViewModel::OnLogSelectionChanged() {
    if (!_selectingAll)
        UpdateSelectedCount();
}

// IsAllSelected is announced on every call, changed or not. An empty page counts as not all
// selected, so ticking the header box with no rows ends with the flag false again.
void OperationLogViewModel::UpdateSelectedCount() {
    const QList<OperationLogItem*>& rows = _logs->Items();
    const auto selected =
        std::count_if(rows.cbegin(), rows.cend(), [](auto* row) { return row->IsSelected(); });
    SetField(_selectedCount, static_cast<int>(selected), QStringLiteral("SelectedCount"));
    _isAllSelected = !rows.isEmpty() && selected == rows.size();
    RaisePropertyChanged(QStringLiteral("IsAllSelected"));
}

void OperationLogViewModel::SetIsAllSelected(bool value) {
    if (!SetField(_isAllSelected, value, QStringLiteral("IsAllSelected")))
        return;
    // Without the flag each row would trigger a full recount: 100 rows would be counted 100 times,
    // with the selected count announced at every step.
    _selectingAll = true;
    for (OperationLogItem* row : _logs->Items())
        row->SetIsSelected(value);
    _selectingAll = false;
    UpdateSelectedCount();
}

// Also clears a partial selection. With 3 of 10 rows selected, IsAllSelected is already false, so
// SetIsAllSelected(false) would return without touching a row.
void OperationLogViewModel::CancelSelectionAsync() {
    _selectingAll = true;
    for (OperationLogItem* row : _logs->Items())
        row->SetIsSelected(false);
    _selectingAll = false;
    UpdateSelectedCount();
}

void OperationLogViewModel::SetPageSize(const QString& value) {
    if (SetField(_pageSize, value, QStringLiteral("PageSize")))
        UpdateDisplayedLogs();
}

void OperationLogViewModel::SetShowRawLog(bool value) {
    if (!SetField(_showRawLog, value, QStringLiteral("ShowRawLog")))
        return;
    StartUnobserved("Storing the raw log view",
                    [&] { _settingsRepository.Set(SettingKeys::ShowRawLog, value); });
    // The existing rows switch their texts, so the selection survives, unlike with
    // UpdateDisplayedLogs.
    _logs->SetDisplayMode(value);
}

void OperationLogViewModel::SetLogCount(int value) {
    SetField(_logCount, value, QStringLiteral("LogCount"));
}

void OperationLogViewModel::DeleteSelectedAsync() {
    // The selected rows are collected first because Remove changes the very list that Items()
    // refers to.
    QList<OperationLogItem*> selected;
    for (OperationLogItem* row : _logs->Items())
        if (row->IsSelected())
            selected.append(row);
    if (selected.isEmpty())
        return;
    try {
        for (OperationLogItem* row : selected) {
            // The repository comes first: if it throws, this row is still on the page and the
            // remaining ones are not tried. Entries deleted before it stay deleted.
            _repository.DeleteAsync(row->Log().Id);
            // Remove deletes the row, so the entry is copied out beforehand; the copy keeps it
            // alive for the search below.
            const Entry entry = row->Entry();
            _logs->Remove(row);
            // Shared pointers compare by address, so this finds the very entry the row was made
            // from, not one with equal contents.
            const auto loaded = std::find(_allLogs.begin(), _allLogs.end(), entry);
            if (loaded != _allLogs.end())
                _allLogs.erase(loaded);
        }
        // The page is not refilled: deleting 3 of 10 shown rows with 30 loaded leaves 7 rows and a
        // count of 27.
        SetLogCount(static_cast<int>(_allLogs.size()));
        UpdateSelectedCount();
    } catch (...) {
        ReportFailedChange("Deleting log entries", FailureText(std::current_exception()));
    }
}

void OperationLogViewModel::ClearAllLogsAsync() {
    try {
        // Nothing on the page is cleared until the repository call has returned without throwing.
        _repository.DeleteAllAsync();
        _allLogs.clear();
        _logs->Replace({});
        SetLogCount(0);
        UpdateSelectedCount();
    } catch (...) {
        ReportFailedChange("Clearing the log", FailureText(std::current_exception()));
    }
}

// The failure text must be set after LoadAsync, which clears the status line when it succeeds and
// writes its own failure there when it does not.
void OperationLogViewModel::ReportFailedChange(const char* what, const QString& failure) {
    qCWarning(lcOperationLogPage).noquote() << what << "failed:" << failure;
    LoadAsync();
    SetStatus(failure, MessageType::Error);
}

void OperationLogViewModel::SetStatus(const QString& text, MessageType kind) {
    SetField(_loadError, text, QStringLiteral("LoadError"));
    SetField(_statusKind, kind, QStringLiteral("StatusKind"));
}

void OperationLogViewModel::ExportLogsAsync() {
    if (_dialogHost == nullptr)
        return;
    // The name carries the local time, as in "operation_logs_20240506_070809.csv".
    const QString suggestedName =
        QStringLiteral("operation_logs_") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
        QStringLiteral(".csv");
    _dialogHost->PickSaveFile(
        UiText::Get(QStringLiteral("Lang.Logs.ExportDialogTitle")), suggestedName,
        {UiText::Get(QStringLiteral("Lang.Logs.ExportFileTypeCsv")), {QStringLiteral("*.csv")}},
        [self = QPointer<OperationLogViewModel>(this)](const QString& path) {
            // The page may be gone by the time the picker answers, which the QPointer shows as
            // null. An empty path ends the export without a message.
            if (self == nullptr || path.isEmpty())
                return;
            // The CSV is built only now, so it holds the rows shown when the path arrives.
            // Failures are caught here because the callback may run after ExportLogsAsync has
            // returned.
            try {
                // The log names accounts and what was done to them: the owner's alone.
                SafeFile::WriteReplacing(path, self->BuildCsv(), true);
                self->SetStatus(UiText::Get(QStringLiteral("Lang.Logs.ExportSuccess")),
                                MessageType::Success);
            } catch (...) {
                const QString failure = FailureText(std::current_exception());
                qCWarning(lcOperationLogPage).noquote() << "Exporting the log failed:" << failure;
                self->SetStatus(
                    UiText::Format(UiText::Get(QStringLiteral("Lang.Logs.ExportFailedFormat")),
                                   {failure}),
                    MessageType::Error);
            }
        });
}

// Exports the display texts, so the raw or translated view decides what is written. Times are
// converted to local time, unlike in the grid: at UTC+8, a stored 2024-05-06 20:00:00 without a
// zone is written as 2024-05-07 04:00:00.
QByteArray OperationLogViewModel::BuildCsv() const {
    QString text = UiText::Get(QStringLiteral("Lang.Logs.ExportCsvHeader")) + u'\n';
    for (const OperationLogItem* row : _logs->Items()) {
        const DateTime& time = row->Log().Timestamp;
        // A time without a zone counts as UTC.
        const DateTime local = (time.GetKind() == DateTime::Kind::Unspecified
                                    ? DateTime(time.Ticks(), DateTime::Kind::Utc)
                                    : time)
                                   .ToLocalTime();
        text += OperationLogItem::ClockText(local) + u',' +
                EscapeCsvField(row->DisplayOperation()) + u',' +
                EscapeCsvField(row->DisplayTarget()) + u',' +
                EscapeCsvField(row->DisplayDetails()) + u'\n';
    }
    // The leading mark lets spreadsheet programs recognise UTF-8, without which non-ASCII text
    // could be misread.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString OperationLogViewModel::EscapeCsvField(const QString& field) {
    // The check for a formula start reads the first character, which an empty field does not have.
    if (field.isEmpty())
        return QStringLiteral("");
    QString value = field;
    // A spreadsheet would run a field that starts like a formula; names and issuers come from
    // outside (QR codes, links).
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (formulaStarts.contains(value.front()))
        value.prepend(u'\'');
    // The apostrophe is added before this step, so it lands inside the quotes: -a,"b" becomes
    // "'-a,""b""".
    if (value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
        value.contains(u'\r'))
        return u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return value;
}
