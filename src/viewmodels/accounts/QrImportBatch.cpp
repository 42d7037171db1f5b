/*
 * Turns pictures into rows of an import list and ticked rows into accounts. AddImagesAsync has the
 * pictures read, then AppendPictures takes the results one by one: MakeRows parses their texts,
 * CreateParsedOrDuplicate checks the accounts against sets of keys, and Append connects the rows
 * and hands them to the list model. The keys of stored accounts are filled once in the
 * constructor; those of the running import grow while rows are made, if repeats count, and are
 * emptied by Clear. Batches may overlap, so busy is a count of pending ones.
 */
#include "viewmodels/accounts/QrImportBatch.h"

#include "viewmodels/ContinueOn.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/Unobserved.h"

#include <QPointer>

QrImportBatch::QrImportBatch(const AccountList& existingAccounts, Repeats repeats,
                             IDialogHost* dialogs, QObject* parent)
    : QObject(parent), _repeats(repeats), _dialogs(dialogs),
      _items(new QrImportItemListModel(this)) {
    for (const AccountPtr& account : existingAccounts) {
        _existingSecretKeys.insert(QrImportReader::BuildSecretKey(*account));
        _existingNameKeys.insert(QrImportReader::BuildNameKey(*account));
    }
}

QrImportBatch::Counts QrImportBatch::Count() const {
    Counts counts;
    counts.All = _items->Count();
    for (const QrImportItemViewModel* row : _items->Items()) {
        if (!row->CanSelect())
            continue;
        ++counts.Selectable;
        if (row->IsSelected())
            ++counts.Ticked;
    }
    return counts;
}

// With five rows, four of them selectable and three of those ticked, the text is "3/4 (5)".
QString QrImportBatch::SummaryText() const {
    const Counts counts = Count();
    return QStringLiteral("%1/%2 (%3)").arg(counts.Ticked).arg(counts.Selectable).arg(counts.All);
}

QFuture<void> QrImportBatch::AddImagesAsync(const QrImportImageSources& sources) {
    if (sources.isEmpty())
        return QtFuture::makeReadyFuture();
    // Only the steps from 0 to 1 and back to 0 change IsBusy. Two overlapping batches take the
    // counter through 1, 2, 1, 0 and emit the signal twice, not four times.
    if (++_pendingBatches == 1)
        emit IsBusyChanged();
    SetStatusText(QStringLiteral(""));
    return ContinueOn(this, QrImportReader::ReadPictures(sources),
                      [this, sources](const QFuture<QrImportReader::PictureTexts>& read) {
                          // results() rethrows an exception that the reading left in the future,
                          // so it is called inside the wrapped step and not before it.
                          StartUnobserved("Listing the codes of QR pictures",
                                          [&] { AppendPictures(sources, read.results()); });
                          // The counter drops before BatchFinished, so a listener of that signal
                          // already reads IsBusy as false unless another batch is pending.
                          if (--_pendingBatches == 0)
                              emit IsBusyChanged();
                          emit BatchFinished();
                      });
}

void QrImportBatch::SelectImages() {
    if (_dialogs == nullptr)
        return;
    const FileTypeFilter pictures{
        QrImportReader::Text("Lang.QrImport.FileType.Images", "Image files"),
        {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
         QStringLiteral("*.bmp"), QStringLiteral("*.webp")}};
    _dialogs->PickOpenFiles(
        QrImportReader::Text("Lang.QrImport.SelectImages", "Select QR images..."), {pictures}, true,
        [alive = QPointer(this)](const QStringList& paths) {
            // The answer may come after this object is gone, and the QPointer is null then. No
            // paths means nothing was picked, and the present status text stays.
            if (alive == nullptr || paths.isEmpty())
                return;
            QrImportImageSources sources;
            for (const QString& path : paths)
                sources.append(QrImportImageSource::FromFile(path));
            alive->AddImagesAsync(sources);
        });
}

void QrImportBatch::Clear() {
    // The model frees its rows with deleteLater, so they live on for a moment. Disconnecting them
    // first keeps a late tick from emitting RowSelectionChanged for a row that is no longer
    // listed.
    for (QrImportItemViewModel* row : _items->Items())
        disconnect(row, &QrImportItemViewModel::SelectionChanged, this, nullptr);
    _items->Clear();
    _importSecretKeys.clear();
    _importNameKeys.clear();
    SetStatusText(QStringLiteral(""));
}

AccountList QrImportBatch::BuildAccounts(const CategoryPtr& category) const {
    // A null name, unlike an empty one, makes each row keep the group its link gave.
    const QString categoryName = category ? category->Name() : QString();
    AccountList accounts;
    for (const QrImportItemViewModel* row : _items->Items()) {
        // Rows that are unticked or cannot be selected give null and are left out.
        if (AccountPtr account = row->BuildAccountForImport(categoryName))
            accounts.push_back(std::move(account));
    }
    return accounts;
}

QrImportItemViewModel* QrImportBatch::CreateParsedOrDuplicate(const QString& sourceFile,
                                                              const QString& rawText,
                                                              AccountPtr account) {
    const QString secretKey = QrImportReader::BuildSecretKey(*account);
    const QString nameKey = QrImportReader::BuildNameKey(*account);
    // One matching key is enough: an account with a new secret but a known name key counts as
    // stored, and so does the reverse.
    const bool stored =
        _existingSecretKeys.contains(secretKey) || _existingNameKeys.contains(nameKey);
    bool repeated = false;
    // The lookup comes before the inserts, or every account would match itself. Of three equal
    // accounts the first is no repeat and the next two are. Keys of stored accounts are recorded
    // as well. With AreReady both sets stay empty.
    if (_repeats == Repeats::AreDuplicates) {
        repeated = _importSecretKeys.contains(secretKey) || _importNameKeys.contains(nameKey);
        _importSecretKeys.insert(secretKey);
        _importNameKeys.insert(nameKey);
    }
    // Stored is tested first, so an account that is both stored and repeated is shown as already
    // existing.
    if (stored)
        return QrImportItemViewModel::CreateDuplicate(
            sourceFile, rawText, std::move(account),
            QrImportReader::Text("Lang.QrImport.Detail.AlreadyExists", "Already exists"));
    if (repeated)
        return QrImportItemViewModel::CreateDuplicate(
            sourceFile, rawText, std::move(account),
            QrImportReader::Text("Lang.QrImport.Detail.DuplicateInImport", "Duplicate in import"));
    return QrImportItemViewModel::CreateParsed(sourceFile, rawText, std::move(account));
}

QList<QrImportItemViewModel*> QrImportBatch::MakeRows(const QString& sourceFile,
                                                      const QStringList& texts) {
    QList<QrImportItemViewModel*> rows;
    for (const QString& decoded : texts) {
        const QString text = decoded.trimmed();
        QString error;
        // One migration link can hold several accounts, and their rows all carry the same raw
        // text. A picture with a link of three accounts and one unreadable text gives four rows.
        if (QrImportReader::IsMigrationLink(text)) {
            AccountList accounts;
            if (QrImportReader::TryParseMigration(text, accounts, error)) {
                for (const AccountPtr& account : accounts)
                    rows.append(CreateParsedOrDuplicate(sourceFile, text, account));
            } else {
                rows.append(QrImportItemViewModel::CreateInvalid(sourceFile, text, error));
            }
            continue;
        }
        AccountPtr account;
        if (QrImportReader::TryParseOtpAuth(text, account, error))
            rows.append(CreateParsedOrDuplicate(sourceFile, text, account));
        else
            rows.append(QrImportItemViewModel::CreateInvalid(sourceFile, text, error));
    }
    // Each picture leaves at least one row, so one without a code still shows up in the list.
    if (rows.isEmpty())
        rows.append(QrImportItemViewModel::CreateNoQrFound(sourceFile));
    return rows;
}

void QrImportBatch::AppendPictures(const QrImportImageSources& sources,
                                   const QList<QrImportReader::PictureTexts>& pictures) {
    // Results and sources are matched by position, so both lists must keep the same order.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // Rows of earlier pictures stay and later pictures get none: if the second of three
        // failed, only the first is listed.
        if (pictures[i].Failed) {
            qCWarning(lcUnobserved).noquote()
                << "A QR picture could not be read:" << pictures[i].Failure;
            SetStatusText(pictures[i].Failure);
            return;
        }
        Append(MakeRows(sources[i].DisplayName, pictures[i].Texts));
    }
}

void QrImportBatch::Append(const QList<QrImportItemViewModel*>& rows) {
    // Connected before the model announces the rows, so a tick made in response to the insertion
    // is already passed on.
    for (QrImportItemViewModel* row : rows)
        connect(row, &QrImportItemViewModel::SelectionChanged, this,
                &QrImportBatch::RowSelectionChanged);
    _items->Append(rows);
}

void QrImportBatch::SetStatusText(const QString& value) {
    // QString treats null and empty as equal, so the second test makes a switch between them count
    // as a change.
    if (_statusText == value && _statusText.isNull() == value.isNull())
        return;
    _statusText = value;
    emit StatusTextChanged();
}
