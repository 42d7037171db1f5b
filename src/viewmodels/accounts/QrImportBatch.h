#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"
#include "viewmodels/accounts/QrImportReader.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>

class IDialogHost;

// The rows of a QR picture import, one kind for the add dialog's picture tab and the QR import
// window: pictures read into rows in the order they were chosen, rows whose account is stored
// (and, if asked, rows whose account an earlier row of the import holds) marked as duplicates,
// and the accounts of the ticked rows. Its owner shows it under its own property names and
// follows its signals.
//
// UI thread only; pictures are read and decoded on worker threads while IsBusy is true. Nothing
// throws out of it: a picture that stops a batch says why in StatusText.
class QrImportBatch : public QObject {
    Q_OBJECT

public:
    // Whether an account that an earlier row of the same import holds makes a row a duplicate.
    enum class Repeats { AreReady, AreDuplicates };

    struct Counts {
        int Ticked = 0;
        int Selectable = 0;
        int All = 0;
    };

    // `existingAccounts` are the stored ones, read once. `dialogs` opens the picture picker;
    // without it SelectImages does nothing.
    QrImportBatch(const AccountList& existingAccounts, Repeats repeats, IDialogHost* dialogs,
                  QObject* parent);

    QrImportItemListModel* Items() const { return _items; }
    bool IsBusy() const { return _pendingBatches > 0; }
    // Why the last batch stopped; empty when it did not.
    const QString& StatusText() const { return _statusText; }
    // Ticked selectable rows, selectable rows, all rows.
    Counts Count() const;
    // "<ticked and selectable>/<selectable> (<all>)".
    QString SummaryText() const;

    // Reads the pictures into rows after those listed; the future finishes once the rows are in
    // and BatchFinished was emitted. No picture changes nothing.
    QFuture<void> AddImagesAsync(const QrImportImageSources& sources);
    // The picture picker (several pictures of the five picture types), then AddImagesAsync.
    void SelectImages();
    // Removes every row and the status text; the repeats met so far are forgotten, the stored
    // accounts still count.
    void Clear();
    // The accounts of the ticked selectable rows, in `category` when there is one and otherwise
    // in the group their link gave.
    AccountList BuildAccounts(const CategoryPtr& category) const;

signals:
    void IsBusyChanged();
    void StatusTextChanged();
    // A row was ticked or unticked.
    void RowSelectionChanged();
    // A batch has ended, with all its rows in or stopped at a picture.
    void BatchFinished();

private:
    // The ready or duplicate row of a parsed account.
    QrImportItemViewModel* CreateParsedOrDuplicate(const QString& sourceFile,
                                                   const QString& rawText, AccountPtr account);
    // The rows of one picture's texts: a row per account of each link, an invalid row per text
    // that does not read, one no-code row when there is no text.
    QList<QrImportItemViewModel*> MakeRows(const QString& sourceFile, const QStringList& texts);
    // The rows of the pictures in the sources' order, up to the first that could not be read,
    // whose message becomes StatusText.
    void AppendPictures(const QrImportImageSources& sources,
                        const QList<QrImportReader::PictureTexts>& pictures);
    void Append(const QList<QrImportItemViewModel*>& rows);
    void SetStatusText(const QString& value);

    Repeats _repeats;
    IDialogHost* _dialogs;
    QrImportItemListModel* _items;
    int _pendingBatches = 0;
    QString _statusText = QStringLiteral("");
    QSet<QString> _existingSecretKeys;
    QSet<QString> _existingNameKeys;
    QSet<QString> _importSecretKeys;
    QSet<QString> _importNameKeys;
};
