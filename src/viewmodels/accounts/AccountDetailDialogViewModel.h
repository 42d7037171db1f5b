#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

// What the account details dialog shows of one account: name, issuer, secret, type, digits and
// period, read from the account list's own model at every read and announced again when the
// model changes, so an open dialog follows the account. UI thread only.
class AccountDetailDialogViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(QString Issuer READ Issuer NOTIFY IssuerChanged)
    Q_PROPERTY(QString Secret READ Secret NOTIFY SecretChanged)
    // "Totp" or "Hotp".
    Q_PROPERTY(QString Type READ Type NOTIFY TypeChanged)
    Q_PROPERTY(int Digits READ Digits NOTIFY DigitsChanged)
    Q_PROPERTY(int Period READ Period NOTIFY PeriodChanged)

public:
    explicit AccountDetailDialogViewModel(AccountPtr account, QObject* parent = nullptr);

    const AccountPtr& Account() const { return _account; }
    QString Name() const { return _account->Name(); }
    QString Issuer() const { return _account->Issuer(); }
    QString Secret() const { return _account->Secret(); }
    QString Type() const;
    int Digits() const { return _account->Digits(); }
    int Period() const { return _account->Period(); }

signals:
    void NameChanged();
    void IssuerChanged();
    void SecretChanged();
    void TypeChanged();
    void DigitsChanged();
    void PeriodChanged();

private:
    AccountPtr _account;
};
