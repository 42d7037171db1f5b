/*
 * Drives the account edit form, the account detail view model and the move-to-category view model
 * through Qt Test, without opening a dialog. The shared provider and category lists are built once
 * before the first case; Form hands them to a fresh view model and then loads an account into it.
 * The cases compare what the form shows with what BuildAccount or Save returns. Cases with a
 * matching _data slot run once per row of that table. Expected texts are English, so a case that
 * switches the language has to switch it back.
 */
#include "viewmodels/accounts/AccountDetailDialogViewModel.h"
#include "viewmodels/accounts/AccountFieldRules.h"
#include "viewmodels/accounts/AddAccountViewModel.h"
#include "viewmodels/accounts/MoveToCategoryViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Each call makes a separate object, so a case that compares pointers has to compare with the list
// it passed in.
CategoryPtr MakeCategory(const QString& name) {
    auto category = std::make_shared<Category>();
    category->SetName(name);
    return category;
}

// Without an icon argument the path stays a null string, which is the case the empty entries of
// the icon list depend on.
ServiceProviderPtr MakeProvider(const QString& name, const QString& icon = QString()) {
    auto provider = std::make_shared<ServiceProvider>();
    provider->SetName(name);
    provider->SetIconPath(icon);
    return provider;
}

// Type, digits and period are left at the defaults of Account; loading and detailsFollowTheAccount
// count on these being 6 digits and 30 seconds. The secret is valid Base32, so Save and
// BuildAccount accept it unchanged.
AccountPtr MakeAccount(const QString& issuer, const QString& group = QString()) {
    auto account = std::make_shared<Account>();
    account->SetName(QStringLiteral("alice@example.com"));
    account->SetIssuer(issuer);
    account->SetSecret(QStringLiteral("JBFHX9CSUMMI2IFV"));
    account->SetGroup(group);
    return account;
}

} // namespace

// Qt Test calls initTestCase first, cleanupTestCase last and the other private slots in between as
// test cases. The lists are filled once and afterwards only read, so the cases do not depend on
// each other.
class EditAccountTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UiApplication> _app;
    // Order matters: index 0 is Work and index 1 is Home, and the cases use these numbers
    // directly.
    CategoryList _categories;
    // Kept unsorted on purpose of the sorting case, so an index into this list is not an index
    // into the form's list: zeta is first here, Amazon is first there.
    ServiceProviderList _providers;

    // A form as the edit action opens it, for `account`.
    std::unique_ptr<AddAccountViewModel> Form(const AccountPtr& account) {
        auto form = std::make_unique<AddAccountViewModel>();
        form->InitCategories(_categories);
        form->InitServiceProviders(_providers);
        // Comes last, when both lists are in place for the account's issuer and group to be
        // matched against.
        form->Load(*account);
        return form;
    }

private slots:
    void initTestCase() {
        _app = std::make_unique<UiApplication>();
        // Fixes the language, because labels and error texts are compared word for word.
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        _categories = {MakeCategory("Work"), MakeCategory("Home")};
        // "zeta" sorts after the custom entry's "✎" in no ordering but its own: the entry stays
        // last. The two GitHubs differ in case only and keep their given order.
        _providers = {MakeProvider("zeta"), MakeProvider("github", "M0 0h24v24H0z"),
                      MakeProvider("Amazon"), MakeProvider("GitHub")};
    }
    // Releases the application object as the last step of the run instead of leaving it to the
    // destruction of the test object.
    void cleanupTestCase() { _app.reset(); }

    void providerListIsSortedWithTheCustomEntryLast() {
        AddAccountViewModel form;
        form.InitServiceProviders(_providers);
        // Names, providers and icons run in parallel: index 1 is "github" and index 4 the custom
        // entry in each of them.
        QCOMPARE(form.ServiceProviderNames(),
                 (QStringList{"Amazon", "github", "GitHub", "zeta", "✎ Custom Provider"}));
        // Shared pointers compare by address, so the list has to hold the very object that
        // CustomProviderSentinel returns.
        QCOMPARE(form.ServiceProviders().back(), AddAccountViewModel::CustomProviderSentinel());
        QVERIFY(AddAccountViewModel::CustomProviderSentinel()->Id().isNull());
        const QStringList icons = form.ServiceProviderIcons();
        // Only "github" was given a path, and it comes back as an image URL. An entry without a
        // path gives an empty string; QCOMPARE does not tell null from empty here.
        QVERIFY(icons.at(1).startsWith("image://svgicons/"));
        QCOMPARE(icons.at(0), QString());
        QCOMPARE(icons.at(4), QString());

        // The custom label is taken when InitServiceProviders runs: it is still Chinese when read
        // after the switch back. The switch back stands before the check because a failing
        // QCOMPARE leaves the function at once and would hand the wrong language to later cases.
        AppAppearance::ApplyLanguage(QStringLiteral("zh-CN"));
        form.InitServiceProviders(_providers);
        AppAppearance::ApplyLanguage(QStringLiteral("en-US"));
        QCOMPARE(form.ServiceProviderNames().back(), QStringLiteral("自定义服务商"));
    }

    // Loading keeps the account's own issuer text, whichever entry it selects.
    void loading_data() {
        // An empty provider stands for no selected entry, and category -1 for no selected
        // category.
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("category");
        // Providers match without regard to case. Both "github" and "GitHub" fit "GITHUB", and the
        // first in the sorted list wins.
        QTest::newRow("provider in other case") << "GITHUB"
                                                << "Home"
                                                << "github" << false << 1;
        // An issuer that matches no provider selects the custom entry, while an empty issuer in
        // the next row selects nothing at all.
        QTest::newRow("unknown issuer") << "Mastodon"
                                        << "Work"
                                        << "✎ Custom Provider" << true << 0;
        QTest::newRow("no issuer") << ""
                                   << "" << QString() << false << -1;
        // Categories, unlike providers, must match in case too: "work" does not find "Work".
        QTest::newRow("category in other case") << "Amazon"
                                                << "work"
                                                << "Amazon" << false << -1;
        QTest::newRow("unknown category") << "Amazon"
                                          << "Gone"
                                          << "Amazon" << false << -1;
    }
    void loading() {
        QFETCH(QString, issuer);
        QFETCH(QString, group);
        QFETCH(QString, provider);
        QFETCH(bool, custom);
        QFETCH(int, category);
        const auto form = Form(MakeAccount(issuer, group));
        QCOMPARE(form->Issuer(), issuer);
        // The pointer is null when nothing is selected, so it is mapped to an empty string before
        // the compare.
        QCOMPARE(form->SelectedServiceProvider() ? form->SelectedServiceProvider()->Name()
                                                 : QString(),
                 provider);
        QCOMPARE(form->IsCustomProvider(), custom);
        QCOMPARE(form->ShowIssuerInput(), custom);
        QCOMPARE(form->SelectedCategoryIndex(), category);
        // The form holds both numbers as text; they become integers only in the built account.
        QCOMPARE(form->Digits(), QStringLiteral("6"));
        QCOMPARE(form->Period(), QStringLiteral("30"));
        const AccountPtr saved = form->BuildAccount();
        QVERIFY(saved);
        // The issuer is saved as loaded: "GITHUB" stays "GITHUB" although the selected provider is
        // called "github".
        QCOMPARE(saved->Issuer(), issuer);
    }

    // The steps build on each other. The unknown issuer opens the form on the custom entry, so the
    // issuer input is visible at the start.
    void choosingProviders() {
        const auto form = Form(MakeAccount("Mastodon"));
        QSignalSpy issuer(form.get(), &AddAccountViewModel::IssuerChanged);
        QSignalSpy shown(form.get(), &AddAccountViewModel::ShowIssuerInputChanged);
        // Index 0 counts in the sorted list, which makes it Amazon.
        form->SetSelectedServiceProviderIndex(0);
        QCOMPARE(form->Issuer(), QStringLiteral("Amazon"));
        QVERIFY(!form->ShowIssuerInput());
        form->SetSelectedServiceProvider(AddAccountViewModel::CustomProviderSentinel());
        // Moving to the custom entry empties the issuer, so the provider's name does not stay
        // behind as the custom text.
        QCOMPARE(form->Issuer(), QString(""));
        QVERIFY(form->IsCustomProvider());
        // One signal per real change: the issuer goes from Mastodon to Amazon to empty, and the
        // input from shown to hidden to shown.
        QCOMPARE(issuer.size(), 2);
        QCOMPARE(shown.size(), 2);
        // The same entry again changes nothing.
        form->SetIssuer("Own");
        form->SetSelectedServiceProvider(AddAccountViewModel::CustomProviderSentinel());
        QCOMPARE(form->Issuer(), QStringLiteral("Own"));
        QCOMPARE(shown.size(), 2);
        // None keeps the issuer.
        form->SetSelectedServiceProvider(nullptr);
        QCOMPARE(form->Issuer(), QStringLiteral("Own"));
        QVERIFY(!form->ShowIssuerInput());
        // Once chosen, a category changes but does not clear.
        form->SetSelectedCategoryIndex(1);
        form->SetSelectedCategoryIndex(-1);
        // The pointer itself is compared, so the form has to hand back the object from the list
        // and not a copy.
        QCOMPARE(form->SelectedCategory(), _categories[1]);
    }

    // What is saved from what was typed; refused input keeps the dialog open and says why.
    void saving_data() {
        // A null error marks a row that saves. Such rows must pass QString() and not "", because
        // saving branches on isNull. In refused rows the last three columns are fillers that are
        // not compared.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("savedSecret");
        QTest::addColumn<int>("savedDigits");
        QTest::addColumn<int>("savedPeriod");
        // These are positions in the form's type list and also the numeric values of OtpType, as
        // the cast in saving checks.
        const int totp = 0;
        const int hotp = 1;
        // Spaces are removed inside and around the secret, but the tab and the lower case stay,
        // and the Base32 check accepts both.
        QTest::newRow("spaces and tab in the secret")
            << " bob "
            << " jbsw y3dp\tehpk 3pxp " << totp << "6"
            << "30" << QString() << "jbswy3dp\tehpk3pxp" << 6 << 30;
        // Blanks around a number and a leading plus sign are accepted, so " +8 " reads as 8.
        QTest::newRow("digits with blanks and sign")
            << "bob"
            << "JBFHX9CSUMMI2IFV" << totp << " +8 "
            << " 60 " << QString() << "JBFHX9CSUMMI2IFV" << 8 << 60;
        // Text that is no whole number is replaced by the default without an error: "8.0" gives 6
        // and not 8, and "x" gives 30.
        QTest::newRow("unreadable numbers fall back")
            << "bob"
            << "JBFHX9CSUMMI2IFV" << totp << "8.0"
            << "x" << QString() << "JBFHX9CSUMMI2IFV" << 6 << 30;
        QTest::newRow("empty numbers fall back")
            << "bob"
            << "JBFHX9CSUMMI2IFV" << totp << ""
            << "" << QString() << "JBFHX9CSUMMI2IFV" << 6 << 30;
        // Sets the upper limits, 10 digits and 600 seconds; the rows with 11 and 601 are refused.
        // The padding is kept in the saved secret.
        QTest::newRow("padding") << "bob"
                                 << "JBSWY3DPEE======" << totp << "10"
                                 << "600" << QString() << "JBSWY3DPEE======" << 10 << 600;
        // A period of 0 passes and is saved as 0 here, while the time-based row "period zero" is
        // refused. One digit is the lower limit.
        QTest::newRow("counter-based skips the period")
            << "bob"
            << "JBFHX9CSUMMI2IFV" << hotp << "1"
            << "0" << QString() << "JBFHX9CSUMMI2IFV" << 1 << 0;
        QTest::newRow("blank name") << " \t"
                                    << "JBFHX9CSUMMI2IFV" << totp << "6"
                                    << "30"
                                    << "Missing account name"
                                    << "" << 0 << 0;
        QTest::newRow("blank secret") << "bob"
                                      << "   " << totp << "6"
                                      << "30"
                                      << "Missing secret"
                                      << "" << 0 << 0;
        // The Base32 alphabet has the letters A to Z and the digits 2 to 7, so the 1 is refused.
        QTest::newRow("not Base32") << "bob"
                                    << "JBSWY3DP1HPK" << totp << "6"
                                    << "30"
                                    << "Invalid secret (not Base32)"
                                    << "" << 0 << 0;
        // Padding may stand only at the end of the secret.
        QTest::newRow("padding inside") << "bob"
                                        << "JBSW=Y3DP" << totp << "6"
                                        << "30"
                                        << "Invalid secret (not Base32)"
                                        << "" << 0 << 0;
        // One character carries 5 bits, too few for a byte of 8, so the secret would decode to
        // nothing.
        QTest::newRow("too short for a byte") << "bob"
                                              << "A" << totp << "6"
                                              << "30"
                                              << "Invalid secret (not Base32)"
                                              << "" << 0 << 0;
        // Zero is readable, so it is refused as out of range and does not fall back to 6.
        QTest::newRow("no digits") << "bob"
                                   << "JBFHX9CSUMMI2IFV" << totp << "0"
                                   << "30"
                                   << "Invalid digits"
                                   << "" << 0 << 0;
        // Uses the counter-based type to show that the digit limits hold there as well.
        QTest::newRow("too many digits") << "bob"
                                         << "JBFHX9CSUMMI2IFV" << hotp << "11"
                                         << "30"
                                         << "Invalid digits"
                                         << "" << 0 << 0;
        QTest::newRow("negative digits") << "bob"
                                         << "JBFHX9CSUMMI2IFV" << totp << "-6"
                                         << "30"
                                         << "Invalid digits"
                                         << "" << 0 << 0;
        QTest::newRow("period zero") << "bob"
                                     << "JBFHX9CSUMMI2IFV" << totp << "6"
                                     << "0"
                                     << "Invalid period"
                                     << "" << 0 << 0;
        QTest::newRow("period too long") << "bob"
                                         << "JBFHX9CSUMMI2IFV" << totp << "6"
                                         << "601"
                                         << "Invalid period"
                                         << "" << 0 << 0;
    }
    void saving() {
        QFETCH(QString, name);
        QFETCH(QString, secret);
        QFETCH(int, type);
        QFETCH(QString, digits);
        QFETCH(QString, period);
        QFETCH(QString, error);
        QFETCH(QString, savedSecret);
        QFETCH(int, savedDigits);
        QFETCH(int, savedPeriod);
        // Both texts name entries of the shared lists, and both have to come through the save
        // unchanged.
        const AccountPtr original = MakeAccount("Amazon", "Work");
        const auto form = Form(original);
        form->SetName(name);
        form->SetSecret(secret);
        form->SetTypeIndex(type);
        form->SetDigits(digits);
        form->SetPeriod(period);
        // Save answers with an invalid QVariant when it refuses, and otherwise with one that holds
        // the new AccountPtr.
        const QVariant result = form->Save();
        QCOMPARE(form->ErrorText(), error);
        if (!error.isNull()) {
            QVERIFY(!result.isValid());
            // Typing again clears the complaint.
            form->SetName(name + "x");
            // The appended letter makes the name differ from the current one in every row, even in
            // the one with a blank name.
            QVERIFY(form->ErrorText().isEmpty());
            return;
        }
        const auto saved = result.value<AccountPtr>();
        QVERIFY(saved);
        // The result is a separate object under the same id, which ties the edit to the account it
        // came from.
        QVERIFY(saved != original);
        QCOMPARE(saved->Id(), original->Id());
        QCOMPARE(saved->Name(), name.trimmed());
        QCOMPARE(saved->Secret(), savedSecret);
        QCOMPARE(static_cast<int>(saved->Type()), type);
        QCOMPARE(saved->Digits(), savedDigits);
        QCOMPARE(saved->Period(), savedPeriod);
        QCOMPARE(saved->Group(), QStringLiteral("Work"));
        QCOMPARE(saved->Issuer(), QStringLiteral("Amazon"));
    }

    // The form shows none of these, so the edited account keeps them; only UpdatedAt moves.
    void editingKeepsWhatTheFormDoesNotShow() {
        const AccountPtr original = MakeAccount("Amazon", "Work");
        original->SetType(OtpType::Hotp);
        original->SetIsFavorite(true);
        original->SetCounter(41);
        original->SetSortOrder(7);
        original->SetIcon(QStringLiteral("<svg/>"));
        // The creation time lies far in the past, so the strict comparison with the new UpdatedAt
        // cannot end in a tie.
        const DateTime created{DateTime::UnixEpochTicks, DateTime::Kind::Utc};
        original->SetCreatedAt(created);
        original->SetUpdatedAt(created);
        const auto form = Form(original);
        form->SetName(QStringLiteral("renamed"));
        const AccountPtr saved = form->BuildAccount();
        QVERIFY(saved);
        QVERIFY(saved->IsFavorite());
        QCOMPARE(saved->Counter(), 41);
        QCOMPARE(saved->SortOrder(), 7);
        QCOMPARE(saved->Icon(), QStringLiteral("<svg/>"));
        QCOMPARE(saved->CreatedAt(), created);
        QVERIFY(created < saved->UpdatedAt());
        QCOMPARE(saved->Type(), OtpType::Hotp);
        // The edited object itself is the caller's and stays as it was.
        QCOMPARE(original->Name(), QStringLiteral("alice@example.com"));

        // A form opened without an account makes a new one.
        AddAccountViewModel blank;
        // A name and a secret are enough: no lists are set and nothing is loaded, so the other
        // fields come from the form's defaults.
        blank.SetName("new");
        blank.SetSecret("JBFHX9CSUMMI2IFV");
        const AccountPtr made = blank.BuildAccount();
        QVERIFY(made);
        QVERIFY(!made->Id().isNull());
        // Tests for null and not just for empty, so a form without a category must leave the group
        // unset.
        QVERIFY(made->Group().isNull());
    }

    // The view model keeps watching the account it was given and passes changes on, so an open
    // detail view stays current.
    void detailsFollowTheAccount() {
        const AccountPtr account = MakeAccount("");
        account->SetType(OtpType::Hotp);
        AccountDetailDialogViewModel details(account);
        QCOMPARE(details.Issuer(), QString());
        QCOMPARE(details.Type(), QStringLiteral("Hotp"));
        QCOMPARE(details.Digits(), 6);
        QCOMPARE(details.Period(), 30);
        // The spies start after construction, so they count only the changes made below.
        QSignalSpy name(&details, &AccountDetailDialogViewModel::NameChanged);
        QSignalSpy secret(&details, &AccountDetailDialogViewModel::SecretChanged);
        account->SetName(QStringLiteral("carol"));
        account->SetCounter(3);
        QCOMPARE(name.size(), 1);
        QCOMPARE(details.Name(), QStringLiteral("carol"));
        // Changing the name and the counter must not announce the secret as changed.
        QCOMPARE(secret.size(), 0);
    }

    void moveOffersTheCategoriesAsGiven() {
        MoveToCategoryViewModel move;
        // Before any list is set there is nothing to choose, and Save says so with an invalid
        // QVariant.
        QVERIFY(!move.Save().isValid());
        move.InitCategories({});
        QVERIFY(move.CategoryNames().isEmpty());
        QVERIFY(!move.Save().isValid());

        const CategoryList given{MakeCategory("zulu"), MakeCategory("alpha")};
        move.InitCategories(given);
        // The given order is kept, where the provider list of the edit form is sorted.
        QCOMPARE(move.CategoryNames(), (QStringList{"zulu", "alpha"}));
        // Nothing is preselected, so Save stays without a result until a category is picked.
        QCOMPARE(move.SelectedCategoryIndex(), -1);
        QVERIFY(!move.Save().isValid());
        move.SetSelectedCategoryIndex(1);
        QCOMPARE(move.Save().value<CategoryPtr>(), given[1]);
        // An index past the two entries does not leave the earlier choice of "alpha" in force:
        // Save has no result again.
        move.SetSelectedCategoryIndex(5);
        QVERIFY(!move.Save().isValid());
    }
};

// Generates main. The moc file has to be included below because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(EditAccountTest)
#include "tst_editaccount.moc"
