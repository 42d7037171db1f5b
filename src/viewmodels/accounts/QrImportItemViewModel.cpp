/*
 * Supplies the picture sources, rows and list model of a QR import. A source holds an opener that
 * runs only when the picture is read. The factories fix a row's texts and flags through one
 * private constructor, and the model becomes the parent of the rows it is given. A tick passes
 * through SetIsSelected, and BuildAccountForImport later reads it to decide whether the row yields
 * an account. That account is a copy, so the parsed one stays as it was.
 */
#include "viewmodels/accounts/QrImportItemViewModel.h"

#include "viewmodels/UiText.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

QString Text(const char* key, const char* english) {
    return UiText::GetOr(QLatin1String(key), QString::fromUtf8(english));
}

} // namespace

QrImportImageSource QrImportImageSource::FromFile(const QString& path) {
    // The path is captured by value because the opener outlives this call. Copies of the source
    // share this one opener and so compare equal, while two FromFile calls for the same path do
    // not.
    auto open = std::make_shared<const PictureOpener>([path]() -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<QFile>(path);
        // toStdString writes UTF-8, so a file name beyond ASCII survives in the exception's
        // message.
        if (!file->open(QIODevice::ReadOnly))
            throw std::runtime_error(
                OpenError(QFileInfo(path).fileName(), file->errorString()).toStdString());
        return file;
    });
    return {QFileInfo(path).fileName(), std::move(open)};
}

QString QrImportImageSource::OpenError(const QString& displayName, const QString& reason) {
    return UiText::Format(Text("Lang.QrImport.Error.CannotOpen", "{0} cannot be opened: {1}"),
                          {displayName, reason});
}

QrImportItemViewModel::QrImportItemViewModel(QString sourceFile, QString rawText,
                                             const AccountPtr& account, QString status,
                                             QString statusDetails, bool canSelect, bool isSelected)
    : _sourceFile(std::move(sourceFile)), _rawText(std::move(rawText)), _issuer(QStringLiteral("")),
      _name(QStringLiteral("")), _type(QStringLiteral("")), _digits(QStringLiteral("")),
      _period(QStringLiteral("")), _status(std::move(status)),
      _statusDetails(std::move(statusDetails)), _canSelect(canSelect), _parsedAccount(account),
      _isSelected(isSelected) {
    // A row without an account keeps the empty texts set above, which are not null.
    if (!account)
        return;
    // A missing issuer is null in the account but must read as "" here, like the other texts.
    _issuer = account->Issuer().isNull() ? QStringLiteral("") : account->Issuer();
    _name = account->Name();
    // Any type other than Hotp is shown as Totp.
    _type = account->Type() == OtpType::Hotp ? QStringLiteral("Hotp") : QStringLiteral("Totp");
    _digits = QString::number(account->Digits());
    _period = QString::number(account->Period());
}

QrImportItemViewModel* QrImportItemViewModel::CreateNoQrFound(const QString& sourceFile) {
    // The same text serves as status and details, since there is nothing more to tell.
    const QString status = Text("Lang.QrImport.Status.NoQrFound", "No QR code found");
    return new QrImportItemViewModel(sourceFile, QStringLiteral(""), nullptr, status, status, false,
                                     false);
}

QrImportItemViewModel* QrImportItemViewModel::CreateInvalid(const QString& sourceFile,
                                                            const QString& rawText,
                                                            const QString& details) {
    return new QrImportItemViewModel(sourceFile, rawText, nullptr,
                                     Text("Lang.QrImport.Status.Invalid", "Invalid"), details,
                                     false, false);
}

QrImportItemViewModel* QrImportItemViewModel::CreateParsed(const QString& sourceFile,
                                                           const QString& rawText,
                                                           AccountPtr account) {
    return new QrImportItemViewModel(sourceFile, rawText, account,
                                     Text("Lang.QrImport.Status.Ready", "Ready"),
                                     QStringLiteral(""), true, true);
}

QrImportItemViewModel* QrImportItemViewModel::CreateDuplicate(const QString& sourceFile,
                                                              const QString& rawText,
                                                              AccountPtr account,
                                                              const QString& details) {
    return new QrImportItemViewModel(sourceFile, rawText, account,
                                     Text("Lang.QrImport.Status.Duplicate", "Duplicate"), details,
                                     true, false);
}

void QrImportItemViewModel::SetIsSelected(bool value) {
    if (!_canSelect)
        return;
    // Setting the value the row already has emits nothing, so listeners do not recount for it.
    if (SetField(_isSelected, value, QStringLiteral("IsSelected")))
        emit SelectionChanged();
}

AccountPtr QrImportItemViewModel::BuildAccountForImport(const QString& categoryName) const {
    if (!_canSelect || !_isSelected || !_parsedAccount)
        return nullptr;
    const Account& parsed = *_parsedAccount;
    // Only the fields set below come over from the parsed account. A field added to Account has to
    // be copied here too, or imported accounts will lack it.
    auto account = std::make_shared<Account>();
    account->SetName(parsed.Name());
    account->SetIssuer(parsed.Issuer());
    account->SetSecret(parsed.Secret());
    account->SetDigits(parsed.Digits());
    account->SetPeriod(parsed.Period());
    account->SetCounter(parsed.Counter());
    account->SetType(parsed.Type());
    // Tests for null, not for empty: a category whose name is "" still replaces the group from the
    // link.
    account->SetGroup(categoryName.isNull() ? parsed.Group() : categoryName);
    account->SetIcon(parsed.Icon());
    account->SetIsFavorite(parsed.IsFavorite());
    account->SetSortOrder(parsed.SortOrder());
    return account;
}

// The list is flat, so a valid parent, which would be a row, has no children.
int QrImportItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_items.size());
}

QVariant QrImportItemListModel::data(const QModelIndex& index, int role) const {
    // Turns away indexes that are invalid, out of range, from another model or below a parent,
    // which keeps at() within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    QrImportItemViewModel* item = _items.at(index.row());
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
        return item->Name();
    default:
        return {};
    }
}

// Replaces the default role names, so QML reaches a row only through "item"; the display role has
// no name there.
QHash<int, QByteArray> QrImportItemListModel::roleNames() const {
    return {{ItemRole, "item"}};
}

void QrImportItemListModel::Append(const QList<QrImportItemViewModel*>& items) {
    if (items.isEmpty())
        return;
    // Qt wants the first and last new row, both included: two rows added to three are 3 to 4. An
    // empty list would put the last before the first, hence the early return.
    beginInsertRows({}, Count(), Count() + int(items.size()) - 1);
    for (QrImportItemViewModel* item : items) {
        item->setParent(this);
        _items.append(item);
    }
    endInsertRows();
    emit CountChanged();
}

void QrImportItemListModel::Clear() {
    if (_items.isEmpty())
        return;
    beginRemoveRows({}, 0, Count() - 1);
    // The list is emptied between the begin and end calls, so rowCount is already 0 when views
    // hear of the removal. The local copy keeps the rows reachable for deletion.
    const QList<QrImportItemViewModel*> gone = std::exchange(_items, {});
    endRemoveRows();
    // QML may still hold a delegate bound to a row until the next frame.
    for (QrImportItemViewModel* item : gone)
        item->deleteLater();
    emit CountChanged();
}
