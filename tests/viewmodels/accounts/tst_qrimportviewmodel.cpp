/*
 * Tests the import of whole batches of pictures: how rows are marked as duplicates, how the
 * select-all box follows the ticks and which accounts come out. Pictures with real QR codes are
 * generated, read asynchronously and turned into rows, and the rows' ticks then drive the summary,
 * the box and the result. Duplicate detection remembers what earlier batches brought in until
 * Clear is called, so the order of the Add and Clear calls matters in these tests.
 */
#include "viewmodels/accounts/QrImportViewModel.h"
#include "viewmodels/accounts/QrPictureFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString KnownSecret = QStringLiteral("JBFHX9CSUMMI2IFV");
const QString OtherSecret = QStringLiteral("GEZDGNBVGY3TQOJQ");

// Joins the rows as name:status:details, with ":ticked" added for selected ones. A ready row has
// no details, which gives the double colon in "alice:Ready::ticked".
QString Describe(const QrImportViewModel& vm) {
    QStringList rows;
    for (const QrImportItemViewModel* row : vm.Items()->Items())
        rows.append(row->Name() + u':' + row->Status() + u':' + row->StatusDetails() +
                    (row->IsSelected() ? QStringLiteral(":ticked") : QString()));
    return rows.join(u'|');
}

// The box as a word: "true", "false" or "none".
QString Box(const QrImportViewModel& vm) {
    // An empty optional is the mixed state, so it has to be tested before the value is read.
    const std::optional<bool> state = vm.SelectAllState();
    return !state   ? QStringLiteral("none")
           : *state ? QStringLiteral("true")
                    : QStringLiteral("false");
}

} // namespace

class QrImportViewModelTest : public QObject {
    Q_OBJECT

    QrPictureFixture _pictures;

    static void Add(QrImportViewModel& vm, const QStringList& paths) {
        QFuture<void> added = vm.AddImagesAsync(QrPictureFixture::Sources(paths));
        // The model must be busy as soon as AddImagesAsync returns, not only once reading has
        // begun on another thread. The QTRY_VERIFY below keeps the event loop running so that the
        // work can finish.
        QVERIFY(vm.IsBusy());
        // Nothing can be imported or ticked while pictures are read.
        QVERIFY(!vm.CanImport());
        QVERIFY(!vm.CanSelectAll());
        QTRY_VERIFY(added.isFinished());
        QVERIFY(!vm.IsBusy());
    }
    // A picture of alice twice over (two codes, as on two labels) and bob.
    QString AliceTwiceAndBob() {
        // The second code differs from the first in letter case and digits but shares its secret
        // and type, which is enough to make it a duplicate.
        return _pictures.Picture(
            QStringLiteral("batch.png"),
            {QrPictureFixture::Link("Example", "alice", KnownSecret),
             QrPictureFixture::Link("Example", "ALICE", KnownSecret, QStringLiteral("&digits=8")),
             QrPictureFixture::Link("Example", "bob", OtherSecret)});
    }

private slots:
    void aNewModelHasNothingToImport() {
        QrImportViewModel vm({}, nullptr, {});
        // The summary reads ticked/selectable (all rows).
        QCOMPARE(vm.SummaryText(), QStringLiteral("0/0 (0)"));
        QCOMPARE(Box(vm), QStringLiteral("false"));
        QVERIFY(!vm.CanImport());
        QVERIFY(!vm.CanSelectAll());
    }

    void laterCopiesWithinTheImportAreDuplicates() {
        QrImportViewModel vm({}, nullptr, {});
        // The tester checks the model's signals and indexes on each change, so a wrong insert or
        // reset fails the test here.
        QAbstractItemModelTester tester(vm.Items());
        const QString picture = AliceTwiceAndBob();
        Add(vm, {picture});
        QCOMPARE(Describe(vm), QStringLiteral("alice:Ready::ticked|ALICE:Duplicate:Duplicate in "
                                              "import|bob:Ready::ticked"));
        // The same picture again: everything in it was met already.
        Add(vm, {picture});
        // The first batch gave three rows with two ticked. The second adds three unticked
        // duplicates, so 2 of 6 are ticked and the box is mixed.
        QCOMPARE(vm.SummaryText(), QStringLiteral("2/6 (6)"));
        QCOMPARE(Box(vm), QStringLiteral("none"));
        // Cleared, the import starts afresh.
        vm.Clear();
        QCOMPARE(Box(vm), QStringLiteral("false"));
        QVERIFY(!vm.CanSelectAll());
        Add(vm, {picture});
        // Alice is ready again, which shows that Clear drops the remembered keys along with the
        // rows.
        QVERIFY(Describe(vm).startsWith(QStringLiteral("alice:Ready::ticked|")));
    }

    void storedAccountsStayStoredHoweverOftenTheyOccur() {
        // The stored account has another issuer and name, so alice matches by secret alone. A
        // match with a stored account also takes precedence over "Duplicate in import" for the
        // second copy.
        QrImportViewModel vm({}, nullptr, {QrPictureFixture::Stored("Other", "else", KnownSecret)});
        Add(vm, {AliceTwiceAndBob()});
        QCOMPARE(Describe(vm), QStringLiteral("alice:Duplicate:Already exists|ALICE:Duplicate:"
                                              "Already exists|bob:Ready::ticked"));
    }

    void theBoxFollowsTheTicksAndTicksThemAll() {
        QrImportViewModel vm({}, nullptr, {});
        Add(vm, {AliceTwiceAndBob(), _pictures.Picture(QStringLiteral("blank.png"), {})});
        const QList<QrImportItemViewModel*> rows = vm.Items()->Items();
        // Three rows come from the codes and one from the blank picture. That last row can't be
        // ticked, so the summaries below count 3 selectable rows out of 4.
        QCOMPARE(rows.size(), 4);
        QSignalSpy boxChanged(&vm, &QrImportViewModel::SelectAllStateChanged);

        vm.SetSelectAllState(false);
        QCOMPARE(vm.SummaryText(), QStringLiteral("0/3 (4)"));
        QVERIFY(!vm.CanImport());
        QStringList seen;
        for (QrImportItemViewModel* row : rows.mid(0, 3)) {
            row->SetIsSelected(true);
            seen.append(Box(vm));
        }
        // With one and then two of three rows ticked the box is mixed; the third tick makes it
        // true, although the blank row stays unticked.
        QCOMPARE(seen, (QStringList{"none", "none", "true"}));
        rows[1]->SetIsSelected(false);
        QCOMPARE(Box(vm), QStringLiteral("none"));
        QVERIFY(vm.CanImport());

        // The user's box: true ticks every selectable row, duplicates too; none changes nothing.
        vm.SetSelectAllState(true);
        QCOMPARE(vm.SummaryText(), QStringLiteral("3/3 (4)"));
        vm.SetSelectAllState(std::nullopt);
        QCOMPARE(vm.SummaryText(), QStringLiteral("3/3 (4)"));
        QVERIFY(!rows[3]->IsSelected());

        // A press ticks all unless all are ticked, then unticks all.
        rows[0]->SetIsSelected(false);
        // Two of three rows are ticked here, so the first press completes the selection and the
        // second empties it.
        vm.ToggleSelectAll();
        QCOMPARE(Box(vm), QStringLiteral("true"));
        vm.ToggleSelectAll();
        QCOMPARE(Box(vm), QStringLiteral("false"));
        QCOMPARE(vm.SummaryText(), QStringLiteral("0/3 (4)"));
        QVERIFY(boxChanged.count() > 0);
    }

    void importTakesTheTickedRowsIntoTheCategory() {
        auto work = std::make_shared<Category>();
        work->SetName(QStringLiteral("Work"));
        QrImportViewModel vm({work}, nullptr, {});
        Add(vm, {AliceTwiceAndBob()});
        AccountList accounts = vm.Import().value<AccountList>();
        QCOMPARE(accounts.size(), size_t(2));
        // No category has been chosen yet, so the accounts keep the null group they were parsed
        // with.
        QVERIFY(accounts.front()->Group().isNull());
        vm.SetSelectedCategoryIndex(0);
        vm.SetSelectAllState(false);
        // With nothing ticked, Import still returns a QVariant that holds a list, only an empty
        // one. Callers have to look at the list and not just at whether the variant is valid.
        QVERIFY(vm.Import().canConvert<AccountList>());
        QVERIFY(vm.Import().value<AccountList>().empty());
        // Row 1 is the ALICE duplicate. Ticking it by hand overrides the duplicate mark, and its 8
        // digits prove that this row was the one built.
        vm.Items()->Items().at(1)->SetIsSelected(true);
        accounts = vm.BuildAccountsForImport();
        QCOMPARE(accounts.size(), size_t(1));
        QCOMPARE(accounts.front()->Group(), QStringLiteral("Work"));
        QCOMPARE(accounts.front()->Digits(), 8);
    }
};

QTEST_MAIN(QrImportViewModelTest)
#include "tst_qrimportviewmodel.moc"
