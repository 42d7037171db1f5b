/*
 * Plays the user of the accounts page against fakes and checks what comes out. Tests call a click
 * handler of AccountPageActions, then run the callback that the fake host kept with the last
 * dialog or question, since the handler's work goes on only after that answer. Results are read
 * from what the fakes recorded: store writes, shown messages, clipboard texts and category
 * reloads. The starting list holds alice, bob and a counter-based card, rebuilt before every test
 * and data row. One test swaps the recording account service for a real service and store, to see
 * what a stale card does there.
 */
#include "services/AccountService.h"
#include "support/StoreFixture.h"
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"
#include "viewmodels/accounts/AccountDialogRequest.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/accounts/AccountPageFakes.h"
#include "viewmodels/accounts/AccountsFixture.h"
#include "viewmodels/accounts/AddAccountViewModel.h"
#include "viewmodels/accounts/ExportAccountDialogModel.h"
#include "viewmodels/accounts/MoveToCategoryViewModel.h"
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class AccountPageActionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsFixture> _f;
    // Made anew for every test, so its recorded dialogs, questions and messages start empty and
    // can be counted from zero.
    std::unique_ptr<FakeDialogHost> _hostObject;
    FakeClipboard _clipboard;
    RecordingClipboardClear _clear;
    RecordingMessages _messages;
    // Raised by the second page link, which the actions call when a move should refresh the
    // category page.
    int _categoryReloads = 0;
    std::unique_ptr<AccountPageActions> _actions;

    AccountListViewModel& List() { return *_f->List; }
    FakeDialogHost& Host() { return *_hostObject; }
    AccountItemViewModel* Card(const char* name) { return _f->Card(QLatin1String(name)); }

    // The last dialog opened, checked to be `view`, with its model.
    template <typename Model = AccountDialogRequest> Model* Opened(const char* view) {
        // back() on an empty container is undefined, so an absent dialog yields null here and the
        // caller's QVERIFY can fail cleanly. A dialog with another view name also yields null.
        if (Host().Dialogs.empty() || Host().Dialogs.back().View != QLatin1String(view))
            return nullptr;
        // The cast gives null if the dialog was opened with a model of another type, so a non-null
        // result proves both the view and the model type.
        return qobject_cast<Model*>(Host().Dialogs.back().Model);
    }
    // Keeps the dialog's own row order, so comparing the result checks the order of export as well
    // as the choice of accounts.
    static QStringList ExportNames(const ExportAccountDialogModel* dialog) {
        QStringList names;
        for (const ExportAccountItem* row : dialog->ViewModel()->Accounts())
            names.append(row->Name());
        return names;
    }
    UnifiedAddAccountViewModel* OpenedAddDialog() {
        if (Host().Dialogs.empty() || Host().Dialogs.back().View != u"accounts/AddAccountDialog")
            return nullptr;
        return qobject_cast<UnifiedAddAccountViewModel*>(Host().Dialogs.back().Model);
    }
    // Ends the last dialog with the value its view would return; an invalid QVariant stands for
    // cancelling. The dialog must have been opened before, and its entry stays in Dialogs
    // afterwards, so later size checks count every dialog opened so far in the test.
    void Close(const QVariant& result) { Host().Dialogs.back().Closed(result); }
    // Runs the handler's continuation for the last question. A question must already have been
    // asked, or back() has nothing to return.
    void Answer(bool confirmed) { Host().Questions.back().Answered(confirmed); }

    // For the records a repository returns. Lists of cards go through AccountsFixture::Names
    // instead.
    template <typename List> static QStringList Names(const List& records) {
        QStringList names;
        for (const auto& record : records)
            names.append(record->Name());
        return names;
    }

private slots:
    // Qt Test runs this before every test function and every data row, so no row sees the
    // recordings or list changes of another.
    void init() {
        _f = std::make_unique<AccountsFixture>();
        _hostObject = std::make_unique<FakeDialogHost>();
        // Assigning a fresh object restores Exists along with the texts; clearing the texts alone
        // would leave the clipboard missing after the test that switches it off.
        _clipboard = {};
        _clear.Scheduled.clear();
        _messages.Shown.clear();
        _categoryReloads = 0;
        auto counter = RecordingAccountService::Make(QStringLiteral("counter"));
        // The type must be set before loading, because the copying rows need a card that shows no
        // code.
        counter->SetType(OtpType::Hotp);
        QVERIFY(_f->Load({RecordingAccountService::Make(QStringLiteral("alice")),
                          RecordingAccountService::Make(QStringLiteral("bob")), counter}));
        // Drops whatever was recorded while loading, so the tests can compare Writes with exactly
        // their own changes.
        _f->Accounts.Writes.clear();
        auto provider = std::make_shared<ServiceProvider>();
        provider->SetName(QStringLiteral("GitHub"));
        // The provider is captured by value, which keeps the shared object alive after init
        // returns. The reload link captures this and touches only the counter.
        _actions = std::make_unique<AccountPageActions>(
            List(), *_hostObject, _clipboard, &_messages, &_clear,
            AccountPageLinks{[provider] { return ServiceProviderList{provider}; },
                             [this] { ++_categoryReloads; }});
    }
    // The actions work on the list and the host, so they go first; the fixture that owns the list
    // goes last.
    void cleanup() {
        _actions.reset();
        _hostObject.reset();
        _f.reset();
    }

    // The how column picks the handler and the mouse button, and copies says whether a code should
    // reach the clipboard.
    void copying_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("copies");
        QTest::newRow("left press") << "left"
                                    << "alice" << true;
        QTest::newRow("right press") << "right"
                                     << "alice" << false;
        QTest::newRow("middle press") << "middle"
                                      << "alice" << false;
        QTest::newRow("copy button") << "button"
                                     << "alice" << true;
        // A counter-based card has no code: nothing to copy, nothing to announce.
        QTest::newRow("counter-based, button") << "button"
                                               << "counter" << false;
        QTest::newRow("counter-based, press") << "left"
                                              << "counter" << false;
    }
    void copying() {
        QFETCH(QString, how);
        QFETCH(QString, card);
        QFETCH(bool, copies);
        AccountItemViewModel* item = _f->Card(card);
        // Only "button" uses the copy handler. The rest are presses, and a word other than left or
        // right falls through to the middle button, so a misspelt row would silently test that.
        if (how == u"button")
            _actions->OnCopyClick(item);
        else
            _actions->OnCardPointerPressed(item, how == u"left"    ? Qt::LeftButton
                                                 : how == u"right" ? Qt::RightButton
                                                                   : Qt::MiddleButton);
        // One expected list serves both checks below: the text handed to the delayed clear must be
        // the very text copied, once each, so that the clear can recognise it.
        const QStringList once = copies ? QStringList{item->Otp()} : QStringList{};
        QCOMPARE(_clipboard.Texts, once);
        QCOMPARE(_clear.Scheduled, once);
        QCOMPARE(_messages.Shown, copies ? QStringList{"success:Copied"} : QStringList{});
        // The checks above compare the clipboard with the card's own Otp, which would agree even
        // if the code were wrong. The literal ties it to the fixture's account and time.
        if (copies)
            QCOMPARE(item->Otp(), QStringLiteral("742275"));
    }

    // A success message or a scheduled clear would be false when nothing was copied, so both must
    // wait for the copy to work. The null card must be accepted quietly too.
    void noClipboardCopiesNothingAndSaysNothing() {
        _clipboard.Exists = false;
        _actions->OnCopyClick(Card("alice"));
        _actions->OnCopyClick(nullptr);
        QVERIFY(_messages.Shown.isEmpty());
        QVERIFY(_clear.Scheduled.isEmpty());
    }

    void addDialogHandsItsAccountsToTheList() {
        const CategoryPtr work = _f->AddCategory(QStringLiteral("Work"));
        // The category was added after the fixture loaded the list, so the list has to read
        // categories again before the form can offer it.
        List().LoadCategoriesAsync();
        _actions->OnAddClick();
        UnifiedAddAccountViewModel* form = OpenedAddDialog();
        QVERIFY(form);
        QCOMPARE(form->SelectedTabIndex(), 0);
        QCOMPARE(form->CategoryNames(), QStringList{"Work"});
        // The page link supplies GitHub alone; the form holds one entry more, with GitHub in
        // front.
        QCOMPARE(form->ServiceProviders().size(), size_t(2));
        QCOMPARE(form->ServiceProviders().front()->Name(), QStringLiteral("GitHub"));

        Close(QVariant::fromValue(AccountList{RecordingAccountService::Make("carol")}));
        QCOMPARE(_f->Accounts.Writes, QStringList{"add:carol"});

        _actions->OnAddClick();
        // Two accounts in one result must give two writes, in the order they were returned.
        Close(QVariant::fromValue(AccountList{RecordingAccountService::Make("dave"),
                                              RecordingAccountService::Make("eve")}));
        _actions->OnAddClick();
        // Cancelling and returning an empty list are different values but must have the same
        // effect: no write.
        Close(QVariant());
        _actions->OnAddClick();
        Close(QVariant::fromValue(AccountList{}));
        QCOMPARE(_f->Accounts.Writes, (QStringList{"add:carol", "add:dave", "add:eve"}));
        // New cards are placed by name, not appended: carol lands before counter, although counter
        // was there first.
        QCOMPARE(AccountsFixture::Names(List().UnpinnedAccounts()->Items()),
                 (QStringList{"alice", "bob", "carol", "counter", "dave", "eve"}));
    }

    void qrImportOpensThePictureTabAndAddsAsABatch() {
        _actions->OnQrImportRequested();
        QVERIFY(OpenedAddDialog());
        // This check uses the named constant and the one after the second click uses the literal
        // 2, so changing the constant's number fails the test.
        QCOMPARE(OpenedAddDialog()->SelectedTabIndex(), AccountPageActions::QrPictureTab);
        Close(QVariant::fromValue(AccountList{RecordingAccountService::Make("scanned")}));
        QCOMPARE(_f->Accounts.Writes, QStringList{"add:scanned"});
        QVERIFY(_f->Card(QStringLiteral("scanned")));

        // The other way in, by click instead of by request, must open a new dialog on the same
        // tab.
        _actions->OnQrImportClick();
        QCOMPARE(OpenedAddDialog()->SelectedTabIndex(), 2);
    }

    void editDialogUpdatesTheCard() {
        _actions->OnEditClick(Card("bob"));
        auto* form = Opened<AddAccountViewModel>("accounts/EditAccountDialog");
        QVERIFY(form);
        QCOMPARE(form->Name(), QStringLiteral("bob"));
        QCOMPARE(form->ServiceProviderNames(), (QStringList{"GitHub", "✎ Custom Provider"}));

        form->SetName(QStringLiteral("robert"));
        // Save returns the result the dialog would close with, so the edit takes the same path as
        // a real one: form, result, callback, update.
        Close(form->Save());
        QCOMPARE(_f->Accounts.Writes, QStringList{"update:robert"});
        QVERIFY(Card("robert"));

        _actions->OnEditClick(Card("robert"));
        Close(QVariant());
        _actions->OnEditClick(nullptr);
        // Three edit calls but two dialogs, because the null card opens none. Cancelling the
        // second leaves the single write from the rename.
        QCOMPARE(Host().Dialogs.size(), size_t(2));
        QCOMPARE(_f->Accounts.Writes.size(), 1);
    }

    void deletingOneAsksFirst() {
        _actions->OnDeleteClick(Card("alice"));
        QCOMPARE(Host().Questions.size(), size_t(1));
        QCOMPARE(Host().Questions.back().Title, QStringLiteral("Delete Account"));
        QCOMPARE(Host().Questions.back().Message,
                 QStringLiteral("Are you sure you want to delete this account? This action "
                                "cannot be undone."));
        // Declining must leave the store untouched; the write may happen only inside the confirmed
        // answer.
        Answer(false);
        QVERIFY(_f->Accounts.Writes.isEmpty());

        // The first question is spent, so a second click has to ask again before anything is
        // deleted.
        _actions->OnDeleteClick(Card("alice"));
        Answer(true);
        QCOMPARE(_f->Accounts.Writes, QStringList{"delete:alice"});
        QCOMPARE(_messages.Shown, QStringList{"success:Successfully deleted alice"});
        QVERIFY(!Card("alice"));
    }

    void failuresAreShownAndChangeNothing() {
        _f->Accounts.IsLocked = true;
        _actions->OnDeleteClick(Card("alice"));
        Answer(true);
        _actions->OnPinClick(Card("bob"));
        // One error comes from the confirmed delete and one from the pin, which asks nothing. Both
        // show the store's reason.
        QCOMPARE(_messages.Shown, (QStringList{"error:Locked", "error:Locked"}));
        QVERIFY(Card("alice"));
        // The card must agree with the store, so a pin that was not written may not show.
        QVERIFY(!Card("bob")->IsFavorite());

        // A card that went while the question was open is left alone.
        _f->Accounts.IsLocked = false;
        _actions->OnDeleteClick(Card("alice"));
        // Deletes straight through the list while the page's question is still waiting, so the
        // answer below finds its card gone.
        List().DeleteAccountAsync(Card("alice"));
        QTest::qWait(0);
        // Objects released with deleteLater live on until this event is handled. Flushing it makes
        // sure the card is really destroyed before the answer, so a kept raw pointer would be
        // caught.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Answer(true);
        // The one delete is the direct call's; the late answer adds no second write and does not
        // crash.
        QCOMPARE(_f->Accounts.Writes, QStringList{"delete:alice"});
    }

    void deletingTheSelectedNamesThemInOrder() {
        // With nothing selected there is nothing to confirm, so not even a question appears.
        _actions->OnDeleteSelectedClick();
        QVERIFY(Host().Questions.empty());

        List().SetIsSelectionMode(true);
        // Selected in the reverse of list order on purpose: the writes and the message below name
        // alice first, so the order comes from the list and not from the clicks.
        Card("counter")->SetIsSelected(true);
        Card("alice")->SetIsSelected(true);
        _actions->OnDeleteSelectedClick();
        QCOMPARE(Host().Questions.back().Title, QStringLiteral("Delete Selected Accounts"));
        QCOMPARE(Host().Questions.back().Message,
                 QStringLiteral("Are you sure you want to delete 2 selected accounts? This "
                                "action cannot be undone."));
        Answer(false);
        QVERIFY(_f->Accounts.Writes.isEmpty());

        // The selection is not made again, so this also shows that declining kept it.
        _actions->OnDeleteSelectedClick();
        Answer(true);
        QCOMPARE(_f->Accounts.Writes, (QStringList{"delete:alice", "delete:counter"}));
        QCOMPARE(_messages.Shown, QStringList{"success:Successfully deleted alice, counter"});
        QVERIFY(!List().IsSelectionMode());
    }

    // With the dictionaries loaded the texts are the current language's.
    void textsComeFromTheDictionaries() {
        // Must exist before ApplyLanguage, and lives only for this test; the others run without it
        // and get the built-in English texts.
        UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        List().SetIsSelectionMode(true);
        Card("bob")->SetIsSelected(true);
        _actions->OnDeleteSelectedClick();
        QCOMPARE(Host().Questions.back().Message,
                 QStringLiteral("Are you sure you want to delete 1 selected accounts? This "
                                "action cannot be undone."));
        Answer(true);
        _actions->OnCopyClick(Card("alice"));
        AppAppearance::ApplyLanguage(QStringLiteral("zh-CN"));
        _actions->OnCopyClick(Card("alice"));
        // The actions were built in init, before any language was applied, and the same handler
        // gives a different text after the switch. Texts must therefore be looked up when shown,
        // not stored at construction.
        QCOMPARE(_messages.Shown, (QStringList{"success:Successfully deleted bob", "success:Copied",
                                               "success:已复制"}));
    }

    // The account was deleted after the page showed it (by another window, before the program
    // kept to one): whatever the user does with its card, the store writes nothing, the log
    // gains no entry, the user reads that the account is gone, and its card goes.
    void changingAnAccountDeletedMeanwhile_data() {
        // Each word selects a branch in the test body; "delete" is the final else, so an unknown
        // word would run the deletion.
        QTest::addColumn<QString>("action");
        QTest::newRow("edit") << "edit";
        QTest::newRow("pin") << "pin";
        QTest::newRow("move") << "move";
        QTest::newRow("delete") << "delete";
    }
    void changingAnAccountDeletedMeanwhile() {
        QFETCH(QString, action);
        UiApplication app;
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        // The recording service cannot show what a real store does with a vanished row, so this
        // test builds its own list, host and actions over a real service. The members from init
        // stay unused here, apart from the clipboard.
        StoreFixture store;
        AccountService accounts(store.store);
        CategoryRepository categories(store.context);
        ManualClock clock;
        OtpService otp(clock);
        AccountListViewModel list(accounts, otp, categories);
        FakeDialogHost host;
        RecordingMessages messages;
        // No clipboard clear and no page links are given, so these four actions must also cope
        // with both being absent.
        AccountPageActions actions(list, host, _clipboard, &messages, nullptr, {});
        const AccountPtr gone = RecordingAccountService::Make(QStringLiteral("gone"));
        accounts.AddAccountAsync(*gone);
        accounts.AddAccountAsync(*RecordingAccountService::Make(QStringLiteral("kept")));
        auto work = std::make_shared<Category>();
        work->SetName(QStringLiteral("Work"));
        categories.AddAsync(*work);
        QVERIFY(Await(list.LoadAsync()));
        AccountItemViewModel* card = list.Accounts().at(0);
        QCOMPARE(card->Name(), QStringLiteral("gone"));
        // Counted after the setup, so entries logged by adding the two accounts do not disturb the
        // comparison below.
        const int logged = store.logs.GetCountAsync();

        // Goes to the repository directly, past the service and the list. The list hears nothing
        // and keeps its card, which is the stale state under test.
        store.accounts.DeleteAsync(gone->Id());
        // Has to be set before the action. It silences the warning and also requires it: the test
        // fails if no such message comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: No account .* is stored$"));
        if (action == u"edit") {
            // The form still opens, since it is filled from the card; the missing row shows up
            // only when the result is saved.
            actions.OnEditClick(card);
            auto* form = host.Model<AddAccountViewModel>();
            QVERIFY(form);
            form->SetName(QStringLiteral("renamed"));
            host.Close(form->Save());
        } else if (action == u"pin") {
            actions.OnPinClick(card);
        } else if (action == u"move") {
            actions.OnMoveToCategoryClick(card);
            host.Close(QVariant::fromValue(work));
        } else {
            actions.OnDeleteClick(card);
            host.Questions.back().Answered(true);
        }

        QCOMPARE(messages.Shown, QStringList{"error:This account no longer exists"});
        QCOMPARE(store.logs.GetCountAsync(), logged);
        QCOMPARE(Names(store.accounts.GetAllAsync()), QStringList{"kept"});
        // The card has to leave both the full list and the filtered one, or the page would go on
        // showing it.
        QCOMPARE(AccountsFixture::Names(list.Accounts()), QStringList{"kept"});
        QCOMPARE(AccountsFixture::Names(list.FilteredAccounts()->Items()), QStringList{"kept"});
    }

    void movingOneAccount() {
        const CategoryPtr work = _f->AddCategory(QStringLiteral("Work"));
        List().LoadCategoriesAsync();
        _actions->OnMoveToCategoryClick(Card("bob"));
        auto* move = Opened<MoveToCategoryViewModel>("accounts/MoveToCategoryDialog");
        QVERIFY(move);
        QCOMPARE(move->CategoryNames(), QStringList{"Work"});
        Close(QVariant());
        // Cancelling moves nothing, so the category page has no reason to reload.
        QCOMPARE(_categoryReloads, 0);

        _actions->OnMoveToCategoryClick(Card("bob"));
        move = Opened<MoveToCategoryViewModel>("accounts/MoveToCategoryDialog");
        // Work is the only category, so index 0 selects it. Save then returns the category as the
        // dialog's result.
        move->SetSelectedCategoryIndex(0);
        Close(move->Save());
        QCOMPARE(Card("bob")->Account()->Group(), QStringLiteral("Work"));
        QCOMPARE(_f->Accounts.Writes, QStringList{"update:bob"});
        QCOMPARE(_categoryReloads, 1);

        // A failed write reloads nothing and says why.
        _f->Accounts.IsLocked = true;
        _actions->OnMoveToCategoryClick(Card("alice"));
        // Hands over the category directly, skipping the form, because only the failing write
        // matters here. The counter must stay at 1.
        Close(QVariant::fromValue(work));
        QCOMPARE(_categoryReloads, 1);
        QCOMPARE(_messages.Shown, QStringList{"error:Locked"});
    }

    void movingTheSelectedAccounts() {
        const CategoryPtr work = _f->AddCategory(QStringLiteral("Work"));
        // Nothing selected: the choice opens anyway, and the category page still reloads.
        _actions->OnBatchMoveToCategoryClick();
        QVERIFY(Opened<MoveToCategoryViewModel>("accounts/MoveToCategoryDialog"));
        Close(QVariant::fromValue(work));
        // The batch move may finish in a later turn of the event loop, so the check retries for a
        // while instead of comparing at once.
        QTRY_COMPARE(_categoryReloads, 1);
        QVERIFY(_f->Accounts.Writes.isEmpty());

        List().SetIsSelectionMode(true);
        Card("alice")->SetIsSelected(true);
        _actions->OnBatchMoveToCategoryClick();
        Close(QVariant::fromValue(work));
        QTRY_COMPARE(_categoryReloads, 2);
        QCOMPARE(_f->Accounts.Writes, QStringList{"update:alice"});
        QCOMPARE(Card("alice")->Account()->Group(), QStringLiteral("Work"));

        // The reload fails: shown, and the category page is not reloaded.
        List().SetIsSelectionMode(true);
        // bob is selected for a second batch move, whose write works but whose following read does
        // not.
        Card("bob")->SetIsSelected(true);
        _actions->OnBatchMoveToCategoryClick();
        // Set after the dialog opened and limited to reads, so the move itself is still written.
        _f->Accounts.FailReads = true;
        Close(QVariant::fromValue(work));
        QTRY_COMPARE(_messages.Shown, QStringList{"error:Locked"});
        // bob's update stays in the list: a failed reload does not undo the move. Selection mode
        // also stays on.
        QCOMPARE(_f->Accounts.Writes, (QStringList{"update:alice", "update:bob"}));
        QCOMPARE(_categoryReloads, 2);
        QVERIFY(List().IsSelectionMode());
    }

    void detailsAndExport() {
        _actions->OnDetailsClick(Card("alice"));
        // Compares the account objects themselves, so the dialog must show the card's own account.
        QCOMPARE(Opened<AccountDetailDialogViewModel>("accounts/AccountDetailsDialog")->Account(),
                 Card("alice")->Account());
        _actions->OnExportAccountClick(Card("bob"));
        auto* single = Opened<ExportAccountDialogModel>("accounts/AccountExportDialog");
        QCOMPARE(ExportNames(single), QStringList{"bob"});
        QVERIFY(single->ViewModel()->IsSingleMode());

        // Nothing selected: a message instead of the dialog.
        _actions->OnBatchExportAccountClick();
        QCOMPARE(Host().Messages, QStringList{"Export Account|Please select at least one account"});
        // The two dialogs are the details and the single export from above; the empty batch export
        // added none.
        QCOMPARE(Host().Dialogs.size(), size_t(2));

        List().SetIsSelectionMode(true);
        Card("bob")->SetIsSelected(true);
        Card("alice")->SetIsSelected(true);
        _actions->OnBatchExportAccountClick();
        auto* batch = Opened<ExportAccountDialogModel>("accounts/AccountExportDialog");
        // bob was selected first, yet alice leads: the export follows list order, as the batch
        // delete does.
        QCOMPARE(ExportNames(batch), (QStringList{"alice", "bob"}));
        QVERIFY(batch->ViewModel()->IsBatchMode());
        // Exporting changes no account, so the selection is kept, unlike after a batch delete or
        // pin.
        QVERIFY(List().IsSelectionMode());
    }

    void selectionButtons() {
        _actions->OnToggleSelectionModeClick();
        QVERIFY(List().IsSelectionMode());
        _actions->OnSelectAllClick();
        QCOMPARE(List().SelectedItems().size(), 3);
        // The same button works as a toggle: with all three cards selected, pressing it again
        // clears the selection.
        _actions->OnSelectAllClick();
        QVERIFY(List().SelectedItems().isEmpty());
        Card("alice")->SetIsSelected(true);
        _actions->OnBatchPinClick();
        QVERIFY(Card("alice")->IsFavorite());
        QVERIFY(!List().IsSelectionMode());
        // Pinning toggles too. alice was pinned by the batch just before, so this click unpins
        // her.
        _actions->OnPinClick(Card("alice"));
        QVERIFY(!Card("alice")->IsFavorite());
    }

    // Until a dialog is built its view does not load: that is logged and nothing follows.
    void aDialogThatCannotOpenIsLogged() {
        Host().ViewsExist = false;
        // Each expected warning is registered before its call, and the test fails if the host's
        // failure is not logged under that view's name.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("accounts/AddAccountDialog could not be opened"));
        _actions->OnAddClick();
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("accounts/AccountDetailsDialog could not be opened"));
        _actions->OnDetailsClick(Card("alice"));
        QVERIFY(_messages.Shown.isEmpty());
    }
};

// Q_OBJECT is used in a .cpp file, so the generated meta-object code has to be included after the
// class, as below.
QTEST_MAIN(AccountPageActionsTest)
#include "tst_accountpageactions.moc"
