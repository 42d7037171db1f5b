#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "models/ServiceProvider.h"

#include <QObject>
#include <QString>

#include <functional>

class AccountDialogRequest;
class AccountItemViewModel;
class AccountListViewModel;
class IClipboard;
class IClipboardClearService;
class IDialogHost;
class IMessageService;

// What the page's actions reach on other pages; the shell fills it in. An empty function is
// skipped (no providers to offer, no category page to reload).
struct AccountPageLinks {
    // The service providers the account dialogs offer, in stored order.
    std::function<ServiceProviderList()> GetAllProviders;
    // Reloads the category page after accounts moved to another category.
    std::function<void()> ReloadCategoryPage;
};

// The account page's actions: the buttons, card presses and card menu of the page (and the
// dashboard's add button and QR request) open the account dialogs and the confirm and message
// windows through IDialogHost, hand the outcome to the account list, copy codes to the clipboard
// and show the success toasts.
//
// UI thread only. Nothing throws out of it: a failure (such as "Locked") is logged and shown as
// an error toast, and the account list keeps the state its failed operation left. A handler
// given no card does nothing. The message and clipboard-clearing services may be absent; the
// toasts or the clearing are then skipped.
//
// The add, edit, details, move and export dialogs are each opened by one Show...Dialog method
// that builds the dialog's model and reads its result; the dialog's `result` carries an
// AccountList (add), an AccountPtr (edit) or a CategoryPtr (move), none after Cancel.
class AccountPageActions : public QObject {
    Q_OBJECT

public:
    // The add dialog's tab of QR pictures.
    static constexpr int QrPictureTab = 2;

    AccountPageActions(AccountListViewModel& accountList, IDialogHost& dialogs,
                       IClipboard& clipboard, IMessageService* messages,
                       IClipboardClearService* clipboardClear, AccountPageLinks links,
                       QObject* parent = nullptr);

    // Adds what the add dialog returns: one account as a single addition, more as a batch.
    Q_INVOKABLE void OnAddClick();
    // The add dialog on its QR-picture tab; whatever it returns is added as a batch.
    Q_INVOKABLE void OnQrImportClick();
    Q_INVOKABLE void OnEditClick(AccountItemViewModel* item);
    // Asks first; a success toast names the deleted account.
    Q_INVOKABLE void OnDeleteClick(AccountItemViewModel* item);
    Q_INVOKABLE void OnPinClick(AccountItemViewModel* item);
    Q_INVOKABLE void OnBatchPinClick();
    Q_INVOKABLE void OnToggleSelectionModeClick();
    // Selects every shown card, or deselects all when every shown card is selected.
    Q_INVOKABLE void OnSelectAllClick();
    // Nothing selected: nothing opens. Else asks, deletes them all and names them in a toast.
    Q_INVOKABLE void OnDeleteSelectedClick();
    Q_INVOKABLE void OnMoveToCategoryClick(AccountItemViewModel* item);
    // Opens the category choice even with nothing selected; the category page reloads after.
    Q_INVOKABLE void OnBatchMoveToCategoryClick();
    Q_INVOKABLE void OnDetailsClick(AccountItemViewModel* item);
    Q_INVOKABLE void OnCopyClick(AccountItemViewModel* item);
    // A press on the card outside its buttons (the view sends only those): `button` is the
    // Qt::MouseButton pressed; only the left one copies.
    Q_INVOKABLE void OnCardPointerPressed(AccountItemViewModel* item, int button);
    Q_INVOKABLE void OnExportAccountClick(AccountItemViewModel* item);
    // Exports the selected accounts, or says that none is selected.
    Q_INVOKABLE void OnBatchExportAccountClick();

    // Puts the card's code on the clipboard, schedules its clearing and shows "Copied". An
    // empty code (a counter-based account) leaves the clipboard alone and shows nothing.
    void CopyOtpToClipboard(AccountItemViewModel* item);

public slots:
    // The main view model's request to import QR pictures.
    void OnQrImportRequested();

private:
    // Each builds its dialog's model, opens it and passes a result to the callback.
    void ShowAddAccountDialog(int tabIndex, std::function<void(const AccountList&)> added);
    void ShowEditAccountDialog(const AccountPtr& account,
                               std::function<void(const AccountPtr&)> edited);
    void ShowMoveToCategoryDialog(std::function<void(const CategoryPtr&)> chosen);
    void ShowAccountDetailsDialog(const AccountPtr& account);
    void ShowAccountExportDialog(const AccountList& accounts);

    // The model of a dialog that has no form model of its own yet; the caller hands it on.
    static AccountDialogRequest* NewRequest(CategoryList categories, ServiceProviderList providers,
                                            AccountList accounts);
    // The dialogs' lists, gathered when a dialog opens.
    CategoryList CopyOfCategories() const;
    ServiceProviderList GetAllProviders() const;
    void ShowDeleted(const QString& names);
    void ReloadCategoryPage();

    AccountListViewModel& _accountList;
    IDialogHost& _dialogs;
    IClipboard& _clipboard;
    IMessageService* _messages;
    IClipboardClearService* _clipboardClear;
    AccountPageLinks _links;
};
