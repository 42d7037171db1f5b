#pragma once

#include "models/Account.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>

class IOtpService;

// One account card of the account page, with the code shown on it.
class AccountItemViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY AccountChanged)
    Q_PROPERTY(QString Issuer READ Issuer NOTIFY AccountChanged)
    Q_PROPERTY(QString Code READ Code NOTIFY CodeChanged)
    Q_PROPERTY(int RemainingSeconds READ RemainingSeconds NOTIFY RemainingSecondsChanged)

public:
    explicit AccountItemViewModel(AccountPtr account, QObject* parent = nullptr);

    const AccountPtr& Account() const { return _account; }
    void SetAccount(AccountPtr account);
    QUuid Id() const { return _account->Id(); }
    QString Name() const { return _account->Name(); }
    QString Issuer() const { return _account->Issuer(); }
    const QString& Code() const { return _code; }
    int RemainingSeconds() const { return _remainingSeconds; }

    // The current code of a time-based account; counter-based accounts, and secrets that give
    // no code, show none.
    void UpdateCode(const IOtpService& otpService);

signals:
    void AccountChanged();
    void CodeChanged();
    void RemainingSecondsChanged();

private:
    AccountPtr _account;
    QString _code = QStringLiteral("");
    int _remainingSeconds = 0;
};
