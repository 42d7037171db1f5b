#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "models/ServiceProvider.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/accounts/QrImportItemViewModel.h"

#include <QFuture>
#include <QSet>
#include <QStringList>
#include <QVariant>

class IDialogHost;

// The add-account dialog's form: a manual tab (0), a link tab (1) that parses an otpauth:// or
// otpauth-migration:// link as it is typed into the manual tab's fields, and a tab of QR
// pictures (2) whose rows say which decoded accounts are stored already. It stores nothing: Save
// gives the new accounts to the caller.
//
// UI thread only. Pictures are read and decoded on the worker pool while IsBusy is true; the rows
// come back in the pictures' order. Nothing throws out of it: input it refuses keeps the dialog
// open with InputError, UrlParseStatus or QrStatusText saying why.
class UnifiedAddAccountViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(int SelectedTabIndex READ SelectedTabIndex WRITE SetSelectedTabIndex NOTIFY
                   SelectedTabIndexChanged)
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY NameChanged)
    Q_PROPERTY(QString Issuer READ Issuer WRITE SetIssuer NOTIFY IssuerChanged)
    Q_PROPERTY(QString Secret READ Secret WRITE SetSecret NOTIFY SecretChanged)
    // 0 time-based, 1 counter-based: the row of OtpTypes.
    Q_PROPERTY(int Type READ TypeIndex WRITE SetTypeIndex NOTIFY TypeChanged)
    Q_PROPERTY(QString Digits READ Digits WRITE SetDigits NOTIFY DigitsChanged)
    Q_PROPERTY(QString Period READ Period WRITE SetPeriod NOTIFY PeriodChanged)
    Q_PROPERTY(QStringList CategoryNames READ CategoryNames CONSTANT)
    // The row of Categories, -1 for none.
    Q_PROPERTY(int SelectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex
                   NOTIFY SelectedCategoryChanged)
    Q_PROPERTY(
        QStringList ServiceProviderNames READ ServiceProviderNames NOTIFY ServiceProvidersChanged)
    // The row of ServiceProviders, -1 for none.
    Q_PROPERTY(int SelectedServiceProviderIndex READ SelectedServiceProviderIndex WRITE
                   SetSelectedServiceProviderIndex NOTIFY SelectedServiceProviderChanged)
    Q_PROPERTY(bool IsCustomProvider READ IsCustomProvider WRITE SetIsCustomProvider NOTIFY
                   IsCustomProviderChanged)
    Q_PROPERTY(bool ShowIssuerInput READ ShowIssuerInput NOTIFY ShowIssuerInputChanged)
    Q_PROPERTY(QStringList OtpTypes READ OtpTypes CONSTANT)
    Q_PROPERTY(QString OtpAuthUrl READ OtpAuthUrl WRITE SetOtpAuthUrl NOTIFY OtpAuthUrlChanged)
    Q_PROPERTY(QString UrlParseStatus READ UrlParseStatus NOTIFY UrlParseStatusChanged)
    Q_PROPERTY(bool IsUrlValid READ IsUrlValid NOTIFY IsUrlValidChanged)
    // Green or red by IsUrlValid; the dialog colours the status from Theme by IsUrlValid.
    Q_PROPERTY(
        QString UrlParseStatusColor READ UrlParseStatusColor NOTIFY UrlParseStatusColorChanged)
    // Why the manual or link tab did not save; empty once a field changes.
    Q_PROPERTY(QString InputError READ InputError NOTIFY InputErrorChanged)
    Q_PROPERTY(QrImportItemListModel* QrItems READ QrItems CONSTANT)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(QString QrStatusText READ QrStatusText NOTIFY QrStatusTextChanged)
    Q_PROPERTY(QString QrSummaryText READ QrSummaryText NOTIFY QrSummaryTextChanged)

public:
    static constexpr int ManualTab = 0;
    static constexpr int LinkTab = 1;
    static constexpr int QrTab = 2;

    // The last entry of every provider list: choosing it shows the free issuer box. Known by
    // identity; its name is the current language's text whenever a list is made.
    static const ServiceProviderPtr& CustomProviderSentinel();

    // `dialogs` opens the picture picker; without it the picture button does nothing.
    UnifiedAddAccountViewModel(CategoryList categories, const ServiceProviderList& serviceProviders,
                               const AccountList& existingAccounts, IDialogHost* dialogs = nullptr,
                               QObject* parent = nullptr);

    int SelectedTabIndex() const { return _selectedTabIndex; }
    void SetSelectedTabIndex(int value);
    const QString& Name() const { return _name; }
    void SetName(const QString& value);
    const QString& Issuer() const { return _issuer; }
    void SetIssuer(const QString& value);
    const QString& Secret() const { return _secret; }
    void SetSecret(const QString& value);
    OtpType Type() const { return _type; }
    void SetType(OtpType value);
    int TypeIndex() const { return static_cast<int>(_type); }
    void SetTypeIndex(int value);
    const QString& Digits() const { return _digits; }
    void SetDigits(const QString& value);
    const QString& Period() const { return _period; }
    void SetPeriod(const QString& value);

    const CategoryList& Categories() const { return _categories; }
    QStringList CategoryNames() const;
    const CategoryPtr& SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(const CategoryPtr& value);
    int SelectedCategoryIndex() const;
    void SetSelectedCategoryIndex(int value);

    const ServiceProviderList& ServiceProviders() const { return _serviceProviders; }
    QStringList ServiceProviderNames() const;
    const ServiceProviderPtr& SelectedServiceProvider() const { return _selectedServiceProvider; }
    void SetSelectedServiceProvider(const ServiceProviderPtr& value);
    int SelectedServiceProviderIndex() const;
    void SetSelectedServiceProviderIndex(int value);
    bool IsCustomProvider() const { return _isCustomProvider; }
    void SetIsCustomProvider(bool value);
    bool ShowIssuerInput() const { return _isCustomProvider; }
    QStringList OtpTypes() const { return {QStringLiteral("Totp"), QStringLiteral("Hotp")}; }

    const QString& OtpAuthUrl() const { return _otpAuthUrl; }
    void SetOtpAuthUrl(const QString& value);
    const QString& UrlParseStatus() const { return _urlParseStatus; }
    bool IsUrlValid() const { return _isUrlValid; }
    QString UrlParseStatusColor() const;
    // The accounts of the last link that parsed: one, or every account of a migration link.
    const AccountList& LinkAccounts() const { return _linkAccounts; }
    const QString& InputError() const { return _inputError; }

    QrImportItemListModel* QrItems() const { return _qrItems; }
    bool IsBusy() const { return _pendingBatches > 0; }
    const QString& QrStatusText() const { return _qrStatusText; }
    QString QrSummaryText() const;

    // Reads the pictures into rows after those listed; the future finishes once the rows are in.
    QFuture<void> AddQrImagesAsync(const QrImportImageSources& sources);
    // The picture picker over the dialog: several pictures of the five picture types.
    Q_INVOKABLE void SelectQrImages();
    Q_INVOKABLE void ClearQrImages();

    // The fields as a new account in the selected category; none, with InputError saying why,
    // when the name or secret is blank, the secret is not Base32, the digits are outside 1..10
    // or a time-based period is outside 1..600.
    AccountPtr BuildAccountFromManualInput();
    AccountList BuildAccountsFromQrImport() const;
    // What the open tab saves: an AccountList with at least one account, or nothing when the
    // dialog stays open. The link tab saves every account of a migration link, the first as the
    // fields show it.
    Q_INVOKABLE QVariant Save();

signals:
    void SelectedTabIndexChanged();
    void NameChanged();
    void IssuerChanged();
    void SecretChanged();
    void TypeChanged();
    void DigitsChanged();
    void PeriodChanged();
    void SelectedCategoryChanged();
    void ServiceProvidersChanged();
    void SelectedServiceProviderChanged();
    void IsCustomProviderChanged();
    void ShowIssuerInputChanged();
    void OtpAuthUrlChanged();
    void UrlParseStatusChanged();
    void IsUrlValidChanged();
    void UrlParseStatusColorChanged();
    void InputErrorChanged();
    void IsBusyChanged();
    void QrStatusTextChanged();
    void QrSummaryTextChanged();

private:
    void InitServiceProviders(const ServiceProviderList& serviceProviders);
    void ValidateAndParseUrl();
    void LoadAccountData(const Account& account);
    void SetUrlResult(const QString& status, bool valid);
    void SetInputError(const QString& value);
    void SetQrStatusText(const QString& value);
    QrImportItemViewModel* CreateParsedOrDuplicate(const QString& sourceFile,
                                                   const QString& rawText, AccountPtr account);

    int _selectedTabIndex = ManualTab;
    QString _name = QStringLiteral("");
    QString _issuer = QStringLiteral("");
    QString _secret = QStringLiteral("");
    OtpType _type = OtpType::Totp;
    QString _digits = QStringLiteral("6");
    QString _period = QStringLiteral("30");
    CategoryList _categories;
    CategoryPtr _selectedCategory;
    ServiceProviderList _serviceProviders;
    ServiceProviderPtr _selectedServiceProvider;
    bool _isCustomProvider = false;
    QString _otpAuthUrl = QStringLiteral("");
    QString _urlParseStatus = QStringLiteral("");
    bool _isUrlValid = false;
    AccountList _linkAccounts;
    QString _inputError = QStringLiteral("");
    QrImportItemListModel* _qrItems;
    int _pendingBatches = 0;
    QString _qrStatusText = QStringLiteral("");
    QSet<QString> _existingSecretKeys;
    QSet<QString> _existingNameKeys;
    IDialogHost* _dialogs;
};
