#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"

#include "viewmodels/NamedChoices.h"
#include "viewmodels/accounts/AccountFieldRules.h"
#include "viewmodels/accounts/QrImportReader.h"

#include <algorithm>
#include <optional>

namespace {

const QString ValidColor = QStringLiteral("#4CAF50");
const QString InvalidColor = QStringLiteral("#F44336");

// A whole number with blanks around and a sign allowed; none for anything else.
std::optional<int> ParseNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString ErrorText(const char* key, const char* english) {
    return QrImportReader::Text(key, english);
}

} // namespace

const ServiceProviderPtr& UnifiedAddAccountViewModel::CustomProviderSentinel() {
    static const ServiceProviderPtr sentinel = [] {
        auto provider = std::make_shared<ServiceProvider>();
        provider->SetId(QUuid());
        provider->SetName(QStringLiteral("✎"));
        provider->SetIsBuiltIn(false);
        return provider;
    }();
    return sentinel;
}

UnifiedAddAccountViewModel::UnifiedAddAccountViewModel(CategoryList categories,
                                                       const ServiceProviderList& serviceProviders,
                                                       const AccountList& existingAccounts,
                                                       IDialogHost* dialogs, QObject* parent)
    : ViewModelBase(parent), _categories(std::move(categories)),
      _qrItems(new QrImportItemListModel(this)), _dialogs(dialogs) {
    InitServiceProviders(serviceProviders);
    for (const AccountPtr& account : existingAccounts) {
        _existingSecretKeys.insert(QrImportReader::BuildSecretKey(*account));
        _existingNameKeys.insert(QrImportReader::BuildNameKey(*account));
    }
}

void UnifiedAddAccountViewModel::InitServiceProviders(const ServiceProviderList& serviceProviders) {
    _serviceProviders = serviceProviders;
    std::stable_sort(_serviceProviders.begin(), _serviceProviders.end(),
                     [](const ServiceProviderPtr& a, const ServiceProviderPtr& b) {
                         return QString::compare(a->Name(), b->Name(), Qt::CaseInsensitive) < 0;
                     });
    CustomProviderSentinel()->SetName(
        QrImportReader::Text("Lang.ServiceProvider.Custom", "✎ Custom Provider"));
    _serviceProviders.push_back(CustomProviderSentinel());
    emit ServiceProvidersChanged();
}

void UnifiedAddAccountViewModel::SetSelectedTabIndex(int value) {
    SetField(_selectedTabIndex, value, QStringLiteral("SelectedTabIndex"));
}

void UnifiedAddAccountViewModel::SetName(const QString& value) {
    if (SetField(_name, value, QStringLiteral("Name")))
        SetInputError(QStringLiteral(""));
}

void UnifiedAddAccountViewModel::SetIssuer(const QString& value) {
    SetField(_issuer, value, QStringLiteral("Issuer"));
}

void UnifiedAddAccountViewModel::SetSecret(const QString& value) {
    if (SetField(_secret, value, QStringLiteral("Secret")))
        SetInputError(QStringLiteral(""));
}

void UnifiedAddAccountViewModel::SetType(OtpType value) {
    if (_type == value)
        return;
    _type = value;
    RaisePropertyChanged(QStringLiteral("Type"));
    SetInputError(QStringLiteral(""));
}

void UnifiedAddAccountViewModel::SetTypeIndex(int value) {
    if (value == static_cast<int>(OtpType::Totp) || value == static_cast<int>(OtpType::Hotp))
        SetType(static_cast<OtpType>(value));
}

void UnifiedAddAccountViewModel::SetDigits(const QString& value) {
    if (SetField(_digits, value, QStringLiteral("Digits")))
        SetInputError(QStringLiteral(""));
}

void UnifiedAddAccountViewModel::SetPeriod(const QString& value) {
    if (SetField(_period, value, QStringLiteral("Period")))
        SetInputError(QStringLiteral(""));
}

QStringList UnifiedAddAccountViewModel::CategoryNames() const {
    return NamesOf(_categories);
}

void UnifiedAddAccountViewModel::SetSelectedCategory(const CategoryPtr& value) {
    if (_selectedCategory == value)
        return;
    _selectedCategory = value;
    RaisePropertyChanged(QStringLiteral("SelectedCategoryIndex"));
}

int UnifiedAddAccountViewModel::SelectedCategoryIndex() const {
    return IndexOf(_categories, _selectedCategory);
}

void UnifiedAddAccountViewModel::SetSelectedCategoryIndex(int value) {
    SetSelectedCategory(RecordAt(_categories, value));
}

QStringList UnifiedAddAccountViewModel::ServiceProviderNames() const {
    return NamesOf(_serviceProviders);
}

void UnifiedAddAccountViewModel::SetSelectedServiceProvider(const ServiceProviderPtr& value) {
    if (_selectedServiceProvider == value)
        return;
    _selectedServiceProvider = value;
    RaisePropertyChanged(QStringLiteral("SelectedServiceProviderIndex"));
    if (value == CustomProviderSentinel()) {
        SetIssuer(QStringLiteral(""));
        SetIsCustomProvider(true);
    } else if (value) {
        SetIssuer(value->Name());
        SetIsCustomProvider(false);
    } else {
        SetIsCustomProvider(false);
    }
    RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
}

int UnifiedAddAccountViewModel::SelectedServiceProviderIndex() const {
    return IndexOf(_serviceProviders, _selectedServiceProvider);
}

void UnifiedAddAccountViewModel::SetSelectedServiceProviderIndex(int value) {
    SetSelectedServiceProvider(RecordAt(_serviceProviders, value));
}

void UnifiedAddAccountViewModel::SetIsCustomProvider(bool value) {
    SetField(_isCustomProvider, value, QStringLiteral("IsCustomProvider"));
}

void UnifiedAddAccountViewModel::SetOtpAuthUrl(const QString& value) {
    if (!SetField(_otpAuthUrl, value, QStringLiteral("OtpAuthUrl")))
        return;
    SetInputError(QStringLiteral(""));
    ValidateAndParseUrl();
}

QString UnifiedAddAccountViewModel::UrlParseStatusColor() const {
    return _isUrlValid ? ValidColor : InvalidColor;
}

void UnifiedAddAccountViewModel::SetUrlResult(const QString& status, bool valid) {
    SetField(_urlParseStatus, status, QStringLiteral("UrlParseStatus"));
    if (SetField(_isUrlValid, valid, QStringLiteral("IsUrlValid")))
        RaisePropertyChanged(QStringLiteral("UrlParseStatusColor"));
}

void UnifiedAddAccountViewModel::ValidateAndParseUrl() {
    if (_otpAuthUrl.trimmed().isEmpty()) {
        _linkAccounts.clear();
        SetUrlResult(QStringLiteral(""), false);
        return;
    }
    const QString text = _otpAuthUrl.trimmed();
    AccountList accounts;
    QString error;
    if (QrImportReader::IsMigrationLink(text)) {
        if (!QrImportReader::TryParseMigration(text, accounts, error)) {
            _linkAccounts.clear();
            SetUrlResult(QStringLiteral("解析失败：") + error, false);
            return;
        }
        SetUrlResult(QStringLiteral("解析成功：找到 ") + QString::number(accounts.size()) +
                         QStringLiteral(" 个账号"),
                     true);
    } else {
        AccountPtr account;
        if (!QrImportReader::TryParseOtpAuth(text, account, error)) {
            _linkAccounts.clear();
            SetUrlResult(error, false);
            return;
        }
        accounts.push_back(account);
        SetUrlResult(QStringLiteral("解析成功"), true);
    }
    _linkAccounts = accounts;
    LoadAccountData(*accounts.front());
}

void UnifiedAddAccountViewModel::LoadAccountData(const Account& account) {
    SetName(account.Name());
    SetIssuer(account.Issuer().isNull() ? QStringLiteral("") : account.Issuer());
    SetSecret(account.Secret());
    SetType(account.Type());
    SetDigits(QString::number(account.Digits()));
    SetPeriod(QString::number(account.Period()));

    const auto match = std::find_if(
        _serviceProviders.begin(), _serviceProviders.end(), [&](const ServiceProviderPtr& p) {
            return p != CustomProviderSentinel() &&
                   QString::compare(p->Name(), account.Issuer(), Qt::CaseInsensitive) == 0;
        });
    if (match != _serviceProviders.end()) {
        SetSelectedServiceProvider(*match);
        return;
    }
    if (account.Issuer().isEmpty())
        return;
    // Unlike the user's own choice of the custom entry, loading keeps the link's issuer.
    if (_selectedServiceProvider != CustomProviderSentinel()) {
        _selectedServiceProvider = CustomProviderSentinel();
        RaisePropertyChanged(QStringLiteral("SelectedServiceProviderIndex"));
    }
    SetIsCustomProvider(true);
    RaisePropertyChanged(QStringLiteral("ShowIssuerInput"));
}

void UnifiedAddAccountViewModel::SetInputError(const QString& value) {
    SetField(_inputError, value, QStringLiteral("InputError"));
}

void UnifiedAddAccountViewModel::SetQrStatusText(const QString& value) {
    SetField(_qrStatusText, value, QStringLiteral("QrStatusText"));
}

QString UnifiedAddAccountViewModel::QrSummaryText() const {
    return QrImportReader::SummaryOf(_qrItems->Items());
}

QFuture<void> UnifiedAddAccountViewModel::AddQrImagesAsync(const QrImportImageSources& sources) {
    if (sources.isEmpty())
        return QtFuture::makeReadyFuture();
    if (++_pendingBatches == 1)
        RaisePropertyChanged(QStringLiteral("IsBusy"));
    SetQrStatusText(QStringLiteral(""));
    QrImportReader::BatchSteps steps;
    steps.RowOf = [this](const QString& sourceFile, const QString& rawText, AccountPtr account) {
        return CreateParsedOrDuplicate(sourceFile, rawText, std::move(account));
    };
    steps.Append = [this](const QList<QrImportItemViewModel*>& rows) {
        for (QrImportItemViewModel* row : rows)
            connect(row, &QrImportItemViewModel::SelectionChanged, this,
                    [this] { RaisePropertyChanged(QStringLiteral("QrSummaryText")); });
        _qrItems->Append(rows);
    };
    steps.Fail = [this](const QString& message) { SetQrStatusText(message); };
    steps.Finished = [this] {
        if (--_pendingBatches == 0)
            RaisePropertyChanged(QStringLiteral("IsBusy"));
        RaisePropertyChanged(QStringLiteral("QrSummaryText"));
    };
    return QrImportReader::RunBatch(this, sources, std::move(steps));
}

void UnifiedAddAccountViewModel::SelectQrImages() {
    if (_dialogs != nullptr)
        QrImportReader::PickPictures(*_dialogs, this, [this](const QrImportImageSources& sources) {
            AddQrImagesAsync(sources);
        });
}

void UnifiedAddAccountViewModel::ClearQrImages() {
    for (QrImportItemViewModel* row : _qrItems->Items())
        disconnect(row, &QrImportItemViewModel::SelectionChanged, this, nullptr);
    _qrItems->Clear();
    SetQrStatusText(QStringLiteral(""));
    RaisePropertyChanged(QStringLiteral("QrSummaryText"));
}

QrImportItemViewModel*
UnifiedAddAccountViewModel::CreateParsedOrDuplicate(const QString& sourceFile,
                                                    const QString& rawText, AccountPtr account) {
    if (_existingSecretKeys.contains(QrImportReader::BuildSecretKey(*account)) ||
        _existingNameKeys.contains(QrImportReader::BuildNameKey(*account)))
        return QrImportItemViewModel::CreateDuplicate(
            sourceFile, rawText, std::move(account),
            ErrorText("Lang.QrImport.Detail.AlreadyExists", "Already exists"));
    return QrImportItemViewModel::CreateParsed(sourceFile, rawText, std::move(account));
}

AccountPtr UnifiedAddAccountViewModel::BuildAccountFromManualInput() {
    const int digits = ParseNumber(_digits).value_or(6);
    const int period = ParseNumber(_period).value_or(30);
    const QString broken = AccountFieldRules::FirstBrokenRule(
        _name, {.Secret = _secret, .Type = _type, .Digits = digits, .Period = period});
    if (!broken.isNull()) {
        SetInputError(broken);
        return nullptr;
    }

    auto account = std::make_shared<Account>();
    account->SetName(_name.trimmed());
    account->SetIssuer(_issuer.trimmed());
    QString secret = _secret.trimmed();
    secret.remove(u' ');
    account->SetSecret(secret);
    account->SetType(_type);
    account->SetDigits(digits);
    account->SetPeriod(period);
    account->SetGroup(_selectedCategory ? _selectedCategory->Name() : QString());
    SetInputError(QStringLiteral(""));
    return account;
}

AccountList UnifiedAddAccountViewModel::BuildAccountsFromQrImport() const {
    return QrImportReader::AccountsOf(_qrItems->Items(),
                                      _selectedCategory ? _selectedCategory->Name() : QString());
}

QVariant UnifiedAddAccountViewModel::Save() {
    AccountList accounts;
    switch (_selectedTabIndex) {
    case ManualTab:
    case LinkTab:
        if (_selectedTabIndex == LinkTab && !_isUrlValid)
            break;
        if (AccountPtr account = BuildAccountFromManualInput()) {
            accounts.push_back(account);
            if (_selectedTabIndex != LinkTab)
                break;
            // The fields show the first account of the link; the rest are saved as read.
            for (size_t i = 1; i < _linkAccounts.size(); ++i) {
                AccountPtr more = std::make_shared<Account>();
                const Account& read = *_linkAccounts[i];
                more->SetName(read.Name());
                more->SetIssuer(read.Issuer());
                more->SetSecret(read.Secret());
                more->SetType(read.Type());
                more->SetDigits(read.Digits());
                more->SetPeriod(read.Period());
                more->SetCounter(read.Counter());
                more->SetGroup(account->Group());
                accounts.push_back(more);
            }
        }
        break;
    case QrTab:
        accounts = BuildAccountsFromQrImport();
        break;
    default:
        break;
    }
    return accounts.empty() ? QVariant() : QVariant::fromValue(accounts);
}
