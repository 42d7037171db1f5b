/*
 * Keeps the provider cards of the page and carries out its adding, editing, deleting, sorting and
 * filtering. _allProviders holds the cards in the current order, and ApplyFilter derives the shown
 * list _providers from it, so a change to the first has to be followed by a filter run. Clicks
 * enter through the On... handlers, which run the matching ...Async operation inside
 * RunUserAction. Adding and updating write through the provider service and then load again, while
 * deleting just drops the card. Dialogs answer later through callbacks, so these check that the
 * card they were opened for still exists.
 */
#include "viewmodels/providers/ServiceProviderListViewModel.h"

#include "data/AccountRepository.h"
#include "data/RecordNotFoundError.h"
#include "services/IMessageService.h"
#include "services/ISecurityService.h"
#include "services/ServiceErrors.h"
#include "services/ServiceProviderService.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/TextOrder.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/providers/ServiceProviderSettingsDialogViewModel.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// A dictionary text, or `fallback` where the dictionary has none.
QString TextOr(const QString& key, const QString& fallback) {
    const QString text = UiText::Get(key);
    // UiText::Get hands back the key itself when it has no text for it, which is how a missing
    // text is told apart.
    return text == key ? fallback : text;
}

} // namespace

ServiceProviderListViewModel::ServiceProviderListViewModel(ServiceProviderService& providerService,
                                                           AccountRepository& accountRepository,
                                                           ISecurityService& securityService,
                                                           IMessageService& messageService,
                                                           QObject* parent)
    : ViewModelBase(parent), _providerService(providerService),
      _accountRepository(accountRepository), _securityService(securityService),
      _messages(messageService) {
    _sortByNameCommand = new RelayCommand([this] { SortByNameAsync(); }, nullptr, this);
    _sortByUsageCommand = new RelayCommand([this] { SortByUsageAsync(); }, nullptr, this);
    // The no-icon entry stands at index 0 and the upload entry at 1; an uploaded icon goes on top
    // and moves them to 1 and 2.
    _availableIcons.SyncTo(
        {IconOption::Fixed(QStringLiteral("Lang.ServiceProvider.NoIcon"), false, this),
         IconOption::Fixed(QStringLiteral("Lang.ServiceProvider.UploadSvg"), true, this)});
    // An upload moves the entries below the new one.
    connect(&_availableIcons, &QAbstractItemModel::rowsInserted, this,
            [this] { RaisePropertyChanged(QStringLiteral("SelectedIconIndex")); });
    // Replacing an uploaded icon also takes a row out. The selected entry can stay the same while
    // its index changes, so the index is announced from the list's signals as well as from
    // SetSelectedIcon.
    connect(&_availableIcons, &QAbstractItemModel::rowsRemoved, this,
            [this] { RaisePropertyChanged(QStringLiteral("SelectedIconIndex")); });
}

void ServiceProviderListViewModel::SetDialogHost(IDialogHost& host) {
    // Just the address is kept, so the host must outlive its use by this page.
    _dialogs = &host;
}

PageEntry ServiceProviderListViewModel::Page() const {
    // The glyph: two buildings with windows.
    return {QStringLiteral("Lang.Nav.ServiceProvider"), QStringLiteral("服务商模板"),
            QStringLiteral(
                "M3.5 3H12a1 1 0 0 1 1 1V20a1 1 0 0 1 -1 1H3.5a1 1 0 0 1 -1 -1V4a1 1 0 0 1 1 -1zM5 "
                "6H7V8H5zM8.5 6H10.5V8H8.5zM5 10H7V12H5zM8.5 10H10.5V12H8.5zM5 14H7V16H5zM8.5 "
                "14H10.5V16H8.5zM6.5 17.5H9V21H6.5zM15.5 9H20.5a1 1 0 0 1 1 1V20a1 1 0 0 1 -1 "
                "1H15.5a1 1 0 0 1 -1 -1V10a1 1 0 0 1 1 -1zM16.5 12H19.5V14H16.5zM16.5 "
                "16H19.5V18H16.5z"),
            ModuleViewUrl(QStringLiteral("providers/ServiceProviderListPage"))};
}

void ServiceProviderListViewModel::LoadAsync() {
    // Everything that can fail is read before the cards are touched: if a read throws or the store
    // is locked, the page keeps the cards it had.
    const ServiceProviderList providers = _providerService.GetAllAsync();
    // The account store's own rule: nothing of the accounts while it is locked.
    if (!_securityService.IsUnlocked())
        throw InvalidOperationError("Locked");
    // Keyed by the case-folded issuer: accounts issued by "Acme" and "ACME" both count under
    // "acme", giving 2. Accounts without an issuer count for no provider.
    QHash<QString, int> usage;
    for (const AccountPtr& account : _accountRepository.GetAllWithoutSecretsAsync()) {
        if (!account->Issuer().isEmpty())
            ++usage[account->Issuer().toCaseFolded()];
    }
    // The present cards by provider id. Taking a card out when its provider turns up again leaves
    // just the cards of vanished providers: with cards A, B, C and stored providers A, C, D, the
    // cards A and C are reused, D is created and B remains to be deleted.
    QHash<QUuid, ServiceProviderItemViewModel*> previous;
    for (ServiceProviderItemViewModel* item : std::as_const(_allProviders))
        previous.insert(item->Provider()->Id(), item);
    QList<ServiceProviderItemViewModel*> cards;
    cards.reserve(static_cast<qsizetype>(providers.size()));
    for (const ServiceProviderPtr& provider : providers) {
        // A provider no account names gets 0, the default value of a missing key.
        const int count = usage.value(provider->Name().toCaseFolded());
        if (ServiceProviderItemViewModel* item = previous.take(provider->Id())) {
            item->Reset(provider, count);
            cards.append(item);
        } else {
            cards.append(new ServiceProviderItemViewModel(provider, count, this));
        }
    }
    // The lists let go of the vanished cards here, before these are scheduled for deletion below.
    // The new order is the stored one, so an earlier sort by name or usage is lost with each load.
    SetAllProviders(std::move(cards));
    // A view may still hold the cards it is about to drop.
    for (ServiceProviderItemViewModel* gone : std::as_const(previous))
        gone->deleteLater();
}

void ServiceProviderListViewModel::AddProviderAsync() {
    const QString name = _newProviderName.trimmed();
    if (name.isEmpty())
        return;
    // No card is excepted, as the new provider has none yet.
    if (IsNameTaken(name, nullptr)) {
        SetNewProviderError(UiText::Get(QStringLiteral("Lang.ServiceProvider.NameExists")));
        return;
    }
    ServiceProvider provider;
    provider.SetName(name);
    // The no-icon entry passes this test but carries empty texts, so it too results in a provider
    // without an icon.
    if (_selectedIcon != nullptr && !_selectedIcon->IsUploadOption()) {
        provider.SetIconPath(_selectedIcon->SvgContent());
        provider.SetIconColor(_selectedIcon->Color());
    }
    // With three cards loaded, the new provider is stored with sort order 3.
    provider.SetSortOrder(static_cast<int>(_allProviders.size()));
    provider.SetIsBuiltIn(false);
    _providerService.AddAsync(provider);
    // Reached only when the service has stored the provider; if it throws, the typed name and the
    // chosen icon are still there for another try.
    SetNewProviderName(QStringLiteral(""));
    SetSelectedIcon(nullptr);
    LoadAsync();
}

void ServiceProviderListViewModel::UpdateProviderAsync(ServiceProviderItemViewModel* item,
                                                       const QString& newName,
                                                       const QString& newDescription,
                                                       const QString& newIconPath,
                                                       const QString& newIconColor) {
    if (item == nullptr)
        return;
    const QString name = newName.trimmed();
    // The card itself is excepted, so changing just the letter case of its own name, "acme" to
    // "Acme", is allowed.
    if (name.isEmpty() || IsNameTaken(name, item))
        return;
    // A copy is saved: the card shows what is stored until the load after the save.
    const ServiceProvider& current = *item->Provider();
    // The service gets a whole record, so the fields the dialog does not edit (id, sort order,
    // creation time, built-in mark) must be carried over from the current one.
    ServiceProvider edited;
    edited.SetId(current.Id());
    edited.SetName(name);
    edited.SetDescription(newDescription.isNull() ? QString() : newDescription.trimmed());
    edited.SetIconPath(newIconPath);
    edited.SetIconColor(newIconColor);
    edited.SetSortOrder(current.SortOrder());
    edited.SetCreatedAt(current.CreatedAt());
    edited.SetIsBuiltIn(current.IsBuiltIn());
    try {
        _providerService.UpdateAsync(edited);
    } catch (const RecordNotFoundError&) {
        // Deleted meanwhile: the load drops its card.
        LoadAsync();
        // Passed on after the list has been brought up to date, so that the caller still learns
        // that the edit was not saved.
        throw;
    }
    LoadAsync();
}

void ServiceProviderListViewModel::DeleteProviderAsync(ServiceProviderItemViewModel* item) {
    // The pointer is looked up before it is used: a card that a load has dropped is no longer in
    // the list and is ignored.
    if (item == nullptr || !_allProviders.contains(item))
        return;
    try {
        _providerService.DeleteAsync(*item->Provider());
    } catch (const RecordNotFoundError&) {
        // Deleted meanwhile: nothing to log, and no card to keep.
        DropCard(item);
        // The card is gone by now, but the caller still gets the error to report.
        throw;
    }
    // No load follows, so the current sort order survives a deletion. When the service throws
    // anything but RecordNotFoundError, this is not reached and the card stays.
    DropCard(item);
}

void ServiceProviderListViewModel::DropCard(ServiceProviderItemViewModel* item) {
    // The card must leave both lists before deleteLater, or they would be left with a dangling
    // pointer; ApplyFilter takes it out of the shown one.
    _allProviders.removeOne(item);
    ApplyFilter();
    item->deleteLater();
}

void ServiceProviderListViewModel::SortByNameAsync() {
    QList<ServiceProviderItemViewModel*> sorted = _allProviders;
    // The sort is stable, so names the comparison finds equal keep their present order.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const ServiceProviderItemViewModel* a, const ServiceProviderItemViewModel* b) {
            return CompareOrdinalIgnoreCase(a->Name(), b->Name()) < 0;
        });
    // The sorted copy replaces the full list and the filter runs again, so the search stays in
    // effect in the new order.
    SetAllProviders(std::move(sorted));
}

void ServiceProviderListViewModel::SortByUsageAsync() {
    // Built once per sort from the default locale in effect at that moment.
    const QCollator collator{QLocale()};
    QList<ServiceProviderItemViewModel*> sorted = _allProviders;
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [&](const ServiceProviderItemViewModel* a, const ServiceProviderItemViewModel* b) {
            // Higher counts come first and the name decides between equal ones: "Beta" with 2,
            // "Alpha" with 2 and "Gamma" with 5 become Gamma, Alpha, Beta.
            if (a->UsageCount() != b->UsageCount())
                return a->UsageCount() > b->UsageCount();
            return collator.compare(a->Name(), b->Name()) < 0;
        });
    SetAllProviders(std::move(sorted));
}

void ServiceProviderListViewModel::ApplyFilter() {
    // Spaces around the term do not count, and both sides are lowercased: " Mail " finds
    // "Webmail". A term of spaces alone is empty after trimming and shows all cards.
    const QString term = _searchText.trimmed().toLower();
    if (term.isEmpty()) {
        _providers.SyncTo(_allProviders);
        return;
    }
    // Collected in the order of _allProviders, so filtering never reorders the cards.
    QList<ServiceProviderItemViewModel*> shown;
    for (ServiceProviderItemViewModel* item : std::as_const(_allProviders)) {
        const QString description = item->Description();
        if (item->Name().toLower().contains(term) ||
            (!description.isEmpty() && description.toLower().contains(term)))
            shown.append(item);
    }
    _providers.SyncTo(shown);
}

void ServiceProviderListViewModel::OnLanguageChanged() {
    for (ServiceProviderItemViewModel* item : std::as_const(_allProviders))
        item->OnLanguageChanged();
}

void ServiceProviderListViewModel::RefreshIconColors() {
    // The cache has to be emptied first: a view that asks for its picture on the notifications
    // below could otherwise be served one drawn for the old theme.
    SvgImageHelper::ClearCache();
    for (ServiceProviderItemViewModel* item : std::as_const(_allProviders))
        item->NotifyIconColorChanged();
    for (IconOption* option : _availableIcons.Items())
        option->NotifyIconColorChanged();
}

ServiceProviderList ServiceProviderListViewModel::GetAllProvidersAsync() const {
    // Read from the service afresh, so neither the search text nor a sort on the page affects it.
    return _providerService.GetAllAsync();
}

void ServiceProviderListViewModel::OnAddProviderClick() {
    RunUserAction(&_messages, "Adding a service provider", [this] { AddProviderAsync(); });
}

void ServiceProviderListViewModel::OnServiceProviderIconSelectionChanged(int index) {
    // Also covers -1, the index Qt's selectors report when nothing is chosen.
    if (index < 0 || index >= _availableIcons.rowCount())
        return;
    IconOption* chosen = _availableIcons.At(index);
    // Guarded because the picker can stay open while the entry is deleted, as happens to an
    // uploaded icon that gets replaced; the guard then reads null and the selection ends up empty.
    const QPointer<IconOption> previous = _selectedIcon;
    // The upload entry becomes the selection while the picker is open. Going back to the previous
    // entry is then a real change of SelectedIcon, which tells the selector to move back.
    SetSelectedIcon(chosen);
    // Without a host the upload entry simply stays selected, and AddProviderAsync treats it as no
    // icon.
    if (!chosen->IsUploadOption() || _dialogs == nullptr)
        return;
    PickSvgIcon(*_dialogs, _messages, [this, previous](std::optional<QString> svg) {
        if (svg)
            SetSelectedIcon(PutUploadedIcon(_availableIcons, *svg, this));
        else
            SetSelectedIcon(previous);
    });
}

void ServiceProviderListViewModel::OnServiceProviderEditClick(ServiceProviderItemViewModel* item) {
    if (item == nullptr || _dialogs == nullptr || !_allProviders.contains(item))
        return;
    // The names of all cards but this one, hidden ones included, so the dialog can check a new
    // name without taking the provider's own for a duplicate.
    QStringList otherNames;
    for (const ServiceProviderItemViewModel* other : std::as_const(_allProviders)) {
        if (other != item)
            otherNames.append(other->Name());
    }
    const ServiceProvider& provider = *item->Provider();
    auto* form = new ServiceProviderSettingsDialogViewModel(
        provider.Name(), provider.Description(), provider.IconPath(), provider.IconColor(),
        _availableIcons.Items(), std::move(otherNames), *_dialogs, _messages);
    // The card is held by a guarded pointer, since a load may delete it while the dialog is open.
    _dialogs->ShowDialog(QStringLiteral("providers/ServiceProviderSettingsDialog"), form,
                         [this, card = QPointer(item)](const QVariant& result) {
                             const auto settings =
                                 ServiceProviderSettingsResult::FromVariant(result);
                             // Settings are absent when the result holds none. A card waiting for
                             // its deferred deletion is not null yet, so the list is checked as
                             // well.
                             if (!settings || card == nullptr || !_allProviders.contains(card))
                                 return;
                             RunUserAction(&_messages, "Saving a service provider", [&] {
                                 UpdateProviderAsync(card, settings->Name, settings->Description,
                                                     settings->IconPath, settings->IconColor);
                             });
                         });
}

void ServiceProviderListViewModel::OnServiceProviderDeleteClick(
    ServiceProviderItemViewModel* item) {
    if (item == nullptr || _dialogs == nullptr || !_allProviders.contains(item))
        return;
    // The name is read now, as the question must show the card the user clicked.
    const QString name = item->Name();
    const QString format = UiText::Get(QStringLiteral("Lang.ServiceProvider.DeleteConfirmMessage"));
    // The format equals its key when there is no text for it. The built-in English sentence then
    // takes its place, which for "Acme" reads: Are you sure you want to delete provider "Acme"?
    const QString message = format == u"Lang.ServiceProvider.DeleteConfirmMessage"
                                ? QStringLiteral("Are you sure you want to delete provider \"") +
                                      name + QStringLiteral("\"?")
                                : UiText::Format(format, {name});
    _dialogs->ShowConfirm(TextOr(QStringLiteral("Lang.ServiceProvider.DeleteConfirmTitle"),
                                 QStringLiteral("Delete Provider")),
                          message, [this, card = QPointer(item)](bool confirmed) {
                              // Whether the card is still in the list is left to
                              // DeleteProviderAsync, which checks it before using the card.
                              if (!confirmed || card == nullptr)
                                  return;
                              RunUserAction(&_messages, "Deleting a service provider",
                                            [&] { DeleteProviderAsync(card); });
                          });
}

void ServiceProviderListViewModel::SetSearchText(const QString& value) {
    // The list is filtered again only when SetField reports a change.
    if (SetField(_searchText, value, QStringLiteral("SearchText")))
        ApplyFilter();
}

void ServiceProviderListViewModel::SetNewProviderName(const QString& value) {
    // A refusal belongs to the name it was given for, so it goes as soon as the name differs;
    // setting the same name again leaves it standing.
    if (SetField(_newProviderName, value, QStringLiteral("NewProviderName")))
        SetNewProviderError(QStringLiteral(""));
}

void ServiceProviderListViewModel::SetSelectedIcon(IconOption* value) {
    // SelectedIconIndex is computed from the selection and has no field of its own, so its change
    // must be announced by hand. Null is a valid value and means no entry is selected.
    if (SetField(_selectedIcon, QPointer(value), QStringLiteral("SelectedIcon")))
        RaisePropertyChanged(QStringLiteral("SelectedIconIndex"));
}

bool ServiceProviderListViewModel::IsNameTaken(const QString& name,
                                               const ServiceProviderItemViewModel* except) const {
    // Looks through the full list, so a name is also taken when the search hides its card. The
    // case rule is the one for comparing, not the trimming: callers pass a name already trimmed.
    return std::any_of(_allProviders.cbegin(), _allProviders.cend(),
                       [&](const ServiceProviderItemViewModel* item) {
                           return item != except &&
                                  item->Name().compare(name, Qt::CaseInsensitive) == 0;
                       });
}

void ServiceProviderListViewModel::SetNewProviderError(const QString& value) {
    SetField(_newProviderError, value, QStringLiteral("NewProviderError"));
}

void ServiceProviderListViewModel::SetAllProviders(QList<ServiceProviderItemViewModel*> providers) {
    // Replaces the full list without deleting cards that are missing from the new one; a caller
    // that leaves some out, as LoadAsync does, has to dispose of them.
    _allProviders = std::move(providers);
    ApplyFilter();
}
