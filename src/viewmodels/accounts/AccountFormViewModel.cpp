/*
 * Holds what the user enters in an account form and turns it into a new Account once it passes the
 * checks. The lists are filled first, since selections and ProviderNamed look rows up in them; a
 * derived form may then show an existing account, and BuildCheckedAccount reads the fields last.
 * Digits and period stay text until then, so half-typed input is kept as it is. Choosing a
 * provider writes the issuer, while showing an account's provider leaves the issuer alone.
 */
#include "viewmodels/accounts/AccountFormViewModel.h"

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
    // A number too large for an int fails too: "99999999999" gives the fallback.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

const ServiceProviderPtr& AccountFormViewModel::CustomProviderSentinel() {
    // Built on the first call and kept until the program ends; comparisons with the custom entry
    // rely on getting this same pointer back.
    static const ServiceProviderPtr sentinel = [] {
        auto entry = std::make_shared<ServiceProvider>();
        entry->SetId(QUuid());
        // InitServiceProviders replaces this with the name in the current language before it adds
        // the entry to a list.
        entry->SetName(QStringLiteral("✎"));
        return entry;
    }();
    return sentinel;
}

AccountFormViewModel::AccountFormViewModel(QObject* parent) : ViewModelBase(parent) {}

void AccountFormViewModel::SetName(const QString& value) {
    if (SetField(_name, value, QStringLiteral("Name")))
        SetErrorText(QStringLiteral(""));
}

// No rule checks the issuer, so changing it leaves ErrorText as it is.
void AccountFormViewModel::SetIssuer(const QString& value) {
    SetField(_issuer, value, QStringLiteral("Issuer"));
}

void AccountFormViewModel::SetSecret(const QString& value) {
    if (SetField(_secret, value, QStringLiteral("Secret")))
        SetErrorText(QStringLiteral(""));
}

void AccountFormViewModel::SetType(OtpType value) {
    if (SetField(_type, value, QStringLiteral("Type")))
        SetErrorText(QStringLiteral(""));
}

void AccountFormViewModel::SetTypeIndex(int value) {
    // Checked before the cast, so that _type cannot take a value that is no OtpType; a row such as
    // -1 is dropped.
    if (value == static_cast<int>(OtpType::Totp) || value == static_cast<int>(OtpType::Hotp))
        SetType(static_cast<OtpType>(value));
}

QStringList AccountFormViewModel::OtpTypes() {
    // The order must follow the values of OtpType, because TypeIndex and SetTypeIndex turn a row
    // into a type and back by a plain cast.
    return {QStringLiteral("Totp"), QStringLiteral("Hotp")};
}

void AccountFormViewModel::SetDigits(const QString& value) {
    if (SetField(_digits, value, QStringLiteral("Digits")))
        SetErrorText(QStringLiteral(""));
}

void AccountFormViewModel::SetPeriod(const QString& value) {
    if (SetField(_period, value, QStringLiteral("Period")))
        SetErrorText(QStringLiteral(""));
}

QStringList AccountFormViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

void AccountFormViewModel::SetSelectedCategory(const CategoryPtr& value) {
    SetField(_selectedCategory, value, QStringLiteral("SelectedCategoryIndex"));
}

int AccountFormViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void AccountFormViewModel::SetSelectedCategoryIndex(int index) {
    if (CategoryPtr category = RecordAt(_categories, index))
        SetSelectedCategory(category);
}

QStringList AccountFormViewModel::ServiceProviderNames() const {
    return NamesOf(_serviceProviders);
}

QStringList AccountFormViewModel::ServiceProviderIcons() const {
    QStringList icons;
    const SvgToBitmapConverter toImage;
    // Runs in list order, so the icon in row n belongs to the provider in row n.
    for (const ServiceProviderPtr& provider : _serviceProviders)
        icons.append(toImage.Convert(QVariant::fromValue<QObject*>(provider.get())).toString());
    return icons;
}

void AccountFormViewModel::SetSelectedServiceProvider(const ServiceProviderPtr& value) {
    // Choosing the provider that is already selected ends here, so an issuer edited since then is
    // not overwritten.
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
    // ShowIssuerInput has no field of its own but follows _isCustomProvider, so it is announced
    // once that flag is set.
    RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
}

int AccountFormViewModel::SelectedServiceProviderIndex() const {
    return IndexOf(_serviceProviders, _selectedServiceProvider);
}

void AccountFormViewModel::SetSelectedServiceProviderIndex(int index) {
    SetSelectedServiceProvider(RecordAt(_serviceProviders, index));
}

void AccountFormViewModel::SetIsCustomProvider(bool value) {
    SetField(_isCustomProvider, value, QStringLiteral("IsCustomProvider"));
}

void AccountFormViewModel::InitCategories(const CategoryList& categories) {
    _categories = categories;
    RaisePropertyChanged(QStringLiteral("CategoryNames"));
}

void AccountFormViewModel::InitServiceProviders(const ServiceProviderList& serviceProviders) {
    _serviceProviders = serviceProviders;
    // Sorts this form's own copy; the caller's list keeps its order. "github" and "Amazon" become
    // "Amazon", "github", and then the custom entry.
    std::stable_sort(_serviceProviders.begin(), _serviceProviders.end(),
                     [](const ServiceProviderPtr& a, const ServiceProviderPtr& b) {
                         return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
                     });
    CustomProviderSentinel()->SetName(UiText::GetOr(QStringLiteral("Lang.ServiceProvider.Custom"),
                                                    QStringLiteral("✎ Custom Provider")));
    // Added after the sort, so it stays last whatever its translated name is.
    _serviceProviders.push_back(CustomProviderSentinel());
    RaisePropertyChanged(QStringLiteral("ServiceProviderNames"));
}

// Goes through the setters, so views hear of each changed field and a change to a checked one
// clears the old complaint.
void AccountFormViewModel::ShowFields(const Account& account) {
    SetName(account.Name());
    SetIssuer(account.Issuer().isNull() ? QStringLiteral("") : account.Issuer());
    SetSecret(account.Secret());
    SetType(account.Type());
    SetDigits(QString::number(account.Digits()));
    SetPeriod(QString::number(account.Period()));
}

ServiceProviderPtr AccountFormViewModel::ProviderNamed(const QString& issuer) const {
    const auto match = std::find_if(_serviceProviders.cbegin(), _serviceProviders.cend(),
                                    [&](const ServiceProviderPtr& p) {
                                        // The custom entry is in the list too; without this test
                                        // an issuer spelled like its name would select it.
                                        return p != CustomProviderSentinel() &&
                                               p->Name().compare(issuer, Qt::CaseInsensitive) == 0;
                                    });
    return match == _serviceProviders.cend() ? nullptr : *match;
}

void AccountFormViewModel::ShowProvider(const ServiceProviderPtr& provider) {
    // Stored directly: the setter would overwrite Issuer.
    _selectedServiceProvider = provider;
    // Both fields are set before the first announcement, so a view that reads them in response
    // finds a matching pair.
    _isCustomProvider = provider == CustomProviderSentinel();
    RaisePropertyChanged(QStringLiteral("SelectedServiceProviderIndex"));
    RaisePropertyChanged(QStringLiteral("IsCustomProvider"));
    RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
}

AccountPtr AccountFormViewModel::BuildCheckedAccount() {
    // Secrets are often written in groups: "abcd efgh" becomes "abcdefgh". Other whitespace goes
    // only at the two ends, so a tab in the middle stays and is left to the rules.
    const QString secret = _secret.trimmed().remove(u' ');
    // Text that is no number counts as the default, but a readable number goes to the rules as
    // typed: "" gives 6, while "0" stays 0.
    const int digits = ReadNumber(_digits, DefaultDigits);
    const int period = ReadNumber(_period, DefaultPeriod);
    const QString broken = AccountFieldRules::FirstBrokenRule(
        _name, {.Secret = secret, .Type = _type, .Digits = digits, .Period = period});
    if (!broken.isNull()) {
        SetErrorText(broken);
        return nullptr;
    }
    SetErrorText(QStringLiteral(""));
    // Only the form's own fields are set. Counter, icon and pin flag keep a new Account's initial
    // values, so whoever edits an existing account has to carry them over.
    auto account = std::make_shared<Account>();
    account->SetName(_name.trimmed());
    account->SetIssuer(_issuer.trimmed());
    account->SetSecret(secret);
    account->SetType(_type);
    account->SetDigits(digits);
    account->SetPeriod(period);
    // Without a category the group is null, which the account list's category filter matches with
    // no category.
    account->SetGroup(_selectedCategory ? _selectedCategory->Name() : QString());
    return account;
}

void AccountFormViewModel::SetErrorText(const QString& value) {
    SetField(_errorText, value, QStringLiteral("ErrorText"));
}
