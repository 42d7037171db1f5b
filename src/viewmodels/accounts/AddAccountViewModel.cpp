#include "viewmodels/accounts/AddAccountViewModel.h"

#include "viewmodels/NamedChoices.h"
#include "viewmodels/UiText.h"
#include "viewmodels/ValueConverters.h"
#include "viewmodels/accounts/AccountFieldRules.h"

#include <algorithm>

namespace {

// A whole number as typed, with blanks around it and a sign allowed; `fallback` for anything
// else (empty, letters, "8.0"). Read without the locale.
int ReadNumber(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

const ServiceProviderPtr& AddAccountViewModel::CustomProviderSentinel() {
    static const ServiceProviderPtr sentinel = [] {
        auto entry = std::make_shared<ServiceProvider>();
        entry->SetId(QUuid());
        entry->SetName(QStringLiteral("✎"));
        return entry;
    }();
    return sentinel;
}

AddAccountViewModel::AddAccountViewModel(QObject* parent) : ViewModelBase(parent) {}

void AddAccountViewModel::SetName(const QString& value) {
    if (SetField(_name, value, QStringLiteral("Name")))
        SetErrorText(QString());
}

void AddAccountViewModel::SetIssuer(const QString& value) {
    SetField(_issuer, value, QStringLiteral("Issuer"));
}

void AddAccountViewModel::SetSecret(const QString& value) {
    if (SetField(_secret, value, QStringLiteral("Secret")))
        SetErrorText(QString());
}

void AddAccountViewModel::SetType(OtpType value) {
    if (SetField(_type, value, QStringLiteral("Type")))
        SetErrorText(QString());
}

void AddAccountViewModel::SetTypeValue(int value) {
    if (value == static_cast<int>(OtpType::Totp) || value == static_cast<int>(OtpType::Hotp))
        SetType(static_cast<OtpType>(value));
}

QStringList AddAccountViewModel::OtpTypes() {
    return {QStringLiteral("Totp"), QStringLiteral("Hotp")};
}

void AddAccountViewModel::SetDigits(const QString& value) {
    if (SetField(_digits, value, QStringLiteral("Digits")))
        SetErrorText(QString());
}

void AddAccountViewModel::SetPeriod(const QString& value) {
    if (SetField(_period, value, QStringLiteral("Period")))
        SetErrorText(QString());
}

QStringList AddAccountViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

void AddAccountViewModel::SetSelectedCategory(const CategoryPtr& value) {
    SetField(_selectedCategory, value, QStringLiteral("SelectedCategoryIndex"));
}

int AddAccountViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void AddAccountViewModel::SetSelectedCategoryIndex(int index) {
    if (CategoryPtr category = RecordAt(_categories, index))
        SetSelectedCategory(category);
}

QStringList AddAccountViewModel::ServiceProviderNames() const {
    return NamesOf(_serviceProviders);
}

QStringList AddAccountViewModel::ServiceProviderIcons() const {
    QStringList icons;
    const SvgToBitmapConverter toImage;
    for (const ServiceProviderPtr& provider : _serviceProviders)
        icons.append(toImage.Convert(QVariant::fromValue<QObject*>(provider.get())).toString());
    return icons;
}

void AddAccountViewModel::SetSelectedServiceProvider(const ServiceProviderPtr& value) {
    if (!SetField(_selectedServiceProvider, value, QStringLiteral("SelectedServiceProviderIndex")))
        return;
    if (value == CustomProviderSentinel()) {
        SetIssuer(QStringLiteral(""));
        SetIsCustomProvider(true);
    } else {
        if (value)
            SetIssuer(value->Name());
        SetIsCustomProvider(false);
    }
    RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
}

int AddAccountViewModel::SelectedServiceProviderIndex() const {
    return IndexOf(_serviceProviders, _selectedServiceProvider);
}

void AddAccountViewModel::SetSelectedServiceProviderIndex(int index) {
    if (ServiceProviderPtr provider = RecordAt(_serviceProviders, index))
        SetSelectedServiceProvider(provider);
}

void AddAccountViewModel::SetIsCustomProvider(bool value) {
    SetField(_isCustomProvider, value, QStringLiteral("IsCustomProvider"));
}

void AddAccountViewModel::InitCategories(const CategoryList& categories) {
    _categories = categories;
    RaisePropertyChanged(QStringLiteral("CategoryNames"));
}

void AddAccountViewModel::InitServiceProviders(const ServiceProviderList& serviceProviders) {
    _serviceProviders = serviceProviders;
    std::stable_sort(_serviceProviders.begin(), _serviceProviders.end(),
                     [](const ServiceProviderPtr& a, const ServiceProviderPtr& b) {
                         return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
                     });
    const QString key = QStringLiteral("Lang.ServiceProvider.Custom");
    const QString custom = UiText::Get(key);
    CustomProviderSentinel()->SetName(custom == key ? QStringLiteral("✎ Custom Provider") : custom);
    _serviceProviders.push_back(CustomProviderSentinel());
    RaisePropertyChanged(QStringLiteral("ServiceProviderNames"));
}

void AddAccountViewModel::Load(const Account& account) {
    SetName(account.Name());
    SetIssuer(account.Issuer());
    SetSecret(account.Secret());
    SetType(account.Type());
    SetDigits(QString::number(account.Digits()));
    SetPeriod(QString::number(account.Period()));
    if (!account.Group().isEmpty()) {
        const auto match = std::find_if(
            _categories.cbegin(), _categories.cend(),
            [&](const CategoryPtr& category) { return category->Name() == account.Group(); });
        SetSelectedCategory(match == _categories.cend() ? nullptr : *match);
    }
    if (!account.Issuer().isEmpty()) {
        const ServiceProviderPtr& custom = CustomProviderSentinel();
        const auto match = std::find_if(
            _serviceProviders.cbegin(), _serviceProviders.cend(), [&](const ServiceProviderPtr& p) {
                return p != custom && p->Name().compare(account.Issuer(), Qt::CaseInsensitive) == 0;
            });
        // Stored directly: the issuer keeps the account's own spelling.
        _selectedServiceProvider = match == _serviceProviders.cend() ? custom : *match;
        _isCustomProvider = _selectedServiceProvider == custom;
        RaisePropertyChanged(QStringLiteral("SelectedServiceProviderIndex"));
        RaisePropertyChanged(QStringLiteral("IsCustomProvider"));
        RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
    }
    _kept = Kept{account.Id(),        account.IsFavorite(), account.Counter(),
                 account.SortOrder(), account.Icon(),       account.CreatedAt()};
}

QVariant AddAccountViewModel::Save() {
    const AccountPtr account = BuildAccount();
    return account ? QVariant::fromValue(account) : QVariant();
}

AccountPtr AddAccountViewModel::BuildAccount() {
    const QString secret = _secret.trimmed().remove(u' ');
    const int digits = ReadNumber(_digits, DefaultDigits);
    const int period = ReadNumber(_period, DefaultPeriod);
    const QString broken = AccountFieldRules::FirstBrokenRule(
        _name, {.Secret = secret, .Type = _type, .Digits = digits, .Period = period});
    if (!broken.isNull()) {
        SetErrorText(broken);
        return nullptr;
    }
    auto account = std::make_shared<Account>();
    if (_kept) {
        account->SetId(_kept->Id);
        account->SetIsFavorite(_kept->IsFavorite);
        account->SetCounter(_kept->Counter);
        account->SetSortOrder(_kept->SortOrder);
        account->SetIcon(_kept->Icon);
        account->SetCreatedAt(_kept->CreatedAt);
    }
    account->SetName(_name.trimmed());
    account->SetIssuer(_issuer.trimmed());
    account->SetSecret(secret);
    account->SetType(_type);
    account->SetDigits(digits);
    account->SetPeriod(period);
    account->SetGroup(_selectedCategory ? _selectedCategory->Name() : QString());
    account->SetUpdatedAt(DateTime::UtcNow());
    return account;
}

void AddAccountViewModel::SetErrorText(const QString& value) {
    SetField(_errorText, value, QStringLiteral("ErrorText"));
}
