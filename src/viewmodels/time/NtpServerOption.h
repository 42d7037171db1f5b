#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>

// One entry of the time page's server list.
class NtpServerOption : public QObject {
    Q_OBJECT
    // The text shown in the drop-down; follows the UI language.
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    // The host name or address queried and stored in "Time.NtpServer".
    Q_PROPERTY(QString Address READ Address CONSTANT)
    // True only for the entry that stands for the address typed in the custom box.
    Q_PROPERTY(bool IsCustom READ IsCustom CONSTANT)

public:
    NtpServerOption(const QString& name, const QString& address, bool isCustom,
                    QObject* parent = nullptr);

    const QString& Name() const { return _name; }
    void SetName(const QString& value);
    const QString& Address() const { return _address; }
    bool IsCustom() const { return _isCustom; }

signals:
    void NameChanged();

private:
    QString _name;
    QString _address;
    bool _isCustom;
};

// The server entries in drop-down order. Entries are only ever inserted; a renamed entry
// shows as a change of its row.
class NtpServerListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, AddressRole, IsCustomRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int Count() const { return static_cast<int>(_options.size()); }
    const QList<NtpServerOption*>& Options() const { return _options; }
    // The row of `option`, or -1 when it is not in the list.
    int IndexOf(const NtpServerOption* option) const;
    // Inserts `option` before `row` (at the end for Count()) and takes it over.
    void Insert(int row, NtpServerOption* option);

signals:
    void CountChanged();

private:
    QList<NtpServerOption*> _options;
};
