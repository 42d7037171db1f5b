#pragma once

#include "models/ObservableObject.h"
#include "models/OperationLog.h"

#include <QString>

#include <memory>

// One row of the operation-log page: a stored entry, its check-box selection, and the three texts
// shown for its operation, target and details, either as stored ("raw") or translated into the
// language current when the mode was set.
class OperationLogItem : public ObservableObject {
    Q_OBJECT

public:
    OperationLogItem(std::shared_ptr<const OperationLog> log, bool showRawLog,
                     QObject* parent = nullptr);

    const OperationLog& Log() const { return *_log; }
    // The entry itself, so the page can find it again among everything it loaded.
    const std::shared_ptr<const OperationLog>& Entry() const { return _log; }
    // The entry's time as it holds it, "yyyy-MM-dd HH:mm:ss", not converted to local time.
    const QString& TimeText() const { return _timeText; }
    // A time's clock value as "yyyy-MM-dd HH:mm:ss", whatever its zone.
    static QString ClockText(const DateTime& time);

    bool IsSelected() const { return _isSelected; }
    // A change announces "IsSelected" and then SelectionChanged; an equal value does nothing.
    void SetIsSelected(bool value);

    const QString& DisplayOperation() const { return _displayOperation; }
    const QString& DisplayTarget() const { return _displayTarget; }
    const QString& DisplayDetails() const { return _displayDetails; }
    void SetDisplayOperation(const QString& value);
    void SetDisplayTarget(const QString& value);
    void SetDisplayDetails(const QString& value);

    // Fills the display texts: as stored, or translated into the current language.
    void SetDisplayMode(bool showRawLog);

signals:
    void SelectionChanged(OperationLogItem* sender);

private:
    bool _isSelected = false;
    std::shared_ptr<const OperationLog> _log;
    QString _timeText;
    QString _displayOperation = QStringLiteral("");
    QString _displayTarget = QStringLiteral("");
    QString _displayDetails = QStringLiteral("");
};
