#pragma once

#include "viewmodels/providers/IconOption.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class IDialogHost;
class IMessageService;

// What the provider dialog gives back: the trimmed name (never blank), the trimmed description
// (null when blank) and the chosen icon's text and colour (null for no icon).
struct ServiceProviderSettingsResult {
    QString Name = QStringLiteral("");
    QString Description;
    QString IconPath;
    QString IconColor;

    QVariant ToVariant() const;
    // None for anything but a result of ToVariant (a dialog closed without saving).
    static std::optional<ServiceProviderSettingsResult> FromVariant(const QVariant& value);
};

// The provider dialog's form: a provider's name, description and icon as edited. The icon
// picker lists the provider's current icon first (when it has one), then copies of the page's
// entries; choosing the upload entry asks for an SVG file. UI thread only.
class ServiceProviderSettingsDialogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        QString ProviderName READ ProviderName WRITE SetProviderName NOTIFY ProviderNameChanged)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription NOTIFY DescriptionChanged)
    Q_PROPERTY(QAbstractItemModel* Icons READ IconsModel CONSTANT)
    Q_PROPERTY(IconOption* SelectedIcon READ SelectedIcon NOTIFY SelectedIconChanged)
    Q_PROPERTY(int SelectedIconIndex READ SelectedIconIndex NOTIFY SelectedIconChanged)
    // Why Save did not close the dialog; empty while there is nothing to say.
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY ErrorTextChanged)
    Q_PROPERTY(bool CanSave READ CanSave NOTIFY ProviderNameChanged)

public:
    // `icons` are copied; `otherNames` are the names of every other provider, which the name
    // must differ from, ignoring letter case. The upload entry picks files through `dialogs`
    // and warns of a refused file through `messages`.
    ServiceProviderSettingsDialogViewModel(const QString& name, const QString& description,
                                           const QString& iconPath, const QString& iconColor,
                                           const QList<IconOption*>& icons, QStringList otherNames,
                                           IDialogHost& dialogs, IMessageService& messages,
                                           QObject* parent = nullptr);

    const QString& ProviderName() const { return _providerName; }
    void SetProviderName(const QString& value);
    const QString& Description() const { return _description; }
    void SetDescription(const QString& value);
    const QList<IconOption*>& Icons() const { return _icons.Items(); }
    QAbstractItemModel* IconsModel() { return &_icons; }
    IconOption* SelectedIcon() const { return _selectedIcon; }
    int SelectedIconIndex() const { return _icons.IndexOf(_selectedIcon); }
    const QString& ErrorText() const { return _errorText; }
    bool CanSave() const { return !_providerName.trimmed().isEmpty(); }

    // The user chose the entry at `index`; the upload entry asks for a file and selects the
    // uploaded icon, or goes back to the entry selected before.
    Q_INVOKABLE void OnIconSelectionChanged(int index);
    // The result (ServiceProviderSettingsResult::ToVariant) to close with, or nothing when the
    // dialog stays open: silently for a blank name, with ErrorText for a name another provider
    // has.
    Q_INVOKABLE QVariant Save();

signals:
    void ProviderNameChanged();
    void DescriptionChanged();
    void SelectedIconChanged();
    void ErrorTextChanged();

private:
    void SetSelectedIcon(IconOption* value);
    void SetErrorText(const QString& value);

    QString _providerName;
    QString _description;
    IconOptionList _icons;
    QPointer<IconOption> _selectedIcon;
    QStringList _otherNames;
    IDialogHost& _dialogs;
    IMessageService& _messages;
    QString _errorText;
};
