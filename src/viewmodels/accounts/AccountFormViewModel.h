#pragma once

#include "models/Account.h"
#include "models/Category.h"
#include "models/ServiceProvider.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>
#include <QStringList>

// The account fields that the add dialog (manual and link tabs) and the edit dialog share: name,
// issuer (a listed service provider, or typed freely after choosing the custom entry), secret,
// type, digits and period held as typed, and category. BuildCheckedAccount checks the fields
// (AccountFieldRules) and shows the first broken rule as ErrorText; changing a checked field
// takes the complaint away. UI thread only; nothing throws.
class AccountFormViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY NameChanged)
    Q_PROPERTY(QString Issuer READ Issuer WRITE SetIssuer NOTIFY IssuerChanged)
    Q_PROPERTY(QString Secret READ Secret WRITE SetSecret NOTIFY SecretChanged)
    // An OtpType, as its row in OtpTypes.
    Q_PROPERTY(int Type READ TypeIndex WRITE SetTypeIndex NOTIFY TypeChanged)
    Q_PROPERTY(QStringList OtpTypes READ OtpTypes CONSTANT)
    Q_PROPERTY(QString Digits READ Digits WRITE SetDigits NOTIFY DigitsChanged)
    Q_PROPERTY(QString Period READ Period WRITE SetPeriod NOTIFY PeriodChanged)
    Q_PROPERTY(QStringList CategoryNames READ CategoryNames NOTIFY CategoriesChanged)
    // The row of the categories, -1 while none is selected.
    Q_PROPERTY(int SelectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex
                   NOTIFY SelectedCategoryChanged)
    Q_PROPERTY(
        QStringList ServiceProviderNames READ ServiceProviderNames NOTIFY ServiceProvidersChanged)
    // Each provider's icon URL for the "icons" image provider, or "" for none.
    Q_PROPERTY(
        QStringList ServiceProviderIcons READ ServiceProviderIcons NOTIFY ServiceProvidersChanged)
    // The row of the providers, -1 while none is selected.
    Q_PROPERTY(int SelectedServiceProviderIndex READ SelectedServiceProviderIndex WRITE
                   SetSelectedServiceProviderIndex NOTIFY SelectedServiceProviderChanged)
    Q_PROPERTY(bool IsCustomProvider READ IsCustomProvider WRITE SetIsCustomProvider NOTIFY
                   IsCustomProviderChanged)
    Q_PROPERTY(bool ShowIssuerInput READ ShowIssuerInput NOTIFY ShowIssuerInputChanged)
    // Why Save kept the dialog open; empty while there is nothing to say.
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY ErrorTextChanged)

public:
    static constexpr int DefaultDigits = 6;
    static constexpr int DefaultPeriod = 30;

    // The provider list's last entry, for typing the issuer freely: one object for every form,
    // recognised by identity, all-zero Id, renamed in the current language whenever a provider
    // list is filled. Never stored.
    static const ServiceProviderPtr& CustomProviderSentinel();

    const QString& Name() const { return _name; }
    void SetName(const QString& value);
    const QString& Issuer() const { return _issuer; }
    void SetIssuer(const QString& value);
    const QString& Secret() const { return _secret; }
    void SetSecret(const QString& value);
    OtpType Type() const { return _type; }
    void SetType(OtpType value);
    int TypeIndex() const { return static_cast<int>(_type); }
    // Anything but a row of OtpTypes is ignored.
    void SetTypeIndex(int value);
    static QStringList OtpTypes();
    const QString& Digits() const { return _digits; }
    void SetDigits(const QString& value);
    const QString& Period() const { return _period; }
    void SetPeriod(const QString& value);

    const CategoryList& Categories() const { return _categories; }
    QStringList CategoryNames() const;
    const CategoryPtr& SelectedCategory() const { return _selectedCategory; }
    void SetSelectedCategory(const CategoryPtr& value);
    int SelectedCategoryIndex() const;
    // A row outside the list is ignored: once chosen, a category can change but not clear.
    void SetSelectedCategoryIndex(int index);

    const ServiceProviderList& ServiceProviders() const { return _serviceProviders; }
    QStringList ServiceProviderNames() const;
    QStringList ServiceProviderIcons() const;
    const ServiceProviderPtr& SelectedServiceProvider() const { return _selectedServiceProvider; }
    // A listed provider copies its name into Issuer; the custom entry empties Issuer; none
    // leaves it.
    void SetSelectedServiceProvider(const ServiceProviderPtr& value);
    int SelectedServiceProviderIndex() const;
    // A row outside the list selects none.
    void SetSelectedServiceProviderIndex(int index);
    bool IsCustomProvider() const { return _isCustomProvider; }
    void SetIsCustomProvider(bool value);
    bool ShowIssuerInput() const { return _isCustomProvider; }
    const QString& ErrorText() const { return _errorText; }

    // The caller's categories, in the given order, without an entry for none.
    void InitCategories(const CategoryList& categories);
    // The caller's providers by name (ignoring case, stable), then the custom entry.
    void InitServiceProviders(const ServiceProviderList& serviceProviders);

signals:
    void NameChanged();
    void IssuerChanged();
    void SecretChanged();
    void TypeChanged();
    void DigitsChanged();
    void PeriodChanged();
    void CategoriesChanged();
    void SelectedCategoryChanged();
    void ServiceProvidersChanged();
    void SelectedServiceProviderChanged();
    void IsCustomProviderChanged();
    void ShowIssuerInputChanged();
    void ErrorTextChanged();

protected:
    explicit AccountFormViewModel(QObject* parent = nullptr);

    // Name, issuer, secret, type, digits and period from `account`; the selections stay.
    void ShowFields(const Account& account);
    // The first listed provider, the custom entry aside, named `issuer` ignoring case; null when
    // there is none.
    ServiceProviderPtr ProviderNamed(const QString& issuer) const;
    // Selects `provider` and keeps Issuer as it is, unlike a user's choice.
    void ShowProvider(const ServiceProviderPtr& provider);
    // The fields as a new account in the selected category, or null with ErrorText saying which
    // rule they break.
    AccountPtr BuildCheckedAccount();
    void SetErrorText(const QString& value);

private:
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
    QString _errorText = QStringLiteral("");
};
