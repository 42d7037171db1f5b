/*
 * Presents one account as a card, with shortened texts, an icon URL made on demand, and a code
 * with its countdown. RefreshOtp reads the code cache and passes the result to SetOtp and
 * SetRemainingSeconds, which stay silent unless the value changed. UpdateFrom copies new values
 * into the wrapped account and finds the icon again before the card announces its texts.
 */
#include "viewmodels/accounts/AccountItemViewModel.h"

#include "data/BuiltInServiceProviders.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/ShortText.h"

namespace {

// The issuer icon's side in pixels.
constexpr int IconSide = 64;

// The names the per-second refresh announces, made once: every card announces them every
// second, so they are emitted directly instead of being looked up by name.
const QString OtpName = QStringLiteral("Otp");
const QString RemainingSecondsName = QStringLiteral("RemainingSeconds");
const QString RemainingLabelName = QStringLiteral("RemainingLabel");
const QString ProgressAngleName = QStringLiteral("ProgressAngle");

} // namespace

AccountItemViewModel::AccountItemViewModel(AccountPtr account, QObject* parent)
    : ViewModelBase(parent), _account(std::move(account)) {
    ResolveIcon();
}

QString AccountItemViewModel::DisplayName() const {
    return ShortText(_account->Name(), DisplayLength);
}

QString AccountItemViewModel::DisplayIssuer() const {
    const QString& issuer = _account->Issuer();
    return issuer.isNull() ? QStringLiteral("") : ShortText(issuer, DisplayLength);
}

QString AccountItemViewModel::IssuerIconImage() {
    if (!HasIssuerIcon())
        return QStringLiteral("");
    if (_iconId < 0)
        _iconId = SvgImageHelper::Register(_issuerSvgContent);
    // Built at each read instead of being stored, because the same id gives a new URL once the
    // icon cache has been cleared.
    return SvgImageHelper::ImageUrl(_iconId, IconSide, IconSide);
}

void AccountItemViewModel::SetIsFavorite(bool value) {
    if (value == _account->IsFavorite())
        return;
    _account->SetIsFavorite(value);
    RaisePropertyChanged(QStringLiteral("IsFavorite"));
}

void AccountItemViewModel::SetOtp(const QString& value) {
    // QString's == takes null and empty as equal, so being null is compared as well; otherwise a
    // change between the two would go unannounced.
    if (_otp == value && _otp.isNull() == value.isNull())
        return;
    _otp = value;
    emit PropertyChanged(OtpName);
    emit OtpChanged();
}

void AccountItemViewModel::SetIsSelected(bool value) {
    SetField(_isSelected, value, QStringLiteral("IsSelected"));
}

void AccountItemViewModel::SetRemainingSeconds(int value) {
    if (_remainingSeconds == value)
        return;
    // Stored before the signals, since the label and the angle are computed from it when they are
    // read.
    _remainingSeconds = value;
    emit PropertyChanged(RemainingSecondsName);
    emit RemainingSecondsChanged();
    emit PropertyChanged(RemainingLabelName);
    emit RemainingLabelChanged();
    emit PropertyChanged(ProgressAngleName);
    emit ProgressAngleChanged();
}

QString AccountItemViewModel::RemainingLabel() const {
    if (_account->Type() != OtpType::Totp)
        return QStringLiteral("计数器模式");
    return QStringLiteral("剩余 ") + QString::number(_remainingSeconds) + u's';
}

double AccountItemViewModel::ProgressAngle() const {
    const int period = _account->Period();
    // Dividing by a period of 0 would give NaN or infinity as the angle.
    if (period <= 0)
        return 0;
    // With 15 of 30 seconds left this is 15 / 30 * 360 = 180. Without the cast the integer
    // division would give 0 until the period is full again.
    return double(_remainingSeconds) / period * 360.0;
}

void AccountItemViewModel::RefreshOtp(DateTime utcNow) {
    // The type is not looked at here; the list calls this for time-based accounts only.
    const TotpCodeCache::Reading reading =
        _codes.Read(_account->Secret(), _account->Digits(), _account->Period(), utcNow);
    SetOtp(reading.Code);
    SetRemainingSeconds(reading.RemainingSeconds);
}

void AccountItemViewModel::UpdateFrom(const ::Account& account) {
    _account->SetName(account.Name());
    _account->SetIssuer(account.Issuer());
    _account->SetSecret(account.Secret());
    _account->SetType(account.Type());
    _account->SetDigits(account.Digits());
    _account->SetPeriod(account.Period());
    _account->SetCounter(account.Counter());
    _account->SetGroup(account.Group());
    _account->SetIcon(account.Icon());
    _account->SetIsFavorite(account.IsFavorite());
    // Comes after SetIssuer, whose value it reads, and before the announcements, because views
    // read the icon again in response to them.
    ResolveIcon();
    for (const char* name : {"Name", "DisplayName", "Issuer", "DisplayIssuer", "IssuerSvgContent",
                             "IssuerIconImage", "HasIssuerIcon"})
        RaisePropertyChanged(QLatin1String(name));
}

void AccountItemViewModel::NotifyIconColorChanged() {
    RaisePropertyChanged(QStringLiteral("IssuerIconImage"));
}

void AccountItemViewModel::ResolveIcon() {
    // Forces a new registration at the next read; with the old id the card would go on showing the
    // previous issuer's icon.
    _iconId = -1;
    const auto match = BuiltInServiceProviders::MatchByName(_account->Issuer());
    // No match leaves the text null, so HasIssuerIcon is false and IssuerIconImage is empty.
    _issuerSvgContent = match ? match->first : QString();
}
