/*
 * Checks the account list as a whole over the fixture's in-memory accounts: loading, filtering and
 * sorting into the full, pinned and unpinned lists, ticks of codes and countdowns, writes,
 * selection and batch actions, and the reaction to category, language and theme changes. A test
 * gets a new fixture, loads accounts mostly written as short text rows, acts on the list, then
 * compares names, recorded writes and signal counts. Codes can be compared at exact times because
 * the clock moves by the test's hand alone; the test then calls the tick itself.
 */
#include "utils/TotpGenerator.h"
#include "viewmodels/accounts/AccountsFixture.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One account of a table row: "name", "name|group", "name|group|*" (pinned), sort order given
// by the position in the row.
AccountList Parse(const QStringList& rows) {
    AccountList accounts;
    for (const QString& row : rows) {
        const QStringList parts = row.split(u'|');
        // The split keeps empty parts, so "Zed||*" gives the name Zed, no group and a pin. A
        // missing or empty group becomes null, which stands for no category.
        const QString group = parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : QString();
        accounts.push_back(RecordingAccountService::Make(parts[0], QStringLiteral("Issuer"), group,
                                                         parts.size() > 2 && parts[2] == u"*"));
    }
    return accounts;
}

// Every property change of every card, as "name.Property", in order.
class CardRecorder {
public:
    // The connections hold a pointer to this recorder, so it must stay where it is and outlive the
    // last change of the cards it watches.
    explicit CardRecorder(const QList<AccountItemViewModel*>& cards) {
        for (AccountItemViewModel* card : cards)
            QObject::connect(card, &ViewModelBase::PropertyChanged,
                             [this, card](const QString& property) {
                                 // The name is read when the change arrives, so a rename already
                                 // appears under the new name, as in "0 first.Name".
                                 Changes.append(card->Name() + u'.' + property);
                             });
    }
    QStringList Changes;
};

} // namespace

class AccountListViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsFixture> _f;
    // Each tester watches one model and fails the running test when its signals and contents
    // disagree.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> _testers;

    AccountListViewModel& List() { return *_f->List; }

private slots:
    void initTestCase() {
        // Names sort in the culture's order; the tests' own culture is the C locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Qt Test calls this before each test function and, for tests with a table, before each row,
    // so a row starts from a new store and a new list.
    void init() {
        _f = std::make_unique<AccountsFixture>();
        // The casts give the elements one common type, which a braced list in a range-based for
        // needs.
        for (QAbstractItemModel* model :
             {static_cast<QAbstractItemModel*>(List().FilteredAccounts()),
              static_cast<QAbstractItemModel*>(List().PinnedAccounts()),
              static_cast<QAbstractItemModel*>(List().UnpinnedAccounts())})
            _testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    void cleanup() {
        // The testers go first, since they refer to models that belong to the list in the fixture.
        _testers.clear();
        _f.reset();
    }

    void filterAndSort_data() {
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("pinned");

        const QStringList mixed{"bob", "Zed||*", "Émile", "alice", "Carl||*"};
        QTest::newRow("pinned first, then the culture's order")
            << mixed << QString() << QString()
            << QStringList{"Carl", "Zed", "alice", "bob", "Émile"} << QStringList{"Carl", "Zed"};
        QTest::newRow("blank search shows all")
            << mixed << QString() << QStringLiteral("   ")
            << QStringList{"Carl", "Zed", "alice", "bob", "Émile"} << QStringList{"Carl", "Zed"};
        // The query is trimmed to "lic", which is found inside both names whatever the case; Bob
        // drops out.
        QTest::newRow("search in the middle, any case")
            << QStringList{"MaLICe", "Bob", "alice"} << QString() << QStringLiteral(" lic ")
            << QStringList{"alice", "MaLICe"} << QStringList{};
        QTest::newRow("the issuer is not searched")
            << QStringList{"Bob"} << QString() << QStringLiteral("Issuer") << QStringList{}
            << QStringList{};
        // "work" and "Work " differ from "Work" by case or a trailing space and drop out, as does
        // d without a group. The pinned e comes before a.
        QTest::newRow("category by exact name")
            << QStringList{"a|Work", "b|work", "c|Work ", "d", "e|Work|*"} << QStringLiteral("Work")
            << QString() << QStringList{"e", "a"} << QStringList{"e"};
        QTest::newRow("category and search together")
            << QStringList{"alpha|Work", "beta|Work", "alpine"} << QStringLiteral("Work")
            << QStringLiteral("AL") << QStringList{"alpha"} << QStringList{};
        // The groups A, B and C do not filter here; they tell the three equal names apart in the
        // check at the end of the test.
        QTest::newRow("equal names keep the store's order")
            << QStringList{"same|A", "same|B", "same|C"} << QString() << QString()
            << QStringList{"same", "same", "same"} << QStringList{};
    }
    void filterAndSort() {
        QFETCH(QStringList, accounts);
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, pinned);
        // A null category in the row means no filter. Otherwise the category is stored before the
        // load, so it is the one at index 0 afterwards.
        if (!category.isNull())
            _f->AddCategory(category);
        const AccountList stored = Parse(accounts);
        QVERIFY(_f->Load(stored));
        if (!category.isNull())
            List().SetSelectedCategoryIndex(0);
        List().SetSearchQuery(search);

        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()), shown);
        QCOMPARE(AccountsFixture::Names(List().PinnedAccounts()->Items()), pinned);
        // Pinned and unpinned cards together make up the full list; a card missing from both would
        // make the sum too small.
        QCOMPARE(List().PinnedAccounts()->Count() + List().UnpinnedAccounts()->Count(),
                 shown.size());
        for (AccountItemViewModel* item : List().UnpinnedAccounts()->Items())
            QVERIFY(!item->IsFavorite());
        // Cards with equal keys stay in the store's order.
        if (QTest::currentDataTag() == QByteArray("equal names keep the store's order")) {
            for (int i = 0; i < 3; ++i)
                QCOMPARE(List().FilteredAccounts()->Items()[i]->Account()->Group(),
                         stored[size_t(i)]->Group());
        }
    }

    // 2009-02-13 23:31:30 UTC is the first second of a 30-second step.
    void tickShowsTheCodeAndCountdown() {
        QVERIFY(_f->Load({RecordingAccountService::Make(QStringLiteral("Example"))}));
        AccountItemViewModel* card = _f->Card(QStringLiteral("Example"));
        // Shown by the load itself, not a second later.
        QCOMPARE(card->Otp(), QStringLiteral("742275"));
        QCOMPARE(card->RemainingSeconds(), 30);
        QCOMPARE(card->ProgressAngle(), 360.0);
        QCOMPARE(card->RemainingLabel(), QStringLiteral("剩余 30s"));

        ++_f->Clock.Seconds;
        List().UpdateOtps();
        QCOMPARE(card->Otp(), QStringLiteral("742275"));
        QCOMPARE(card->RemainingSeconds(), 29);
        // One second of a 30-second step is worth 12 degrees, so 29 seconds left give 348.
        QCOMPARE(card->ProgressAngle(), 29 * 12.0);

        // With the second already passed this makes 30, so the next step begins: a new code, and
        // the countdown is back at 30.
        _f->Clock.Seconds += 29;
        List().UpdateOtps();
        QVERIFY(card->Otp() != QStringLiteral("742275"));
        QCOMPARE(card->RemainingSeconds(), 30);
    }

    // Codes change only when their step does; every card announces only what changed, in
    // card order: the code first, then the countdown's three values.
    void tickAnnouncesOnlyChangesInOrder() {
        // The three cards cover a 30-second step, a counter-based account and a 60-second step,
        // which is at its second 30 when the clock starts.
        auto hotp = RecordingAccountService::Make(QStringLiteral("counter"));
        hotp->SetType(OtpType::Hotp);
        auto minute = RecordingAccountService::Make(QStringLiteral("minute"));
        minute->SetPeriod(60);
        QVERIFY(_f->Load({RecordingAccountService::Make(QStringLiteral("half")), hotp, minute}));
        CardRecorder recorder(List().Accounts());

        // The load has already shown this second, so a tick at the same time has nothing to
        // announce.
        List().UpdateOtps();
        QCOMPARE(recorder.Changes, QStringList{});

        // Both countdowns go from 30 to 29 within their steps, so no code changes, and the
        // counter-based card stays silent.
        _f->Clock.Seconds += 1;
        List().UpdateOtps();
        const QStringList countdownOnly{"half.RemainingSeconds", "half.RemainingLabel",
                                        "half.ProgressAngle",    "minute.RemainingSeconds",
                                        "minute.RemainingLabel", "minute.ProgressAngle"};
        QCOMPARE(recorder.Changes, countdownOnly);

        // Into a new minute, then to the next half-minute inside it: there only the
        // half-minute code changes.
        _f->Clock.Seconds += 30;
        // The clock is now 31 seconds past its start, at 23:32:01, with 29 seconds left for half
        // and 59 for minute. The changes up to here are cleared away, so the recorder holds the
        // next tick alone.
        List().UpdateOtps();
        recorder.Changes.clear();
        // At 23:32:30 half starts a new step and goes from 29 to 30 seconds, while minute goes
        // from 59 to 30 with its code unchanged.
        _f->Clock.Seconds += 29;
        List().UpdateOtps();
        QCOMPARE(recorder.Changes,
                 (QStringList{"half.Otp", "half.RemainingSeconds", "half.RemainingLabel",
                              "half.ProgressAngle", "minute.RemainingSeconds",
                              "minute.RemainingLabel", "minute.ProgressAngle"}));

        // A counter-based card never gets a code.
        AccountItemViewModel* counter = _f->Card(QStringLiteral("counter"));
        QCOMPARE(counter->Otp(), QStringLiteral(""));
        QCOMPARE(counter->RemainingSeconds(), 0);
        QCOMPARE(counter->ProgressAngle(), 0.0);
        QCOMPARE(counter->RemainingLabel(), QStringLiteral("计数器模式"));
    }

    void tickSurvivesCardsWithoutACode_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("period");
        QTest::newRow("period 0") << 6 << 0;
        QTest::newRow("negative period") << 6 << -30;
        QTest::newRow("no digits") << 0 << 30;
        QTest::newRow("negative digits") << -1 << 30;
        QTest::newRow("eleven digits") << 11 << 30;
    }
    void tickSurvivesCardsWithoutACode() {
        QFETCH(int, digits);
        QFETCH(int, period);
        auto broken = RecordingAccountService::Make(QStringLiteral("broken"));
        // The broken card is stored ahead of the fine one, so the 29 seconds on the latter at the
        // end prove that the tick went on past the former.
        QVERIFY(_f->Load({broken, RecordingAccountService::Make(QStringLiteral("fine"))}));
        AccountItemViewModel* card = _f->Card(QStringLiteral("broken"));
        // A code is shown first, so the blank one below proves that the tick clears an old code
        // rather than leaving it there.
        QCOMPARE(card->Otp().size(), 6);
        card->Account()->SetDigits(digits);
        card->Account()->SetPeriod(period);

        ++_f->Clock.Seconds;
        List().UpdateOtps();
        QCOMPARE(card->Otp(), QStringLiteral(""));
        QCOMPARE(card->RemainingSeconds(), 0);
        QCOMPARE(card->ProgressAngle(), 0.0);
        QCOMPARE(_f->Card(QStringLiteral("fine"))->RemainingSeconds(), 29);
    }

    void changesOfDigitsAndPeriodShowAtTheNextTick() {
        QVERIFY(_f->Load({RecordingAccountService::Make(QStringLiteral("Example"))}));
        AccountItemViewModel* card = _f->Card(QStringLiteral("Example"));
        // Writing to the account directly does not refresh the code, which still has six digits
        // until the tick.
        card->Account()->SetDigits(8);
        card->Account()->SetPeriod(60);
        QCOMPARE(card->Otp().size(), 6);
        List().UpdateOtps();
        QCOMPARE(card->Otp(), TotpGenerator::GenerateTotp(QStringLiteral("JBSWY3DPEHPK3PXP"), 8, 60,
                                                          _f->Clock.UtcNow()));
        QCOMPARE(card->RemainingSeconds(), 60 - int(ManualClock::Start % 60));
    }

    void timerRunsFromTheStartOverAnEmptyList() {
        // The timer runs once the list is built, without a load, so a tick has to cope with having
        // no cards.
        QVERIFY(List().IsTimerActive());
        List().UpdateOtps();
        QVERIFY(List().Accounts().isEmpty());
        List().StopTimer();
        QVERIFY(!List().IsTimerActive());
        // A load restarts the timer, even when the store is empty.
        QVERIFY(_f->Load());
        QVERIFY(List().IsTimerActive());
    }

    // The first read of a store derives a key per secret: it runs off the UI thread and the
    // list says it is busy meanwhile.
    void loadReadsOffTheUiThreadAndIsBusyMeanwhile() {
        // The store is filled directly because Load would wait, and the busy state has to be seen
        // before the future finishes.
        _f->Accounts.Stored = Parse({"a", "b"});
        QSignalSpy busy(&List(), &AccountListViewModel::IsLoadingChanged);
        const QFuture<void> load = List().LoadAsync();
        QVERIFY(List().IsLoading());
        QVERIFY(Await(load));
        QVERIFY(!List().IsLoading());
        QCOMPARE(busy.count(), 2);
        QVERIFY(_f->Accounts.ReadThread.load() != QThread::currentThreadId());
        QCOMPARE(AccountsFixture::Names(List().Accounts()), (QStringList{"a", "b"}));
        for (AccountItemViewModel* card : List().Accounts()) {
            // The store creates its copies on the reading thread, and a QObject belongs to the
            // thread that made it, so the accounts have to be handed over to this thread.
            QCOMPARE(card->Account()->thread(), QThread::currentThread());
            QCOMPARE(card->ParentViewModel(), &List());
        }
    }

    void failedLoadKeepsTheCards() {
        QVERIFY(_f->Load(Parse({"a"})));
        AccountItemViewModel* card = List().Accounts().first();
        _f->Accounts.IsLocked = true;
        // Await would hide the kind of failure, so this test waits by hand and lets
        // waitForFinished rethrow the exception.
        QFuture<void> load = List().LoadAsync();
        QVERIFY(QTest::qWaitFor([&] { return load.isFinished(); }));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, load.waitForFinished());
        QVERIFY(!List().IsLoading());
        // Compared by pointer: the old card itself stays, not a new one with the same name.
        QCOMPARE(List().Accounts(), QList<AccountItemViewModel*>{card});
        QCOMPARE(List().FilteredAccounts()->Items(), QList<AccountItemViewModel*>{card});
    }

    // Two loads started one after the other: the list shows what the second read.
    void overlappingLoadsShowTheNewest() {
        _f->Accounts.Stored = Parse({"old"});
        const QFuture<void> first = List().LoadAsync();
        QVERIFY(Await(first));
        _f->Accounts.Stored = Parse({"new"});
        // The second and third load are started without a wait between them, so the third's result
        // must stand whichever finishes last.
        const QFuture<void> second = List().LoadAsync();
        _f->Accounts.Stored = Parse({"newer"});
        const QFuture<void> third = List().LoadAsync();
        QVERIFY(Await(second));
        QVERIFY(Await(third));
        QCOMPARE(AccountsFixture::Names(List().Accounts()), QStringList{"newer"});
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()), QStringList{"newer"});
    }

    // Changing one account moves, inserts or removes its rows only: the views keep every
    // other delegate.
    void singleChangesNeverResetTheLists() {
        QVERIFY(_f->Load(Parse({"a", "b", "c", "d"})));
        // Spies cannot be copied, so they are held by pointer and deleted in the loop at the end.
        QList<QSignalSpy*> resets;
        for (QAbstractItemModel* model :
             {static_cast<QAbstractItemModel*>(List().FilteredAccounts()),
              static_cast<QAbstractItemModel*>(List().PinnedAccounts()),
              static_cast<QAbstractItemModel*>(List().UnpinnedAccounts())})
            resets.append(new QSignalSpy(model, &QAbstractItemModel::modelReset));
        QSignalSpy moved(List().FilteredAccounts(), &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(List().UnpinnedAccounts(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(List().UnpinnedAccounts(), &QAbstractItemModel::rowsRemoved);

        // Pinning c moves its row from 2 to 0 in the full list, one move instead of a removal and
        // an insertion, and takes it out of the unpinned list.
        List().TogglePinAsync(_f->Card(QStringLiteral("c")));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()),
                 (QStringList{"c", "a", "b", "d"}));

        List().AddAccountAsync(RecordingAccountService::Make(QStringLiteral("bb")));
        QCOMPARE(inserted.count(), 1);
        // Argument 1 of rowsInserted is the first new row: bb goes between b and d, at row 2 of a,
        // b, bb, d.
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        QCOMPARE(AccountsFixture::Names(List().UnpinnedAccounts()->Items()),
                 (QStringList{"a", "b", "bb", "d"}));

        List().DeleteAccountAsync(_f->Card(QStringLiteral("a")));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()),
                 (QStringList{"c", "b", "bb", "d"}));
        for (QSignalSpy* reset : std::as_const(resets)) {
            QCOMPARE(reset->count(), 0);
            delete reset;
        }
    }

    void updatesReachTheCardWithTheSameId() {
        QVERIFY(_f->Load(Parse({"a", "b"})));
        AccountItemViewModel* card = _f->Card(QStringLiteral("b"));
        // The edit dialog hands back a new object for the same account.
        AccountPtr edited = RecordingAccountService::Copy(*card->Account());
        // Digits sort ahead of letters, so the renamed card must move in front of a.
        edited->SetName(QStringLiteral("0 first"));
        edited->SetIssuer(QStringLiteral("GitHub"));
        CardRecorder recorder({card});
        List().UpdateAccountAsync(edited);
        QCOMPARE(card->Name(), QStringLiteral("0 first"));
        QCOMPARE(recorder.Changes,
                 (QStringList{"0 first.Name", "0 first.DisplayName", "0 first.Issuer",
                              "0 first.DisplayIssuer", "0 first.IssuerSvgContent",
                              "0 first.IssuerIconImage", "0 first.HasIssuerIcon"}));
        QVERIFY(card->HasIssuerIcon());
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()),
                 (QStringList{"0 first", "a"}));
        // An update refreshes the name suggestions at once, unlike a deletion.
        QCOMPARE(List().AllAccountNames(), (QStringList{"0 first", "a"}));
        QCOMPARE(_f->Accounts.Writes, QStringList{"update:0 first"});

        // An account no card shows is only stored.
        List().UpdateAccountAsync(RecordingAccountService::Make(QStringLiteral("ghost")));
        QCOMPARE(List().Accounts().size(), 2);
    }

    void failedWritesChangeNoCard() {
        QVERIFY(_f->Load(Parse({"a"})));
        _f->Accounts.IsLocked = true;
        QVERIFY_THROWS_EXCEPTION(
            InvalidOperationError,
            List().AddAccountAsync(RecordingAccountService::Make(QStringLiteral("b"))));
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError,
                                 List().DeleteAccountAsync(_f->Card(QStringLiteral("a"))));
        // Still found, since the refused delete left the card in place.
        AccountItemViewModel* card = _f->Card(QStringLiteral("a"));
        // A pin that cannot be stored is not shown either.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, List().TogglePinAsync(card));
        QVERIFY(!card->IsFavorite());
        QCOMPARE(AccountsFixture::Names(List().Accounts()), QStringList{"a"});
        QCOMPARE(List().PinnedAccounts()->Count(), 0);
    }

    void addingSeveralFiltersOnceAtTheEnd() {
        QVERIFY(_f->Load());
        QSignalSpy inserted(List().UnpinnedAccounts(), &QAbstractItemModel::rowsInserted);
        List().AddAccountsAsync(Parse({"b", "a", "c"}));
        // The list was empty, so one filter pass after the last account inserts the three rows as
        // a single run; filtering after each would give three signals.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(AccountsFixture::Names(List().UnpinnedAccounts()->Items()),
                 (QStringList{"a", "b", "c"}));
        QCOMPARE(_f->Accounts.Writes, (QStringList{"add:b", "add:a", "add:c"}));
        QCOMPARE(List().AllAccountNames(), (QStringList{"a", "b", "c"}));
    }

    void suggestionsAreDistinctSortedNamesUntilTheNextRebuild() {
        QVERIFY(_f->Load(Parse({"b", "a", "b", "", "B"})));
        // The second b and the nameless account are left out, while b and B count as different
        // names.
        QCOMPARE(List().AllAccountNames(), (QStringList{"a", "b", "B"}));
        List().DeleteAccountAsync(_f->Card(QStringLiteral("a")));
        // A deletion leaves the suggestions as they were; a is gone after the next load.
        QCOMPARE(List().AllAccountNames(), (QStringList{"a", "b", "B"}));
        QVERIFY(_f->Load());
        QCOMPARE(List().AllAccountNames(), (QStringList{"b", "B"}));
    }

    void batchPinning_data() {
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("pinnedAfter");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("selectionModeAfter");
        // Unpinning happens just when the whole selection is pinned; one unpinned card in it turns
        // the action into pinning.
        QTest::newRow("all pinned: unpin them all")
            << QStringList{"a1||*", "a2||*", "a3"} << QStringList{"a1", "a2"} << QStringList{}
            << QStringList{"update:a1", "update:a2"} << false;
        // a1 is pinned already, so there is nothing to write for it.
        QTest::newRow("one unpinned: pin all, write only it")
            << QStringList{"a1||*", "a2", "a3"} << QStringList{"a1", "a2"}
            << QStringList{"a1", "a2"} << QStringList{"update:a2"} << false;
        // The search for "a" hides zz. It is pinned and written all the same but, being hidden,
        // does not appear in the pinned list.
        QTest::newRow("hidden cards count too")
            << QStringList{"a1", "zz"} << QStringList{"a1", "zz"} << QStringList{"a1"}
            << QStringList{"update:a1", "update:zz"} << false;
        QTest::newRow("nothing selected") << QStringList{"a1||*", "a2"} << QStringList{}
                                          << QStringList{"a1"} << QStringList{} << true;
    }
    void batchPinning() {
        QFETCH(QStringList, accounts);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, pinnedAfter);
        QFETCH(QStringList, writes);
        QFETCH(bool, selectionModeAfter);
        QVERIFY(_f->Load(Parse(accounts)));
        List().SetIsSelectionMode(true);
        for (const QString& name : selected)
            _f->Card(name)->SetIsSelected(true);
        // A selected card stays selected while the search hides it.
        List().SetSearchQuery(QStringLiteral("a"));

        List().PinSelectedAsync();
        QCOMPARE(AccountsFixture::Names(List().PinnedAccounts()->Items()), pinnedAfter);
        QCOMPARE(_f->Accounts.Writes, writes);
        QCOMPARE(List().IsSelectionMode(), selectionModeAfter);
        // The selection ends empty in each of the rows: the action cleared it, or nothing was
        // selected to begin with.
        QCOMPARE(List().SelectedItems().isEmpty(), !selectionModeAfter || selected.isEmpty());
    }

    void failedBatchPinFlipsBackTheFailingCard() {
        QVERIFY(_f->Load(Parse({"a", "b", "c"})));
        List().SetIsSelectionMode(true);
        for (AccountItemViewModel* card : List().Accounts())
            card->SetIsSelected(true);
        // The cards are written in the order a, b, c, so this failure comes after a is stored and
        // before c is tried.
        _f->Accounts.FailUpdatesOf = QStringLiteral("b");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, List().PinSelectedAsync());
        QVERIFY(_f->Card(QStringLiteral("a"))->IsFavorite());
        QVERIFY(!_f->Card(QStringLiteral("b"))->IsFavorite());
        QVERIFY(!_f->Card(QStringLiteral("c"))->IsFavorite());
        QCOMPARE(AccountsFixture::Names(List().PinnedAccounts()->Items()), QStringList{"a"});
        // The exception leaves the batch before its end, so selection mode is still on.
        QVERIFY(List().IsSelectionMode());
    }

    void batchMoveAndDelete() {
        const CategoryPtr work = _f->AddCategory(QStringLiteral("Work"));
        QVERIFY(_f->Load(Parse({"a", "b", "c"})));
        List().SetIsSelectionMode(true);

        // Nothing selected: nothing moves and selection mode stays.
        QVERIFY(Await(List().MoveSelectedToCategoryAsync(work)));
        QVERIFY(_f->Accounts.Writes.isEmpty());
        QVERIFY(List().IsSelectionMode());

        _f->Card(QStringLiteral("a"))->SetIsSelected(true);
        _f->Card(QStringLiteral("c"))->SetIsSelected(true);
        // Moving writes the two accounts and then loads the list again, hence a future to wait
        // for, while pinning and deleting are done when they return.
        QVERIFY(Await(List().MoveSelectedToCategoryAsync(work)));
        QCOMPARE(_f->Accounts.Writes, (QStringList{"update:a", "update:c"}));
        QVERIFY(!List().IsSelectionMode());
        // Reloaded: new cards, in the category.
        QCOMPARE(_f->Card(QStringLiteral("a"))->Account()->Group(), QStringLiteral("Work"));
        QVERIFY(_f->Card(QStringLiteral("b"))->Account()->Group().isNull());

        // The move ended selection mode and the load replaced the cards, so both the mode and the
        // selection are set up anew.
        List().SetIsSelectionMode(true);
        _f->Card(QStringLiteral("b"))->SetIsSelected(true);
        _f->Card(QStringLiteral("c"))->SetIsSelected(true);
        List().DeleteSelectedAsync();
        QCOMPARE(AccountsFixture::Names(List().Accounts()), QStringList{"a"});
        QVERIFY(!List().IsSelectionMode());

        // Deleting with nothing selected still ends selection mode.
        List().SetIsSelectionMode(true);
        List().DeleteSelectedAsync();
        QCOMPARE(List().Accounts().size(), 1);
        QVERIFY(!List().IsSelectionMode());
    }

    void selectionCoversShownCardsAndClearsAll() {
        QVERIFY(_f->Load(Parse({"anna", "bert", "carl"})));
        List().SetIsSelectionMode(true);
        List().SetSearchQuery(QStringLiteral("zzz"));
        // With no card shown there is nothing that could count as all selected, so the answer is
        // false.
        QVERIFY(!List().IsAllSelected());
        List().SelectAll();
        QVERIFY(List().SelectedItems().isEmpty());

        List().SetSearchQuery(QStringLiteral("r"));
        List().SelectAll();
        QCOMPARE(AccountsFixture::Names(List().SelectedItems()), (QStringList{"bert", "carl"}));
        QVERIFY(List().IsAllSelected());

        // Hidden selected cards are cleared too.
        List().SetSearchQuery(QStringLiteral("bert"));
        List().DeselectAll();
        QVERIFY(List().SelectedItems().isEmpty());

        // Selects the three, then hides bert and carl, so that leaving selection mode has to reach
        // cards out of sight.
        List().SetSearchQuery(QString());
        List().SelectAll();
        List().SetSearchQuery(QStringLiteral("anna"));
        QSignalSpy deselected(_f->Card(QStringLiteral("carl")),
                              &AccountItemViewModel::IsSelectedChanged);
        List().ToggleSelectionMode();
        QVERIFY(!List().IsSelectionMode());
        QVERIFY(List().SelectedItems().isEmpty());
        QCOMPARE(deselected.count(), 1);
    }

    void categoryFilterFollowsTheCategories() {
        const CategoryPtr work = _f->AddCategory(QStringLiteral("Work"));
        _f->AddCategory(QStringLiteral("Home"));
        QVERIFY(_f->Load(Parse({"a|Work", "b|Home", "c|Office"})));
        QCOMPARE(List().CategoryNames(), (QStringList{"Home", "Work"}));
        // The names are sorted, so index 1 is Work although it was added first.
        List().SetSelectedCategoryIndex(1);
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()), QStringList{"a"});

        // Renamed: the category with the same Id keeps filtering, by its new name.
        work->SetName(QStringLiteral("Office"));
        QSignalSpy selected(&List(), &AccountListViewModel::SelectedCategoryChanged);
        _f->Categories.UpdateAsync(*work);
        // The change may reach the list after the call has returned, so the check waits for it
        // with events running.
        QTRY_COMPARE(selected.count(), 1);
        QCOMPARE(List().SelectedCategory()->Name(), QStringLiteral("Office"));
        // Sorted as Home, Office the renamed category keeps index 1. The loaded accounts are not
        // renamed along: a keeps the group Work and drops out, and c with Office takes its place.
        QCOMPARE(List().SelectedCategoryIndex(), 1);
        QCOMPARE(AccountsFixture::Names(List().FilteredAccounts()->Items()), QStringList{"c"});

        // Gone: the filter clears and every account shows.
        _f->Categories.DeleteAsync(work->Id());
        QTRY_COMPARE(selected.count(), 2);
        QCOMPARE(List().SelectedCategory(), nullptr);
        QCOMPARE(List().SelectedCategoryIndex(), -1);
        QCOMPARE(List().FilteredAccounts()->Count(), 3);

        List().SetSelectedCategoryIndex(0);
        QCOMPARE(List().FilteredAccounts()->Count(), 1);
        List().ClearCategoryFilter();
        QCOMPARE(List().FilteredAccounts()->Count(), 3);
        QCOMPARE(selected.count(), 4);
        List().ClearCategoryFilter();
        // Clearing a filter that is not set gives no signal; the four are the rename, the removal,
        // the choice of Home and the first clearing.
        QCOMPARE(selected.count(), 4);
    }

    void languageAndThemeAnnounceAgain() {
        QVERIFY(_f->Load(Parse({"a"})));
        AccountItemViewModel* card = _f->Card(QStringLiteral("a"));
        card->Account()->SetIssuer(QStringLiteral("GitHub"));
        // The issuer was set on the account and not through the card, so the icon has to be looked
        // up by an explicit call.
        card->ResolveIcon();
        const QString before = card->IssuerIconImage();
        QVERIFY(before.startsWith(QStringLiteral("image://svgicons/")));
        QSignalSpy mode(&List(), &AccountListViewModel::IsSelectionModeChanged);
        QSignalSpy icon(card, &AccountItemViewModel::IssuerIconImageChanged);
        List().OnLanguageChanged();
        List().RefreshIconColors();
        // The mode has not changed; the language change sends its signal anyway, which makes bound
        // texts be read again.
        QCOMPARE(mode.count(), 1);
        QCOMPARE(icon.count(), 1);
        // Qt Quick caches images by URL, so new colors need a new URL to be drawn.
        QVERIFY(card->IssuerIconImage() != before);
    }
};

QTEST_MAIN(AccountListViewModelTest)
#include "tst_accountlistviewmodel.moc"
