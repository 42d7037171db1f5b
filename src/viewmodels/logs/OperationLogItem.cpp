/*
 * Derives a row's shown texts from its stored entry, which stays unchanged. The constructor
 * formats the time once and leaves the other texts to SetDisplayMode, which can run again later
 * because it starts from the entry each time.
 */
#include "viewmodels/logs/OperationLogItem.h"

#include "viewmodels/OperationLogText.h"

// _timeText reads _log, since the parameter is already moved from; this needs _log declared before
// _timeText. The entry must not be null.
OperationLogItem::OperationLogItem(std::shared_ptr<const OperationLog> log, bool showRawLog,
                                   QObject* parent)
    : ObservableObject(parent), _log(std::move(log)), _timeText(ClockText(_log->Timestamp)) {
    SetDisplayMode(showRawLog);
}

// The first 19 characters end at the seconds: "2024-05-06T07:08:09.1234567" becomes "2024-05-06
// 07:08:09".
QString OperationLogItem::ClockText(const DateTime& time) {
    // Unmarked, the round-trip form is the clock value alone: "yyyy-MM-ddTHH:mm:ss.fffffff".
    return DateTime(time.Ticks(), DateTime::Kind::Unspecified)
        .ToRoundTripString()
        .left(19)
        .replace(u'T', u' ');
}

void OperationLogItem::SetIsSelected(bool value) {
    if (SetField(_isSelected, value, "IsSelected"))
        emit SelectionChanged(this);
}

void OperationLogItem::SetDisplayOperation(const QString& value) {
    SetField(_displayOperation, value, "DisplayOperation");
}

void OperationLogItem::SetDisplayTarget(const QString& value) {
    SetField(_displayTarget, value, "DisplayTarget");
}

void OperationLogItem::SetDisplayDetails(const QString& value) {
    SetField(_displayDetails, value, "DisplayDetails");
}

void OperationLogItem::SetDisplayMode(bool showRawLog) {
    const OperationLog& log = *_log;
    if (showRawLog) {
        SetDisplayOperation(log.Operation);
        SetDisplayTarget(log.Target);
        SetDisplayDetails(log.Details);
        return;
    }
    // The translations take the stored operation and target, not the display texts just set, which
    // may already be in another language.
    SetDisplayOperation(OperationLogText::TranslateOperation(log.Operation));
    SetDisplayTarget(OperationLogText::TranslateTarget(log.Operation, log.Target));
    SetDisplayDetails(OperationLogText::TranslateDetails(log.Operation, log.Target, log.Details));
}
