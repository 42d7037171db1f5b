/*
 * Serves three ways of entering accounts through one form. A link that parses fills the same
 * fields as manual entry, and Save builds the account from those fields, so the user's edits after
 * pasting count. Setting OtpAuthUrl runs ValidateAndParseUrl, which keeps _isUrlValid and
 * _linkAccounts in step; Save relies on both for the link tab. QR pictures bypass the fields and
 * go through a QrImportBatch, for which repeats within the import are ready rather than
 * duplicates.
 */
#include "viewmodels/accounts/UnifiedAddAccountViewModel.h"

#include "viewmodels/accounts/QrImportReader.h"

namespace {

const QString ValidColor = QStringLiteral("#4CAF50");
const QString InvalidColor = QStringLiteral("#F44336");

} // namespace

UnifiedAddAccountViewModel::UnifiedAddAccountViewModel(const CategoryList& categories,
                                                       const ServiceProviderList& serviceProviders,
                                                       const AccountList& existingAccounts,
                                                       IDialogHost* dialogs, QObject* parent)
    : AccountFormViewModel(parent),
      _qr(new QrImportBatch(existingAccounts, QrImportBatch::Repeats::AreReady, dialogs, this)) {
    InitCategories(categories);
    InitServiceProviders(serviceProviders);
    connect(_qr, &QrImportBatch::IsBusyChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("IsBusy")); });
    connect(_qr, &QrImportBatch::StatusTextChanged, this,
            [this] { RaisePropertyChanged(QStringLiteral("QrStatusText")); });
    // One handler serves both signals; the list compiles only while their signatures are the same.
    for (const auto changed : {&QrImportBatch::RowSelectionChanged, &QrImportBatch::BatchFinished})
        connect(_qr, changed, this,
                [this] { RaisePropertyChanged(QStringLiteral("QrSummaryText")); });
}

void UnifiedAddAccountViewModel::SetSelectedTabIndex(int value) {
    SetField(_selectedTabIndex, value, QStringLiteral("SelectedTabIndex"));
}

void UnifiedAddAccountViewModel::SetOtpAuthUrl(const QString& value) {
    if (!SetField(_otpAuthUrl, value, QStringLiteral("OtpAuthUrl")))
        return;
    // The error belonged to the earlier input, so it goes before the new link is read.
    SetErrorText(QStringLiteral(""));
    ValidateAndParseUrl();
}

QString UnifiedAddAccountViewModel::UrlParseStatusColor() const {
    return _isUrlValid ? ValidColor : InvalidColor;
}

void UnifiedAddAccountViewModel::SetUrlResult(const QString& status, bool valid) {
    SetField(_urlParseStatus, status, QStringLiteral("UrlParseStatus"));
    // The colour depends on validity alone, so it is announced only when that flips, not on each
    // new status text.
    if (SetField(_isUrlValid, valid, QStringLiteral("IsUrlValid")))
        RaisePropertyChanged(QStringLiteral("UrlParseStatusColor"));
}

// Runs on each change of the link text. Blank or refused text empties _linkAccounts, so accounts
// of an earlier link cannot be saved under a new one. The form fields are left alone in that case
// and may still show the earlier account.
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
    // front() needs at least one account. The single-link branch has just added one; for a
    // migration link, success from the parser has to mean at least one entry.
    LoadAccountData(*accounts.front());
}

void UnifiedAddAccountViewModel::LoadAccountData(const Account& account) {
    // The fields are filled before the provider is chosen; in the other order the link's spelling
    // of the issuer would replace the provider's.
    ShowFields(account);
    // A known provider gives the issuer its own spelling, as choosing it would.
    if (const ServiceProviderPtr provider = ProviderNamed(account.Issuer())) {
        SetSelectedServiceProvider(provider);
        return;
    }
    // Unlike the user's own choice of the custom entry, loading keeps the link's issuer.
    if (!account.Issuer().isEmpty())
        ShowProvider(CustomProviderSentinel());
}

QFuture<void> UnifiedAddAccountViewModel::AddQrImagesAsync(const QrImportImageSources& sources) {
    return _qr->AddImagesAsync(sources);
}

void UnifiedAddAccountViewModel::SelectQrImages() {
    _qr->SelectImages();
}

// The summary is announced here directly, since the constructor ties it only to row selection and
// finished batches.
void UnifiedAddAccountViewModel::ClearQrImages() {
    _qr->Clear();
    RaisePropertyChanged(QStringLiteral("QrSummaryText"));
}

AccountPtr UnifiedAddAccountViewModel::BuildAccountFromManualInput() {
    return BuildCheckedAccount();
}

AccountList UnifiedAddAccountViewModel::BuildAccountsFromQrImport() const {
    return _qr->BuildAccounts(SelectedCategory());
}

// Gives an invalid QVariant, which keeps the dialog open, whenever no account results. On the link
// tab the fields must pass their checks first: if the first account is refused, the rest of the
// link is not saved either.
QVariant UnifiedAddAccountViewModel::Save() {
    AccountList accounts;
    switch (_selectedTabIndex) {
    case ManualTab:
    case LinkTab:
        // The fields can hold manual input or an earlier link's account while the present link is
        // invalid; without this test those would be saved.
        if (_selectedTabIndex == LinkTab && !_isUrlValid)
            break;
        if (AccountPtr account = BuildAccountFromManualInput()) {
            accounts.push_back(account);
            if (_selectedTabIndex != LinkTab)
                break;
            // The fields show the first account of the link; the rest are saved as read.
            for (size_t i = 1; i < _linkAccounts.size(); ++i) {
                // Copied into a new account, so setting the group leaves _linkAccounts as read and
                // Save can be called again. Index 0 is skipped because the fields already gave
                // that account: a link of three yields the edited one plus entries 1 and 2.
                AccountPtr more = std::make_shared<Account>();
                const Account& read = *_linkAccounts[i];
                more->SetName(read.Name());
                more->SetIssuer(read.Issuer());
                more->SetSecret(read.Secret());
                more->SetType(read.Type());
                more->SetDigits(read.Digits());
                more->SetPeriod(read.Period());
                more->SetCounter(read.Counter());
                // The link carries no category of its own here, so the rest join the group chosen
                // in the form for the first account.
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
