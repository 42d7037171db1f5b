#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"

#include <QAbstractListModel>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Opens one picture afresh for reading; throws std::runtime_error with a message for the user
// when it cannot. Called on a worker thread.
using PictureOpener = std::function<std::unique_ptr<QIODevice>()>;

// One picture of a QR import: the name the rows show and how to open it. Two sources are equal
// when their names are equal and they share the same opener.
struct QrImportImageSource {
    QString DisplayName;
    std::shared_ptr<const PictureOpener> OpenRead;

    // A local file, named by its file name; opened only when read.
    static QrImportImageSource FromFile(const QString& path);
    // The message that stops a batch at a picture that cannot be opened, for `reason`.
    static QString OpenError(const QString& displayName, const QString& reason);

    bool operator==(const QrImportImageSource& other) const {
        return DisplayName == other.DisplayName && OpenRead == other.OpenRead;
    }
};

using QrImportImageSources = QList<QrImportImageSource>;

// One row of a QR import: a decoded QR text with the account read from it, or a picture without
// a code. Only the four factories make rows; everything but the tick is fixed then, and the status
// texts keep the language of that moment. UI thread only.
class QrImportItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString SourceFile READ SourceFile CONSTANT)
    Q_PROPERTY(QString RawText READ RawText CONSTANT)
    Q_PROPERTY(QString Issuer READ Issuer CONSTANT)
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString Type READ Type CONSTANT)
    Q_PROPERTY(QString Digits READ Digits CONSTANT)
    Q_PROPERTY(QString Period READ Period CONSTANT)
    Q_PROPERTY(QString Status READ Status CONSTANT)
    Q_PROPERTY(QString StatusDetails READ StatusDetails CONSTANT)
    Q_PROPERTY(bool CanSelect READ CanSelect CONSTANT)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)

public:
    static QrImportItemViewModel* CreateNoQrFound(const QString& sourceFile);
    static QrImportItemViewModel* CreateInvalid(const QString& sourceFile, const QString& rawText,
                                                const QString& details);
    // Starts ticked.
    static QrImportItemViewModel* CreateParsed(const QString& sourceFile, const QString& rawText,
                                               AccountPtr account);
    // Starts unticked; ticked, it imports like a ready row.
    static QrImportItemViewModel* CreateDuplicate(const QString& sourceFile, const QString& rawText,
                                                  AccountPtr account, const QString& details);

    const QString& SourceFile() const { return _sourceFile; }
    const QString& RawText() const { return _rawText; }
    const QString& Issuer() const { return _issuer; }
    const QString& Name() const { return _name; }
    const QString& Type() const { return _type; }
    const QString& Digits() const { return _digits; }
    const QString& Period() const { return _period; }
    const QString& Status() const { return _status; }
    const QString& StatusDetails() const { return _statusDetails; }
    bool CanSelect() const { return _canSelect; }
    const AccountPtr& ParsedAccount() const { return _parsedAccount; }
    bool IsSelected() const { return _isSelected; }
    // Ignored on a row that cannot be selected.
    void SetIsSelected(bool value);

    // A fresh account (new Id and times) copied from the parsed one, in `categoryName` when that
    // is not null; none unless the row is selectable, ticked and parsed.
    AccountPtr BuildAccountForImport(const QString& categoryName) const;

signals:
    void IsSelectedChanged();
    // After IsSelected changed.
    void SelectionChanged();

private:
    QrImportItemViewModel(QString sourceFile, QString rawText, const AccountPtr& account,
                          QString status, QString statusDetails, bool canSelect, bool isSelected);

    QString _sourceFile;
    QString _rawText;
    QString _issuer;
    QString _name;
    QString _type;
    QString _digits;
    QString _period;
    QString _status;
    QString _statusDetails;
    bool _canSelect;
    AccountPtr _parsedAccount;
    bool _isSelected;
};

// The rows of a QR import for QML, under the role "item". Rows are appended and all removed,
// never reset; the model owns them. UI thread only.
class QrImportItemListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<QrImportItemViewModel*>& Items() const { return _items; }
    int Count() const { return int(_items.size()); }
    void Append(const QList<QrImportItemViewModel*>& items);
    void Clear();

signals:
    void CountChanged();

private:
    QList<QrImportItemViewModel*> _items;
};
