/*
 * Turns the account page's clicks and presses into dialogs, confirm questions and calls on the
 * account list. Operations that can fail run inside RunUserAction, and its result decides whether
 * a deletion is followed by a success toast. A dialog action builds an AccountDialogRequest with
 * NewRequest, opens it through Open and unpacks the QVariant it closes with, where a result of
 * another type or none means that nothing follows. Callbacks that come back after a question or a
 * choice hold the card in a QPointer, since the card may be gone by then.
 */
#include "viewmodels/accounts/AccountPageActions.h"

#include "services/Clipboard.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/accounts/AccountDialogRequest.h"
#include "viewmodels/accounts/AccountListViewModel.h"

#include <QPointer>

namespace {

const QString AddAccountView = QStringLiteral("accounts/AddAccountDialog");
const QString EditAccountView = QStringLiteral("accounts/EditAccountDialog");
const QString AccountDetailsView = QStringLiteral("accounts/AccountDetailsDialog");
const QString MoveToCategoryView = QStringLiteral("accounts/MoveToCategoryDialog");
const QString AccountExportView = QStringLiteral("accounts/AccountExportDialog");

// The current language's text of `key`, or the built-in text when the dictionaries lack it.
QString Text(const char* key, const QString& fallback) {
    // UiText::Get hands back the key itself when it finds no text, so equality with the key means
    // "missing". With "Lang.CopySuccess" untranslated, Get returns "Lang.CopySuccess" and the
    // caller's "Copied" is used.
    const QString name = QLatin1String(key);
    const QString text = UiText::Get(name);
    return text == name ? fallback : text;
}

// A format text with its one argument, or the built-in sentence.
QString Format(const char* key, const QString& argument, const QString& before,
               const QString& after = QString()) {
    // The null fallback marks a missing entry. The test is isNull rather than isEmpty, so the
    // built-in sentence steps in just for that case. With 3 selected accounts and no entry, the
    // pieces join to "Are you sure you want to delete 3 selected accounts? This action cannot be
    // undone."
    const QString format = Text(key, QString());
    return format.isNull() ? before + argument + after : UiText::Format(format, {argument});
}

// Opens `view` over the main window; a view that cannot be made is logged, and nothing follows.
void Open(IDialogHost& dialogs, const QString& view, QObject* model,
          std::function<void(const QVariant&)> closed) {
    if (!dialogs.ShowDialog(view, model, std::move(closed)))
        qCWarning(lcUnobserved).noquote() << "The dialog" << view << "could not be opened";
}

} // namespace

// The account list, dialog host and clipboard are kept as references and must outlive this object.
// The two service pointers may be null and are tested before each direct use.
AccountPageActions::AccountPageActions(AccountListViewModel& accountList, IDialogHost& dialogs,
                                       IClipboard& clipboard, IMessageService* messages,
                                       IClipboardClearService* clipboardClear,
                                       AccountPageLinks links, QObject* parent)
    : QObject(parent), _accountList(accountList), _dialogs(dialogs), _clipboard(clipboard),
      _messages(messages), _clipboardClear(clipboardClear), _links(std::move(links)) {}

void AccountPageActions::OnAddClick() {
    RunUserAction(_messages, "Opening the add-account dialog", [this] {
        // This RunUserAction covers gathering the lists and opening the dialog. The callback is
        // run by ShowAddAccountDialog inside a RunUserAction of its own, so a failed store is
        // reported as "Adding accounts".
        ShowAddAccountDialog(0, [this](const AccountList& accounts) {
            if (accounts.size() == 1)
                _accountList.AddAccountAsync(accounts.front());
            else if (!accounts.empty())
                _accountList.AddAccountsAsync(accounts);
        });
    });
}

void AccountPageActions::OnQrImportClick() {
    OnQrImportRequested();
}

void AccountPageActions::OnQrImportRequested() {
    RunUserAction(_messages, "Opening the QR picture import", [this] {
        ShowAddAccountDialog(QrPictureTab, [this](const AccountList& accounts) {
            // An empty list is dropped here; a single account also takes the batch route, unlike
            // in OnAddClick.
            if (!accounts.empty())
                _accountList.AddAccountsAsync(accounts);
        });
    });
}

void AccountPageActions::OnEditClick(AccountItemViewModel* item) {
    if (item == nullptr)
        return;
    RunUserAction(_messages, "Opening the edit dialog", [&] {
        // The dialog gets the card's account, not the card, and UpdateAccountAsync finds the card
        // again by the account's Id. The callback therefore needs no hold on the item.
        ShowEditAccountDialog(item->Account(), [this](const AccountPtr& account) {
            _accountList.UpdateAccountAsync(account);
        });
    });
}

void AccountPageActions::OnDeleteClick(AccountItemViewModel* item) {
    if (item == nullptr)
        return;
    _dialogs.ShowConfirm(
        Text("Lang.DeleteConfirmTitle", QStringLiteral("Delete Account")),
        Text("Lang.DeleteConfirmMessage",
             QStringLiteral("Are you sure you want to delete this account? This action cannot "
                            "be undone.")),
        [this, card = QPointer(item)](bool confirmed) {
            // The card can be destroyed while the question is open, for example when a load
            // replaces the cards; the QPointer is then null and nothing is deleted.
            if (!confirmed || card == nullptr)
                return;
            // The name is copied before the deletion, because the card may not be read once
            // DeleteAccountAsync has removed it.
            const QString name = card->Account()->Name();
            if (RunUserAction(_messages, "Deleting an account",
                              [&] { _accountList.DeleteAccountAsync(card); }))
                ShowDeleted(name);
        });
}

void AccountPageActions::OnPinClick(AccountItemViewModel* item) {
    if (item == nullptr)
        return;
    RunUserAction(_messages, "Pinning an account", [&] { _accountList.TogglePinAsync(item); });
}

void AccountPageActions::OnBatchPinClick() {
    RunUserAction(_messages, "Pinning the selected accounts",
                  [this] { _accountList.PinSelectedAsync(); });
}

void AccountPageActions::OnToggleSelectionModeClick() {
    // Going through the setter matters: leaving selection mode this way also deselects the cards.
    _accountList.SetIsSelectionMode(!_accountList.IsSelectionMode());
}

void AccountPageActions::OnSelectAllClick() {
    // With 3 shown cards all selected and 2 hidden ones selected too, this clears all 5. With no
    // card shown, IsAllSelected is false and SelectAll has nothing to select.
    if (_accountList.IsAllSelected())
        _accountList.DeselectAll();
    else
        _accountList.SelectAll();
}

void AccountPageActions::OnDeleteSelectedClick() {
    const QList<AccountItemViewModel*> selected = _accountList.SelectedItems();
    if (selected.isEmpty())
        return;
    // The number in the question is fixed when it opens, while the deletion and the toast go by
    // the selection at the moment of confirming.
    const QString count = QString::number(selected.size());
    _dialogs.ShowConfirm(
        Text("Lang.DeleteSelectedConfirmTitle", QStringLiteral("Delete Selected Accounts")),
        Format("Lang.DeleteSelectedConfirmMessage", count,
               QStringLiteral("Are you sure you want to delete "),
               QStringLiteral(" selected accounts? This action cannot be undone.")),
        [this](bool confirmed) {
            if (!confirmed)
                return;
            // Named as they are selected now, in list order.
            QStringList names;
            // The names must be gathered before DeleteSelectedAsync, which removes these cards and
            // ends selection mode.
            for (const AccountItemViewModel* item : _accountList.SelectedItems())
                names.append(item->Account()->Name());
            if (RunUserAction(_messages, "Deleting the selected accounts",
                              [this] { _accountList.DeleteSelectedAsync(); }))
                ShowDeleted(names.join(QStringLiteral(", ")));
        });
}

void AccountPageActions::OnMoveToCategoryClick(AccountItemViewModel* item) {
    if (item == nullptr)
        return;
    ShowMoveToCategoryDialog([this, card = QPointer(item)](const CategoryPtr& category) {
        if (card == nullptr)
            return;
        RunUserAction(_messages, "Moving an account", [&] {
            // An account refers to its category by name, so the name is set first and the account
            // is then stored. The category page reloads last, and a throwing write skips it.
            card->Account()->SetGroup(category->Name());
            _accountList.UpdateAccountAsync(card->Account());
            ReloadCategoryPage();
        });
    });
}

void AccountPageActions::OnBatchMoveToCategoryClick() {
    ShowMoveToCategoryDialog([this](const CategoryPtr& category) {
        RunUserAction(_messages, "Moving the selected accounts", [&] {
            // Two kinds of failure are caught here: the surrounding RunUserAction takes what is
            // thrown before a future exists, and ReportWhenFailed takes what the future carries. A
            // failed move skips the continuation and passes its error on through the chained
            // future. Giving `this` as context runs the reload on this object's thread and drops
            // it if the object is gone.
            ReportWhenFailed(_accountList.MoveSelectedToCategoryAsync(category).then(
                                 this, [this] { ReloadCategoryPage(); }),
                             this, _messages, "Moving the selected accounts");
        });
    });
}

void AccountPageActions::OnDetailsClick(AccountItemViewModel* item) {
    if (item != nullptr)
        ShowAccountDetailsDialog(item->Account());
}

void AccountPageActions::OnCopyClick(AccountItemViewModel* item) {
    CopyOtpToClipboard(item);
}

void AccountPageActions::OnCardPointerPressed(AccountItemViewModel* item, int button) {
    if (button == Qt::LeftButton)
        CopyOtpToClipboard(item);
}

void AccountPageActions::OnExportAccountClick(AccountItemViewModel* item) {
    if (item != nullptr)
        ShowAccountExportDialog({item->Account()});
}

void AccountPageActions::OnBatchExportAccountClick() {
    AccountList accounts;
    // SelectedItems includes cards hidden by the filter or search, so those are exported as well.
    for (const AccountItemViewModel* item : _accountList.SelectedItems())
        accounts.push_back(item->Account());
    if (accounts.empty()) {
        _dialogs.ShowMessage(Text("Lang.Export.Title", QStringLiteral("Export Account")),
                             Text("Lang.Export.NoAccountSelected",
                                  QStringLiteral("Please select at least one account")));
        return;
    }
    ShowAccountExportDialog(accounts);
}

void AccountPageActions::CopyOtpToClipboard(AccountItemViewModel* item) {
    if (item == nullptr || item->Otp().isEmpty())
        return;
    RunUserAction(_messages, "Copying a code", [&] {
        // When the clipboard refuses the text, no clearing is scheduled and no "Copied" appears.
        if (!_clipboard.SetText(item->Otp()))
            return;
        // The clearing service is given the code that was copied, not just a signal to clear.
        if (_clipboardClear != nullptr)
            _clipboardClear->ScheduleClear(item->Otp());
        if (_messages != nullptr)
            _messages->ShowSuccess(Text("Lang.CopySuccess", QStringLiteral("Copied")));
    });
}

void AccountPageActions::ShowAddAccountDialog(int tabIndex,
                                              std::function<void(const AccountList&)> added) {
    // Takes the accounts of all cards, not just the shown ones. The list is new, but its entries
    // point to the same accounts the cards use.
    AccountList existing;
    for (const AccountItemViewModel* item : _accountList.Accounts())
        existing.push_back(item->Account());
    auto* model = NewRequest(CopyOfCategories(), GetAllProviders(), std::move(existing));
    // Set before the dialog opens, so that the view can start on that tab: 0 from the add button,
    // QrPictureTab (2) from the QR import.
    model->SelectedTabIndex = tabIndex;
    Open(_dialogs, AddAccountView, model, [this, added = std::move(added)](const QVariant& result) {
        // A cancelled dialog gives a QVariant that cannot become an AccountList, so `added` is not
        // called. `added` was moved into this closure because it has to outlive the method that
        // opened the dialog.
        if (result.canConvert<AccountList>())
            RunUserAction(_messages, "Adding accounts",
                          [&] { added(result.value<AccountList>()); });
    });
}

void AccountPageActions::ShowEditAccountDialog(const AccountPtr& account,
                                               std::function<void(const AccountPtr&)> edited) {
    auto* model = NewRequest(CopyOfCategories(), GetAllProviders(), {account});
    Open(_dialogs, EditAccountView, model,
         [this, edited = std::move(edited)](const QVariant& result) {
             // A QVariant without an AccountPtr yields a null pointer, which is how Cancel is told
             // from an edit.
             const auto changed = result.value<AccountPtr>();
             if (changed)
                 RunUserAction(_messages, "Editing an account", [&] { edited(changed); });
         });
}

void AccountPageActions::ShowMoveToCategoryDialog(std::function<void(const CategoryPtr&)> chosen) {
    auto* model = NewRequest(CopyOfCategories(), {}, {});
    Open(_dialogs, MoveToCategoryView, model, [chosen = std::move(chosen)](const QVariant& result) {
        const auto category = result.value<CategoryPtr>();
        // Unlike the add and edit dialogs, this one calls its callback without RunUserAction. A
        // caller has to wrap its own work, as both the single and the batch move do.
        if (category)
            chosen(category);
    });
}

void AccountPageActions::ShowAccountDetailsDialog(const AccountPtr& account) {
    Open(_dialogs, AccountDetailsView, NewRequest({}, {}, {account}), [](const QVariant&) {});
}

void AccountPageActions::ShowAccountExportDialog(const AccountList& accounts) {
    // Nothing is read back from the export dialog, hence the empty callback; the details dialog is
    // opened the same way.
    Open(_dialogs, AccountExportView, NewRequest({}, {}, accounts), [](const QVariant&) {});
}

AccountDialogRequest* AccountPageActions::NewRequest(CategoryList categories,
                                                     ServiceProviderList providers,
                                                     AccountList accounts) {
    auto* request = new AccountDialogRequest;
    request->Categories = std::move(categories);
    request->Providers = std::move(providers);
    request->Accounts = std::move(accounts);
    return request;
}

CategoryList AccountPageActions::CopyOfCategories() const {
    // Returned by value, so the dialog keeps its list even if UpdateCategories replaces the
    // account list's own meanwhile. The categories themselves are shared.
    return _accountList.Categories();
}

ServiceProviderList AccountPageActions::GetAllProviders() const {
    // Calling an empty std::function would throw, so an unset link gives an empty provider list
    // instead.
    return _links.GetAllProviders ? _links.GetAllProviders() : ServiceProviderList{};
}

void AccountPageActions::ShowDeleted(const QString& names) {
    // `names` is one name or several joined by commas. Without a dictionary entry, "Mail, Bank"
    // reads "Successfully deleted Mail, Bank".
    if (_messages != nullptr)
        _messages->ShowSuccess(
            Format("Lang.DeleteSuccessFormat", names, QStringLiteral("Successfully deleted ")));
}

void AccountPageActions::ReloadCategoryPage() {
    if (_links.ReloadCategoryPage)
        _links.ReloadCategoryPage();
}
