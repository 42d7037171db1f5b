#pragma once

#include "models/ServiceProvider.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ObjectListModel.h"
#include "viewmodels/RelayCommand.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/providers/IconOption.h"
#include "viewmodels/providers/ServiceProviderItemViewModel.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>

class AccountRepository;
class IDialogHost;
class IMessageService;
class ISecurityService;
class ServiceProviderService;

// The service-provider page: every provider (built-in or the user's) as a card with the number
// of accounts whose issuer is its name (ignoring letter case), filtered by a search text and
// sorted by name or by use; adding a provider with an optional uploaded SVG icon, editing and
// deleting providers, each change logged. Provider names are unique, ignoring letter case.
//
// UI thread only. The operations named ...Async throw what the store throws ("Locked"); the
// On... handlers and the commands never throw: they show a failure as an error toast. Usage
// counts read the accounts without their secrets, so loading derives no key.
class ServiceProviderListViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    // The cards shown: every provider whose name or description holds the search text, in the
    // current order.
    Q_PROPERTY(QAbstractItemModel* Providers READ ProvidersModel CONSTANT)
    Q_PROPERTY(QString SearchText READ SearchText WRITE SetSearchText NOTIFY SearchTextChanged)
    Q_PROPERTY(QString NewProviderName READ NewProviderName WRITE SetNewProviderName NOTIFY
                   NewProviderNameChanged)
    // Why the last add was refused; cleared when the name changes.
    Q_PROPERTY(QString NewProviderError READ NewProviderError NOTIFY NewProviderErrorChanged)
    // The add bar's icon picker: no icon, upload, and the icon uploaded last, at the top.
    Q_PROPERTY(QAbstractItemModel* AvailableIcons READ AvailableIconsModel CONSTANT)
    Q_PROPERTY(IconOption* SelectedIcon READ SelectedIcon NOTIFY SelectedIconChanged)
    Q_PROPERTY(int SelectedIconIndex READ SelectedIconIndex NOTIFY SelectedIconIndexChanged)
    Q_PROPERTY(RelayCommand* SortByNameCommand READ SortByNameCommand CONSTANT)
    Q_PROPERTY(RelayCommand* SortByUsageCommand READ SortByUsageCommand CONSTANT)

public:
    // Accounts are read from `accountRepository` without their secrets; `securityService`
    // tells whether the store is locked. Failures of the page's actions go to `messageService`.
    ServiceProviderListViewModel(ServiceProviderService& providerService,
                                 AccountRepository& accountRepository,
                                 ISecurityService& securityService, IMessageService& messageService,
                                 QObject* parent = nullptr);

    // Where the page opens its dialog, confirmation and file picker; without one, the handlers
    // that need one do nothing.
    void SetDialogHost(IDialogHost& host) override;

    PageEntry Page() const override;
    // LoadAsync.
    QFuture<void> Load() override {
        LoadAsync();
        return QtFuture::makeReadyFuture();
    }
    // RefreshIconColors.
    void OnThemeChanged() override { RefreshIconColors(); }

    // Reads the providers in stored order and the accounts, and shows a card per provider with
    // its usage; cards of providers that stay keep their place in memory and their icon.
    void LoadAsync();
    // Adds a provider named by the trimmed NewProviderName with the selected icon (none for the
    // upload entry) at the end, clears the name and the icon choice and loads again. Nothing for
    // a blank name; a refusal in NewProviderError for a name already taken.
    void AddProviderAsync();
    // Saves the provider with the trimmed name, the trimmed description (null stays null) and
    // the icon as given, then loads again; nothing for a blank name or one another provider has.
    // A provider deleted meanwhile: loads again, logs nothing, and RecordNotFoundError follows.
    void UpdateProviderAsync(ServiceProviderItemViewModel* item, const QString& newName,
                             const QString& newDescription, const QString& newIconPath,
                             const QString& newIconColor);
    // Deletes the provider and its card; the other cards keep their counts. A provider deleted
    // meanwhile: its card goes, nothing is logged, and RecordNotFoundError follows.
    void DeleteProviderAsync(ServiceProviderItemViewModel* item);
    // By name, ordinal ignoring case; by usage, descending, then by name in the locale's
    // collation. Neither is stored.
    void SortByNameAsync();
    void SortByUsageAsync();
    // Shows the cards that match the search text, in the current order.
    void ApplyFilter();
    void OnLanguageChanged() override;
    // Empties the icon cache and has every card and picker entry, shown or not, draw its icon
    // again.
    void RefreshIconColors();
    // Every stored provider in stored order, whatever the page shows.
    ServiceProviderList GetAllProvidersAsync() const;

    // The page's actions.
    Q_INVOKABLE void OnAddProviderClick();
    // The user chose the entry at `index` of the icon picker: the upload entry asks for an SVG
    // file, which becomes the selected uploaded icon; cancelled or refused, the entry selected
    // before comes back.
    Q_INVOKABLE void OnServiceProviderIconSelectionChanged(int index);
    // The provider dialog, then the update.
    Q_INVOKABLE void OnServiceProviderEditClick(ServiceProviderItemViewModel* item);
    // Asks, then deletes.
    Q_INVOKABLE void OnServiceProviderDeleteClick(ServiceProviderItemViewModel* item);

    // Every card in the current order, shown or not.
    const QList<ServiceProviderItemViewModel*>& AllProviders() const { return _allProviders; }
    const QList<ServiceProviderItemViewModel*>& Providers() const { return _providers.Items(); }
    QAbstractItemModel* ProvidersModel() { return &_providers; }
    const QString& SearchText() const { return _searchText; }
    void SetSearchText(const QString& value);
    const QString& NewProviderName() const { return _newProviderName; }
    void SetNewProviderName(const QString& value);
    const QString& NewProviderError() const { return _newProviderError; }
    const QList<IconOption*>& AvailableIcons() const { return _availableIcons.Items(); }
    QAbstractItemModel* AvailableIconsModel() { return &_availableIcons; }
    IconOption* SelectedIcon() const { return _selectedIcon; }
    void SetSelectedIcon(IconOption* value);
    int SelectedIconIndex() const { return _availableIcons.IndexOf(_selectedIcon); }
    RelayCommand* SortByNameCommand() const { return _sortByNameCommand; }
    RelayCommand* SortByUsageCommand() const { return _sortByUsageCommand; }

signals:
    void SearchTextChanged();
    void NewProviderNameChanged();
    void NewProviderErrorChanged();
    void SelectedIconChanged();
    void SelectedIconIndexChanged();

private:
    bool IsNameTaken(const QString& name, const ServiceProviderItemViewModel* except) const;
    void SetNewProviderError(const QString& value);
    void SetAllProviders(QList<ServiceProviderItemViewModel*> providers);
    // Takes the card out of the lists; it goes once the views have let go of it.
    void DropCard(ServiceProviderItemViewModel* item);

    ServiceProviderService& _providerService;
    AccountRepository& _accountRepository;
    ISecurityService& _securityService;
    IMessageService& _messages;
    IDialogHost* _dialogs = nullptr;
    ObjectListModel<ServiceProviderItemViewModel> _providers;
    QList<ServiceProviderItemViewModel*> _allProviders;
    QString _searchText = QStringLiteral("");
    QString _newProviderName = QStringLiteral("");
    QString _newProviderError = QStringLiteral("");
    IconOptionList _availableIcons;
    QPointer<IconOption> _selectedIcon;
    RelayCommand* _sortByNameCommand;
    RelayCommand* _sortByUsageCommand;
};
