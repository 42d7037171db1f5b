/*
 * Checks the service provider page and its settings dialog: loading with usage counts, adding,
 * editing, deleting, sorting, searching and the choice of icons. A test stores rows through the
 * fixture, lets the view model load them, acts as the user would and then compares cards, table,
 * log and messages. File picks, questions and open dialogs go through the fixture's fake host,
 * which a test answers by queuing files, calling Answered or closing the dialog with a result. The
 * page and the dialog hold separate icon lists that follow the same rules for uploads, so both are
 * tested. Where a test applies no language, texts show as their "Lang." keys.
 */
#include "services/ServiceErrors.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/providers/ProviderPageFixture.h"
#include "viewmodels/providers/ServiceProviderSettingsDialogViewModel.h"
#include "viewmodels/shell/AppAppearance.h"
#include "viewmodels/shell/UiApplication.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Two different drawings, so that a test can tell which upload survived. This one is used where
// the content itself does not matter.
const QByteArray FirstSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 2\">"
                            "<rect width=\"2\" height=\"2\"/></svg>";
// Carries an XML declaration and an image element that refers to a file. Both have to be gone from
// what is stored, while the circle stays.
const QByteArray SecondSvg = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\">"
                             "<image href=\"/etc/x.png\"/><circle r=\"1\"/></svg>";
// SecondSvg as the sanitiser writes it.
const QString SecondSafe = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                          "<circle r=\"1\"/></svg>");

QStringList NamesOf(const QList<IconOption*>& options) {
    QStringList names;
    for (const IconOption* option : options)
        names.append(option->DisplayName());
    return names;
}

} // namespace

// Rebuilds the fixture for each test. Two model testers watch the card list and the icon list
// throughout, so even a test that checks neither model fails when one of them signals its changes
// wrongly.
class ServiceProviderListViewModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProviderPageFixture> f;
    std::unique_ptr<QAbstractItemModelTester> _providersTester;
    std::unique_ptr<QAbstractItemModelTester> _iconsTester;

    // Uploads `content` through the page's icon picker.
    void Upload(const QByteArray& content, const QString& name = QStringLiteral("icon.svg")) {
        // One appended list answers one pick. It has to be queued before the selection changes,
        // because choosing the upload entry is what opens the picker.
        f->Dialogs.PickedFiles.append({f->File(name, content)});
        f->Vm->OnServiceProviderIconSelectionChanged(
            static_cast<int>(f->Vm->AvailableIcons().indexOf(UploadEntry())));
    }
    // Finds the entry by its flag, since its place moves: it is at index 1 on a new page and at
    // index 2 once an uploaded icon sits at the top.
    IconOption* UploadEntry() const {
        for (IconOption* option : f->Vm->AvailableIcons())
            if (option->IsUploadOption())
                return option;
        return nullptr;
    }

private slots:
    void init() {
        // Fixes the default locale, so the results do not depend on the settings of the machine
        // that runs the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        f = std::make_unique<ProviderPageFixture>();
        _providersTester = std::make_unique<QAbstractItemModelTester>(
            f->Vm->ProvidersModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        _iconsTester = std::make_unique<QAbstractItemModelTester>(
            f->Vm->AvailableIconsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // The testers watch models that belong to the fixture's view model, so they go before it.
    void cleanup() {
        _iconsTester.reset();
        _providersTester.reset();
        f.reset();
    }

    // A provider counts the accounts whose issuer is its name in any letter case; the accounts
    // are read without opening their secrets (these could not be opened).
    void usageCountsIssuersIgnoringCase() {
        f->AddProvider("GitHub");
        f->AddProvider("Google");
        f->AddProvider("");
        // Three spellings of GitHub count for it. "Git" does not, so the whole name has to match,
        // and the account without an issuer does not count for the provider with an empty name.
        for (const char* issuer : {"GitHub", "github", "GITHUB", "", "Other", "Git"})
            f->AddAccount(issuer);
        f->Vm->LoadAsync();
        QCOMPARE(f->Shown(), (QStringList{"GitHub", "Google", ""}));
        QCOMPARE(f->Card("GitHub")->UsageCount(), 3);
        QCOMPARE(f->Card("Google")->UsageCount(), 0);
        QCOMPARE(f->Card("")->UsageCount(), 0);
    }

    // A locked store shows nothing new: the load fails and the cards stay.
    void lockedStoreFailsTheLoad() {
        f->AddProvider("GitHub");
        f->Vm->LoadAsync();
        f->AddProvider("Google");
        f->Security.LockAsync();
        // The failure reaches the caller as an exception rather than an empty page. Google is
        // stored by now but must not appear.
        QVERIFY_THROWS_EXCEPTION(InvalidOperationError, f->Vm->LoadAsync());
        QCOMPARE(f->Shown(), QStringList{"GitHub"});
    }

    // A load keeps the cards of providers that stay and announces only what changed.
    void reloadKeepsCards() {
        const ServiceProviderPtr github = f->AddProvider("GitHub");
        f->Vm->LoadAsync();
        ServiceProviderItemViewModel* card = f->Card("GitHub");
        // The spy watches the card from before the reload. The new account moves the count from 0
        // to 1, and the name, description and icon, which are unchanged, must not be announced.
        QSignalSpy changes(card, &ViewModelBase::PropertyChanged);
        f->AddAccount("github");
        f->Vm->LoadAsync();
        // Compares addresses: a view that holds the card keeps a valid one after the reload.
        QCOMPARE(f->Card("GitHub"), card);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("UsageCount"));
    }

    void addProvider_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("refused");
        QTest::newRow("trimmed") << "  GitLab " << QStringList{"GitHub", "GitLab"}
                                 << QStringList{"op.add_service_provider|GitLab|"} << false;
        // A blank name is ignored without an error, while a name already taken is refused with
        // one. In both cases nothing is stored or logged.
        QTest::newRow("blank") << " \t" << QStringList{"GitHub"} << QStringList() << false;
        QTest::newRow("taken in other case")
            << "github" << QStringList{"GitHub"} << QStringList() << true;
    }
    void addProvider() {
        QFETCH(QString, name);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, log);
        QFETCH(bool, refused);
        f->AddProvider("GitHub", QString(), true);
        f->Vm->LoadAsync();
        f->Vm->SetNewProviderName(name);
        f->Vm->OnAddProviderClick();
        QCOMPARE(f->Stored(), stored);
        QCOMPARE(f->Shown(), stored);
        QCOMPARE(f->LogLines(), log);
        // The error text appears for the refused name alone, and a blank one leaves it empty.
        QCOMPARE(!f->Vm->NewProviderError().isEmpty(), refused);
        // Only a stored provider empties the name box.
        QCOMPARE(f->Vm->NewProviderName().isEmpty(), !log.isEmpty());
        if (log.isEmpty())
            return;
        const ServiceProviderPtr added = f->StoredProvider("GitLab");
        // GitHub holds place 0, so the new provider goes to the end with place 1.
        QCOMPARE(added->SortOrder(), 1);
        QVERIFY(!added->IsBuiltIn());
        // Null and not just empty: a provider added by name alone has no description and no icon.
        // QCOMPARE would treat null and empty strings as equal, hence isNull.
        QVERIFY(added->Description().isNull());
        QVERIFY(added->IconPath().isNull());
        QCOMPARE(f->Vm->SelectedIcon(), nullptr);
    }

    // The uploaded icon goes in as the whole (safe) SVG text without colour; the upload entry
    // itself gives no icon.
    void addedProviderTakesTheChosenIcon() {
        f->Vm->LoadAsync();
        Upload(SecondSvg);
        f->Vm->SetNewProviderName("Uploaded");
        f->Vm->OnAddProviderClick();
        const ServiceProviderPtr uploaded = f->StoredProvider("Uploaded");
        // The icon path field holds the whole sanitised document here. For other providers it
        // holds bare path data, and the dialog tells the two apart.
        QCOMPARE(uploaded->IconPath(), SecondSafe);
        QVERIFY(uploaded->IconColor().isNull());
        QVERIFY(f->Card("Uploaded")->HasIcon());
        // The uploaded entry stays for later adds.
        QCOMPARE(f->Vm->AvailableIcons().size(), 3);

        // Sets the selection directly, without the picker that choosing the entry in the page
        // would open, to reach the state where the upload entry itself is selected while adding.
        f->Vm->SetSelectedIcon(UploadEntry());
        f->Vm->SetNewProviderName("Plain");
        f->Vm->OnAddProviderClick();
        QVERIFY(f->StoredProvider("Plain")->IconPath().isNull());
    }

    void updateProvider_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedDescription");
        QTest::newRow("renamed, trimmed") << " Hub "
                                          << " about "
                                          << "Hub"
                                          << "about";
        // The check for a taken name leaves out the provider being edited, so changing the case of
        // its own name is allowed.
        QTest::newRow("own name in other case") << "GITHUB" << QString() << "GITHUB" << QString();
        QTest::newRow("another's name") << "google"
                                        << "x"
                                        << "GitHub"
                                        << "old";
        QTest::newRow("blank") << "  "
                               << "x"
                               << "GitHub"
                               << "old";
        QTest::newRow("missing") << QString() << "x"
                                 << "GitHub"
                                 << "old";
    }
    void updateProvider() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, storedName);
        QFETCH(QString, storedDescription);
        // Starts with a description, path data and a colour, so a refused edit can be seen to have
        // left the old values alone.
        const ServiceProviderPtr github = f->AddProvider("GitHub", "old", true, "M0 0", "#181717");
        f->AddProvider("Google");
        f->Vm->LoadAsync();
        f->Vm->UpdateProviderAsync(f->Card("GitHub"), name, description, "<svg/>", QString());
        const ServiceProviderPtr stored = f->Providers.GetAllAsync().front();
        QCOMPARE(stored->Name(), storedName);
        QCOMPARE(stored->Description(), storedDescription);
        // The null state is compared on its own, because the line above would accept an empty
        // description where a null one is expected.
        QCOMPARE(stored->Description().isNull(), storedDescription.isNull());
        // Works because the accepted rows all change the name, to "Hub" or "GITHUB", and the
        // refused ones leave "GitHub". A new data row that keeps the name and changes something
        // else would be misjudged here.
        const bool saved = storedName != u"GitHub";
        QCOMPARE(stored->IconPath(), saved ? QStringLiteral("<svg/>") : QStringLiteral("M0 0"));
        QCOMPARE(f->LogLines(), saved
                                    ? QStringList{"op.update_service_provider|" + storedName + '|'}
                                    : QStringList());
        // Built-in providers are edited like the others; their flag and place stay.
        QVERIFY(stored->IsBuiltIn());
        QCOMPARE(stored->SortOrder(), 0);
        QCOMPARE(f->Vm->AllProviders().front()->Name(), storedName);
    }

    // Deleting drops the card without a reload: the other counts stay as they were.
    void deleteKeepsTheOtherCounts() {
        f->AddProvider("GitHub", QString(), true);
        f->AddProvider("Google");
        f->Vm->LoadAsync();
        // Added after the load on purpose: a reload would raise Google's count to 1, so the 0
        // checked below shows that the card was dropped without one.
        f->AddAccount("Google");
        f->Vm->DeleteProviderAsync(f->Card("GitHub"));
        QCOMPARE(f->Stored(), QStringList{"Google"});
        QCOMPARE(f->Shown(), QStringList{"Google"});
        QCOMPARE(f->Card("Google")->UsageCount(), 0);
        QCOMPARE(f->LogLines(), QStringList{"op.delete_service_provider|GitHub|"});
    }

    // A provider deleted after the page showed it: editing or deleting its card writes and logs
    // nothing, tells the user it is gone, and the card goes.
    void changingAProviderDeletedMeanwhile_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("edit") << true;
        QTest::newRow("delete") << false;
    }
    void changingAProviderDeletedMeanwhile() {
        QFETCH(bool, edit);
        // The message is checked in English, so this test needs the application object and a
        // language; without them the key would be shown.
        UiApplication app;
        AppAppearance::ApplyLanguage("en-US");
        const ServiceProviderPtr gone = f->AddProvider("GitHub");
        f->AddProvider("Google");
        f->Vm->LoadAsync();
        // Deletes through the repository, past the page and the service that logs, so the card
        // stays on the page and the log stays empty.
        f->Providers.DeleteAsync(gone->Id());
        QSignalSpy messages(&f->Messages, &IMessageService::MessageRequested);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("failed: No service provider .* is stored$"));

        if (edit) {
            f->Vm->OnServiceProviderEditClick(f->Card("GitHub"));
            // Hands over the result that the dialog's Save would give, which starts the update of
            // a provider that is gone.
            f->Dialogs.Close(
                ServiceProviderSettingsResult{"Hub", QString(), QString(), QString()}.ToVariant());
        } else {
            f->Vm->OnServiceProviderDeleteClick(f->Card("GitHub"));
            // Stands for pressing Confirm in the question that the click has just opened.
            f->Dialogs.Questions.back().Answered(true);
        }

        QCOMPARE(messages.size(), 1);
        const auto shown = messages.first().first().value<MessageEventArgs>();
        QCOMPARE(shown.Type, MessageType::Error);
        QCOMPARE(shown.Message, QStringLiteral("This provider no longer exists"));
        QCOMPARE(f->LogLines(), QStringList());
        QCOMPARE(f->Stored(), QStringList{"Google"});
        // The card went without a call to LoadAsync from the test.
        QCOMPARE(f->Shown(), QStringList{"Google"});
    }

    void sorts_data() {
        QTest::addColumn<bool>("byUsage");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("by name, ignoring case")
            << false << QStringList{"apple", "Banana", "blueberry", "cherry", "Zed"};
        // cherry has two accounts and Zed one; the other three have none and fall back to the
        // order by name.
        QTest::newRow("by usage, then by name")
            << true << QStringList{"cherry", "Zed", "apple", "Banana", "blueberry"};
    }
    void sorts() {
        QFETCH(bool, byUsage);
        QFETCH(QStringList, order);
        for (const char* name : {"Zed", "cherry", "Banana", "apple", "blueberry"})
            f->AddProvider(name);
        for (const char* issuer : {"Zed", "cherry", "cherry"})
            f->AddAccount(issuer);
        f->Vm->LoadAsync();
        // Every name but Banana contains an "e", so the sort has to arrange a hidden card as well,
        // and the shown list is the same order without it.
        f->Vm->SetSearchText("e");
        (byUsage ? f->Vm->SortByUsageCommand() : f->Vm->SortByNameCommand())->Execute();
        QCOMPARE(ProviderPageFixture::NamesOf(f->Vm->AllProviders()), order);
        order.removeAll("Banana");
        QCOMPARE(f->Shown(), order);
        // Nothing is stored: a load shows the stored order again.
        f->Vm->LoadAsync();
        // The stored order is the order of adding, which neither command has written over.
        QCOMPARE(ProviderPageFixture::NamesOf(f->Vm->AllProviders()),
                 (QStringList{"Zed", "cherry", "Banana", "apple", "blueberry"}));
    }

    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // The search text is trimmed before use, so blanks alone filter nothing out and " GIT "
        // finds GitHub.
        QTest::newRow("blank") << "  " << QStringList{"GitHub", "Google", "Steam"};
        QTest::newRow("in the name, any case") << " GIT " << QStringList{"GitHub"};
        QTest::newRow("in the description") << "search" << QStringList{"Google"};
        QTest::newRow("nowhere") << "xyz" << QStringList();
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        f->AddProvider("GitHub");
        f->AddProvider("Google", "SEARCH engine");
        f->AddProvider("Steam");
        f->Vm->LoadAsync();
        f->Vm->SetSearchText(search);
        QCOMPARE(f->Shown(), shown);
        // The filter limits what is shown; the full list still has the three providers.
        QCOMPARE(f->Vm->GetAllProvidersAsync().size(), std::size_t{3});
    }

    // Two uploads leave one uploaded entry, the second, at the top, selected; the picker is
    // asked for one SVG file.
    void uploadingTwiceKeepsOneEntryAtTheTop() {
        // The two files differ in content, so the entry left at the end can be recognised as the
        // second one.
        Upload(FirstSvg, "first.svg");
        Upload(SecondSvg, "second.svg");
        // No language is applied in this test, so the entries carry their keys instead of
        // translated names.
        const QString uploaded = QStringLiteral("Lang.ServiceProvider.UploadedIcon");
        QCOMPARE(f->IconNames(), (QStringList{uploaded, "Lang.ServiceProvider.NoIcon",
                                              "Lang.ServiceProvider.UploadSvg"}));
        QCOMPARE(f->Vm->AvailableIcons().front()->SvgContent(), SecondSafe);
        QCOMPARE(f->Vm->SelectedIcon(), f->Vm->AvailableIcons().front());
        QCOMPARE(f->Vm->SelectedIconIndex(), 0);
        const FakeDialogHost::Pick& pick = f->Dialogs.Picks.back();
        QCOMPARE(pick.Title, QStringLiteral("Lang.ServiceProvider.SelectSvg"));
        QVERIFY(!pick.Multiple);
        QCOMPARE(pick.Filters.size(), 1);
        QCOMPARE(pick.Filters.front().Patterns, QStringList{"*.svg"});
    }

    // A cancelled picker or a refused file goes back to the entry selected before, never
    // silently to no icon; a refused file is warned of with the text of its own reason.
    void failedUploadRestoresTheChoiceBefore_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning"); // empty for none
        // Empty content means that no file is queued, which the fake picker answers as a cancelled
        // choice, and no warning is expected.
        QTest::newRow("cancelled") << QByteArray() << "";
        QTest::newRow("no svg") << QByteArray("<html/>") << "Lang.ServiceProvider.SvgError.NotSvg";
        QTest::newRow("entity") << QByteArray("<!DOCTYPE svg [<!ENTITY a \"b\">]><svg/>")
                                << "Lang.ServiceProvider.SvgError.Unsafe";
        // Shares its text with the entity case: a document that cannot be parsed is refused in the
        // same way as one with a document type of its own.
        QTest::newRow("not well-formed")
            << QByteArray("<svg><g></svg>") << "Lang.ServiceProvider.SvgError.Unsafe";
        // Six bytes of valid SVG followed by 1048576 spaces, 1048582 bytes in all. The content
        // would pass otherwise, so its size is the sole reason to refuse it.
        QTest::newRow("too large") << QByteArray("<svg/>").append(1024 * 1024, ' ')
                                   << "Lang.ServiceProvider.SvgError.TooLarge";
    }
    void failedUploadRestoresTheChoiceBefore() {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        Upload(FirstSvg);
        // The entry uploaded just before, and not the no-icon entry, so falling back to no icon
        // would be noticed.
        IconOption* before = f->Vm->SelectedIcon();
        QSignalSpy warnings(&f->Messages, &IMessageService::MessageRequested);
        if (!content.isEmpty())
            f->Dialogs.PickedFiles.append({f->File("bad.svg", content)});
        // After the first upload the list is uploaded, no icon, upload, so 2 is the upload entry.
        f->Vm->OnServiceProviderIconSelectionChanged(2);
        QCOMPARE(f->Vm->SelectedIcon(), before);
        QCOMPARE(f->Vm->AvailableIcons().size(), 3);
        QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty()) {
            const auto shown = warnings.first().first().value<MessageEventArgs>();
            QCOMPARE(shown.Type, MessageType::Warning);
            QCOMPARE(shown.Message, warning);
        }
    }

    // A provider without an icon opens on the no-icon entry even after an upload on the page;
    // one with an icon on its current icon, drawn from the wrapped path data in its colour.
    void dialogPreselection_data() {
        QTest::addColumn<QString>("iconPath");
        QTest::addColumn<QString>("iconColor");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("svg");
        QTest::newRow("no icon") << QString() << QString() << "Lang.ServiceProvider.NoIcon"
                                 << QString();
        // Bare path data is turned into a document in the provider's colour, since the entry has
        // to hold a complete SVG.
        QTest::newRow("path data") << "M0 0H24V24H0Z"
                                   << "#FF0000"
                                   << "Lang.ServiceProvider.CurrentIcon"
                                   << SvgImageHelper::WrapPathDataAsSvg("M0 0H24V24H0Z", "#FF0000");
        // Recognised as a document in spite of the leading space and passed on unchanged, without
        // wrapping or trimming.
        QTest::newRow("whole document")
            << " <svg/>" << QString() << "Lang.ServiceProvider.CurrentIcon"
            << " <svg/>";
        // The quote in the data would end the attribute it is wrapped in, so it is not wrapped and
        // the entry keeps the text as stored.
        QTest::newRow("path data that cannot be wrapped") << "M0 0\"/>"
                                                          << "#FF0000"
                                                          << "Lang.ServiceProvider.CurrentIcon"
                                                          << "M0 0\"/>";
    }
    void dialogPreselection() {
        QFETCH(QString, iconPath);
        QFETCH(QString, iconColor);
        QFETCH(QString, selected);
        QFETCH(QString, svg);
        // Leaves the page with its own uploaded entry selected, which the dialog must not take
        // over as the provider's icon.
        Upload(FirstSvg);
        f->AddProvider("GitHub", QString(), false, iconPath, iconColor);
        f->Vm->LoadAsync();
        f->Vm->OnServiceProviderEditClick(f->Card("GitHub"));
        auto* form = f->Dialogs.Model<ServiceProviderSettingsDialogViewModel>();
        QVERIFY(form);
        QCOMPARE(f->Dialogs.Dialogs.back().View,
                 QStringLiteral("providers/ServiceProviderSettingsDialog"));
        QCOMPARE(form->SelectedIcon()->DisplayName(), selected);
        QCOMPARE(form->SelectedIcon()->SvgContent(), svg);
        // The page's entries follow, copied: the dialog's list is its own.
        QStringList names = f->IconNames();
        // The current icon exists in the dialog alone and comes before the copied entries. A
        // provider without an icon has no such entry.
        if (!iconPath.isEmpty())
            names.prepend("Lang.ServiceProvider.CurrentIcon");
        QCOMPARE(NamesOf(form->Icons()), names);
        // The last entry in both lists is the upload entry. Different addresses show that the
        // dialog has its own copy.
        QVERIFY(form->Icons().back() != f->Vm->AvailableIcons().back());
    }

    // Save gives the trimmed name, a null description for a blank one and the chosen icon;
    // a blank or taken name keeps the dialog open.
    void dialogSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QVariant>("result");
        const auto result = [](const char* name, const QString& description, const QString& path,
                               const QString& color) {
            return ServiceProviderSettingsResult{name, description, path, color}.ToVariant();
        };
        // Nothing is uploaded on the page here, so the dialog's list is current icon at 0, no icon
        // at 1 and upload at 2. Index 0 returns the path and colour that the dialog was opened
        // with.
        QTest::newRow("current icon")
            << " Hub "
            << " about " << 0 << result("Hub", "about", "<svg/>", "#123456");
        QTest::newRow("no icon, blank description")
            << "Hub"
            << "  " << 1 << result("Hub", QString(), QString(), QString());
        // An invalid QVariant is how Save refuses: there is no result to close the dialog with.
        QTest::newRow("blank name") << " "
                                    << "" << 0 << QVariant();
        QTest::newRow("taken name") << "GOOGLE"
                                    << "" << 0 << QVariant();
    }
    void dialogSave() {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(int, icon);
        QFETCH(QVariant, result);
        // Built directly, without the page. {"Google"} is the list of names that count as taken,
        // and the provider's own name is not in it.
        ServiceProviderSettingsDialogViewModel form("GitHub", QString(), "<svg/>", "#123456",
                                                    f->Vm->AvailableIcons(), {"Google"}, f->Dialogs,
                                                    f->Messages);
        QCOMPARE(form.Description(), QStringLiteral(""));
        form.SetProviderName(name);
        form.SetDescription(description);
        form.OnIconSelectionChanged(icon);
        const QVariant saved = form.Save();
        QCOMPARE(saved, result);
        // CanSave looks for a blank name and nothing else. A taken name leaves saving possible,
        // and Save then refuses it with an error text, while a blank name gets no such text.
        QCOMPARE(form.CanSave(), !name.trimmed().isEmpty());
        QCOMPARE(form.ErrorText().isEmpty(), name != u"GOOGLE");
    }

    // In the dialog too: two uploads leave one uploaded entry, the latest, at the front and
    // selected; a cancelled picker brings back the current icon.
    void dialogUploads() {
        // This entry is copied into the dialog, so the upload made there has one to replace: the
        // list ends with four entries and not five.
        Upload(FirstSvg);
        f->AddProvider("GitHub", QString(), false, "<svg/>");
        f->Vm->LoadAsync();
        f->Vm->OnServiceProviderEditClick(f->Card("GitHub"));
        auto* form = f->Dialogs.Model<ServiceProviderSettingsDialogViewModel>();
        // Searches by the flag each time, because an upload rearranges the list.
        const auto uploadIndex = [&] {
            for (int i = 0; i < form->Icons().size(); ++i)
                if (form->Icons()[i]->IsUploadOption())
                    return i;
            return -1;
        };
        // No file is queued, so the picker counts as cancelled and the selection has to return to
        // the current icon.
        form->OnIconSelectionChanged(uploadIndex());
        QCOMPARE(form->SelectedIcon()->DisplayName(),
                 QStringLiteral("Lang.ServiceProvider.CurrentIcon"));

        f->Dialogs.PickedFiles.append({f->File("second.svg", SecondSvg)});
        form->OnIconSelectionChanged(uploadIndex());
        QCOMPARE(
            NamesOf(form->Icons()),
            (QStringList{"Lang.ServiceProvider.UploadedIcon", "Lang.ServiceProvider.CurrentIcon",
                         "Lang.ServiceProvider.NoIcon", "Lang.ServiceProvider.UploadSvg"}));
        QCOMPARE(form->SelectedIconIndex(), 0);
        QCOMPARE(form->SelectedIcon()->SvgContent(), SecondSafe);
        // The page's own list is untouched.
        QCOMPARE(f->Vm->AvailableIcons().size(), 3);

        // Closing with the saved result is what makes the page store the icon. The name is
        // unchanged, and the update is logged all the same.
        f->Dialogs.Close(form->Save());
        QCOMPARE(f->StoredProvider("GitHub")->IconPath(), SecondSafe);
        QCOMPARE(f->LogLines(), QStringList{"op.update_service_provider|GitHub|"});
    }

    // The no-icon and upload entries are named in the language in effect, also when the page
    // was made before the first-run choice of language, and so are the dialog's copies.
    void fixedEntriesFollowTheLanguage() {
        // The page was built in init(), before this application object and any language existed,
        // so its entries have to pick up the names afterwards.
        UiApplication app;
        AppAppearance::ApplyLanguage("de-DE");
        QCOMPARE(NamesOf(f->Vm->AvailableIcons()),
                 (QStringList{"Kein Symbol", "SVG-Symbol hochladen..."}));
        AppAppearance::ApplyLanguage("en-US");
        QCOMPARE(NamesOf(f->Vm->AvailableIcons()), (QStringList{"No Icon", "Upload SVG Icon..."}));
        f->AddProvider("GitHub");
        f->Vm->LoadAsync();
        f->Vm->OnServiceProviderEditClick(f->Card("GitHub"));
        // Changes the language while the dialog is open: its copied entries must follow too, not
        // just those of the page.
        AppAppearance::ApplyLanguage("de-DE");
        QCOMPARE(NamesOf(f->Dialogs.Model<ServiceProviderSettingsDialogViewModel>()->Icons()),
                 (QStringList{"Kein Symbol", "SVG-Symbol hochladen..."}));
    }

    // The confirmation names the provider in the current language; only Confirm deletes.
    void deleteAsksFirst() {
        UiApplication app;
        AppAppearance::ApplyLanguage("en-US");
        // A built-in provider on purpose: the flag does not protect it from being deleted.
        f->AddProvider("GitHub", QString(), true);
        f->Vm->LoadAsync();
        f->Vm->OnServiceProviderDeleteClick(f->Card("GitHub"));
        QCOMPARE(f->Dialogs.Questions.back().Title, QStringLiteral("Delete Provider"));
        QCOMPARE(f->Dialogs.Questions.back().Message,
                 QStringLiteral("Are you sure you want to delete provider \"GitHub\"?"));
        // Cancel leaves the provider stored, and the next click asks a new question, so back()
        // below is a different one.
        f->Dialogs.Questions.back().Answered(false);
        QCOMPARE(f->Stored(), QStringList{"GitHub"});
        f->Vm->OnServiceProviderDeleteClick(f->Card("GitHub"));
        f->Dialogs.Questions.back().Answered(true);
        QCOMPARE(f->Stored(), QStringList());
    }

    // A theme switch empties the cache and has every card, hidden ones too, and every picker
    // entry ask for its icon again under a new URL.
    void refreshIconColorsReachesHiddenCards() {
        f->AddProvider("GitHub", QString(), false, "M0 0H24V24H0Z");
        f->AddProvider("Google", QString(), false, "M0 0H24V24H0Z", "#4285F4");
        f->Vm->LoadAsync();
        Upload(FirstSvg);
        // Hides the GitHub card, to show that the refresh goes through all cards and not just the
        // shown ones.
        f->Vm->SetSearchText("Google");
        ServiceProviderItemViewModel* hidden = f->Card("GitHub");
        QVERIFY(!f->Vm->Providers().contains(hidden));
        const QString before = hidden->IconImage();
        QVERIFY(!SvgImageHelper::RequestImage(before.mid(17)).isNull());
        QSignalSpy card(hidden, &ServiceProviderItemViewModel::IconImageChanged);
        // The front entry is the uploaded icon, which needs a new drawing like the cards.
        QSignalSpy entry(f->Vm->AvailableIcons().front(), &IconOption::IconImageChanged);
        f->Vm->RefreshIconColors();
        QCOMPARE(card.size(), 1);
        QCOMPARE(entry.size(), 1);
        QCOMPARE(SvgImageHelper::CacheSize(), 0);
        // A view asks for an image again when its address changes. With the old address it could
        // keep the picture in the former colours.
        QVERIFY(hidden->IconImage() != before);
        QVERIFY(f->Card("Google")->IconImage().startsWith("image://svgicons/"));
    }
};

// Uses the full Qt test main rather than the one without a GUI, because the tests draw icons. The
// moc include below is needed as the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(ServiceProviderListViewModelTest)
#include "tst_serviceproviderlistviewmodel.moc"
