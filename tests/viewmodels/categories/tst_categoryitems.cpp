#include "viewmodels/categories/CategoryItemViewModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

AccountPtr MakeAccount(const QString& name) {
    auto account = std::make_shared<Account>();
    account->SetName(name);
    return account;
}

} // namespace

// A card and its rows alone, without a page: the rows' requests come out of the card.
class CategoryItemsTest : public QObject {
    Q_OBJECT

private slots:
    // A pin the user sets and a removal the user asks for come out of the card with their row,
    // also for a row that a later listing added; a pin that changes nothing asks for nothing.
    void cardForwardsItsRowsRequests() {
        const AccountPtr first = MakeAccount("one");
        CategoryItemViewModel card(std::make_shared<Category>(), {first});
        QSignalSpy pinned(&card, &CategoryItemViewModel::AccountFavoriteToggled);
        QSignalSpy removed(&card, &CategoryItemViewModel::AccountRemovalRequested);

        CategoryAccountItemViewModel* row = card.Accounts().front();
        row->SetIsFavorite(true);
        QVERIFY(first->IsFavorite());
        row->SetIsFavorite(true);
        row->RemoveFromCategory();
        QCOMPARE(pinned.count(), 1);
        QCOMPARE(pinned.first().first().value<CategoryAccountItemViewModel*>(), row);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().value<CategoryAccountItemViewModel*>(), row);

        card.Reset(card.Category(), {first, MakeAccount("two")});
        CategoryAccountItemViewModel* added = card.Accounts().back();
        added->RemoveFromCategory();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed.last().first().value<CategoryAccountItemViewModel*>(), added);
    }

    // An account listed on two cards is one object: the row the user pinned asks for the
    // save, the other only shows the pin.
    void sharedAccountIsSavedOnce() {
        const AccountPtr shared = MakeAccount("one");
        CategoryItemViewModel left(std::make_shared<Category>(), {shared});
        CategoryItemViewModel right(std::make_shared<Category>(), {shared});
        QSignalSpy leftPinned(&left, &CategoryItemViewModel::AccountFavoriteToggled);
        QSignalSpy rightPinned(&right, &CategoryItemViewModel::AccountFavoriteToggled);
        QSignalSpy rightShown(right.Accounts().front(),
                              &CategoryAccountItemViewModel::IsFavoriteChanged);

        left.Accounts().front()->SetIsFavorite(true);
        QCOMPARE(leftPinned.count(), 1);
        QCOMPARE(rightPinned.count(), 0);
        QCOMPARE(rightShown.count(), 1);
        QVERIFY(right.Accounts().front()->IsFavorite());
    }
};

QTEST_GUILESS_MAIN(CategoryItemsTest)
#include "tst_categoryitems.moc"
