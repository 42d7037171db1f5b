#pragma once

#include "viewmodels/accounts/AccountFormViewModel.h"
#include "viewmodels/accounts/QrImportBatch.h"

#include <QFuture>
#include <QVariant>

class IDialogHost;

// The add-account dialog's form: a manual tab (0) with the account fields, a link tab (1) that
// parses an otpauth:// or otpauth-migration:// link as it is typed into the same fields, and a
// tab of QR pictures (2) whose rows say which decoded accounts are stored already. It stores
// nothing: Save gives the new accounts to the caller.
//
// UI thread only. Pictures are read and decoded on the worker pool while IsBusy is true; the rows
// come back in the pictures' order. Nothing throws out of it: input it refuses keeps the dialog
// open with ErrorText, UrlParseStatus or QrStatusText saying why.
class UnifiedAddAccountViewModel : public AccountFormViewModel {
    Q_OBJECT
    Q_PROPERTY(int SelectedTabIndex READ SelectedTabIndex WRITE SetSelectedTabIndex NOTIFY
                   SelectedTabIndexChanged)
    Q_PROPERTY(QString OtpAuthUrl READ OtpAuthUrl WRITE SetOtpAuthUrl NOTIFY OtpAuthUrlChanged)
    Q_PROPERTY(QString UrlParseStatus READ UrlParseStatus NOTIFY UrlParseStatusChanged)
    Q_PROPERTY(bool IsUrlValid READ IsUrlValid NOTIFY IsUrlValidChanged)
    // Green or red by IsUrlValid; the dialog colours the status from Theme by IsUrlValid.
    Q_PROPERTY(
        QString UrlParseStatusColor READ UrlParseStatusColor NOTIFY UrlParseStatusColorChanged)
    Q_PROPERTY(QrImportItemListModel* QrItems READ QrItems CONSTANT)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged)
    Q_PROPERTY(QString QrStatusText READ QrStatusText NOTIFY QrStatusTextChanged)
    Q_PROPERTY(QString QrSummaryText READ QrSummaryText NOTIFY QrSummaryTextChanged)

public:
    static constexpr int ManualTab = 0;
    static constexpr int LinkTab = 1;
    static constexpr int QrTab = 2;

    // `dialogs` opens the picture picker; without it the picture button does nothing.
    UnifiedAddAccountViewModel(const CategoryList& categories,
                               const ServiceProviderList& serviceProviders,
                               const AccountList& existingAccounts, IDialogHost* dialogs = nullptr,
                               QObject* parent = nullptr);

    int SelectedTabIndex() const { return _selectedTabIndex; }
    void SetSelectedTabIndex(int value);

    const QString& OtpAuthUrl() const { return _otpAuthUrl; }
    void SetOtpAuthUrl(const QString& value);
    const QString& UrlParseStatus() const { return _urlParseStatus; }
    bool IsUrlValid() const { return _isUrlValid; }
    QString UrlParseStatusColor() const;
    // The accounts of the last link that parsed: one, or every account of a migration link.
    const AccountList& LinkAccounts() const { return _linkAccounts; }

    QrImportItemListModel* QrItems() const { return _qr->Items(); }
    bool IsBusy() const { return _qr->IsBusy(); }
    const QString& QrStatusText() const { return _qr->StatusText(); }
    QString QrSummaryText() const { return _qr->SummaryText(); }

    // Reads the pictures into rows after those listed; the future finishes once the rows are in.
    QFuture<void> AddQrImagesAsync(const QrImportImageSources& sources);
    // The picture picker over the dialog: several pictures of the five picture types.
    Q_INVOKABLE void SelectQrImages();
    Q_INVOKABLE void ClearQrImages();

    // The fields as a new account in the selected category; none, with ErrorText saying why,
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
    void OtpAuthUrlChanged();
    void UrlParseStatusChanged();
    void IsUrlValidChanged();
    void UrlParseStatusColorChanged();
    void IsBusyChanged();
    void QrStatusTextChanged();
    void QrSummaryTextChanged();

private:
    void ValidateAndParseUrl();
    void LoadAccountData(const Account& account);
    void SetUrlResult(const QString& status, bool valid);

    int _selectedTabIndex = ManualTab;
    QString _otpAuthUrl = QStringLiteral("");
    QString _urlParseStatus = QStringLiteral("");
    bool _isUrlValid = false;
    AccountList _linkAccounts;
    QrImportBatch* _qr;
};
