#pragma once

#include "models/Account.h"
#include "utils/TotpCodeCache.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

class AccountListViewModel;

// One account card of the account page. It wraps its Account and reads the model's values at
// every read, so a change of the model shows at the next read; it shortens the name and issuer
// for display, names its issuer's icon by an image URL, and holds the code and countdown that
// the account list refreshes every second. UI thread only.
class AccountItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(QString DisplayName READ DisplayName NOTIFY DisplayNameChanged)
    Q_PROPERTY(QString Issuer READ Issuer NOTIFY IssuerChanged)
    Q_PROPERTY(QString DisplayIssuer READ DisplayIssuer NOTIFY DisplayIssuerChanged)
    Q_PROPERTY(QString IssuerSvgContent READ IssuerSvgContent NOTIFY IssuerSvgContentChanged)
    // The URL of the issuer's icon for the image provider, or the empty text.
    Q_PROPERTY(QString IssuerIconImage READ IssuerIconImage NOTIFY IssuerIconImageChanged)
    Q_PROPERTY(bool HasIssuerIcon READ HasIssuerIcon NOTIFY HasIssuerIconChanged)
    Q_PROPERTY(bool IsFavorite READ IsFavorite WRITE SetIsFavorite NOTIFY IsFavoriteChanged)
    Q_PROPERTY(QString Otp READ Otp NOTIFY OtpChanged)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)
    Q_PROPERTY(int RemainingSeconds READ RemainingSeconds NOTIFY RemainingSecondsChanged)
    Q_PROPERTY(QString RemainingLabel READ RemainingLabel NOTIFY RemainingLabelChanged)
    Q_PROPERTY(double ProgressAngle READ ProgressAngle NOTIFY ProgressAngleChanged)

public:
    // Longer names and issuers are cut to this many UTF-16 units and "...".
    static constexpr int DisplayLength = 20;

    // Finds the issuer's icon; announces nothing. The owning list makes its cards its children
    // and sets itself as their ParentViewModel.
    explicit AccountItemViewModel(AccountPtr account, QObject* parent = nullptr);

    const AccountPtr& Account() const { return _account; }
    // The owning list; none until it is set. Not announced.
    AccountListViewModel* ParentViewModel() const { return _parentViewModel; }
    void SetParentViewModel(AccountListViewModel* value) { _parentViewModel = value; }

    QUuid Id() const { return _account->Id(); }
    QString Name() const { return _account->Name(); }
    QString DisplayName() const;
    QString Issuer() const { return _account->Issuer(); }
    QString DisplayIssuer() const;
    const QString& IssuerSvgContent() const { return _issuerSvgContent; }
    // Registers the icon on first read after it was resolved.
    QString IssuerIconImage();
    bool HasIssuerIcon() const { return !_issuerSvgContent.isEmpty(); }
    OtpType Type() const { return _account->Type(); }
    int Digits() const { return _account->Digits(); }
    int Period() const { return _account->Period(); }
    int Counter() const { return _account->Counter(); }

    bool IsFavorite() const { return _account->IsFavorite(); }
    // Changes the model's flag (which announces it) and then announces it on the card.
    void SetIsFavorite(bool value);
    const QString& Otp() const { return _otp; }
    void SetOtp(const QString& value);
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value);
    int RemainingSeconds() const { return _remainingSeconds; }
    // Announces RemainingSeconds, RemainingLabel and ProgressAngle, in this order.
    void SetRemainingSeconds(int value);
    QString RemainingLabel() const;
    // The countdown ring's sector: 360 at the start of a period, towards 0 at its end.
    double ProgressAngle() const;

    // The code and countdown at `utcNow` for a time-based account, computed once per time step.
    // A period below 1 or a digit count outside 1..10 shows the empty code and 0 seconds.
    // Throws std::runtime_error when the HMAC fails.
    void RefreshOtp(DateTime utcNow);

    // Takes over the other account's values (not its Id, sort order or times) and announces
    // the texts and the icon.
    void UpdateFrom(const ::Account& account);
    // Announces IssuerIconImage so views ask for the icon again; the list clears the icon cache
    // first, which starts a new generation of the URLs and so a new picture.
    void NotifyIconColorChanged();
    // Finds the icon of the built-in provider that matches the issuer; announces nothing.
    void ResolveIcon();

signals:
    void NameChanged();
    void DisplayNameChanged();
    void IssuerChanged();
    void DisplayIssuerChanged();
    void IssuerSvgContentChanged();
    void IssuerIconImageChanged();
    void HasIssuerIconChanged();
    void IsFavoriteChanged();
    void OtpChanged();
    void IsSelectedChanged();
    void RemainingSecondsChanged();
    void RemainingLabelChanged();
    void ProgressAngleChanged();

private:
    AccountPtr _account;
    AccountListViewModel* _parentViewModel = nullptr;
    QString _otp = QStringLiteral("");
    int _remainingSeconds = 0;
    bool _isSelected = false;
    QString _issuerSvgContent;
    // -1 until the icon is first read after it was resolved.
    int _iconId = -1;
    TotpCodeCache _codes;
};
