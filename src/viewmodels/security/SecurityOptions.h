#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

// One choice of idle minutes, shown as the bare number ("5").
class AutoLockMinuteOption {
public:
    explicit AutoLockMinuteOption(int value = 0) : _value(value) {}
    int Value() const { return _value; }
    QString DisplayText() const { return QString::number(_value); }

private:
    int _value;
};

// One choice of clipboard-clearing delay in seconds, shown with an "s" ("30s").
class ClipboardClearDelayOption {
public:
    explicit ClipboardClearDelayOption(int value = 0) : _value(value) {}
    int Value() const { return _value; }
    QString DisplayText() const { return QString::number(_value) + u's'; }

private:
    int _value;
};

// A fixed list of choices for a drop-down: the roles Value and DisplayText. Nothing ties it to
// the number the choice sets; the list never changes.
class SecurityOptionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, DisplayTextRole };

    template <typename Option>
    static SecurityOptionListModel* Of(std::initializer_list<int> values, QObject* parent) {
        QList<Row> rows;
        for (const int value : values) {
            const Option option(value);
            rows.append({option.Value(), option.DisplayText()});
        }
        return new SecurityOptionListModel(std::move(rows), parent);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        int Value;
        QString DisplayText;
    };

    SecurityOptionListModel(QList<Row> rows, QObject* parent)
        : QAbstractListModel(parent), _rows(std::move(rows)) {}

    const QList<Row> _rows;
};
