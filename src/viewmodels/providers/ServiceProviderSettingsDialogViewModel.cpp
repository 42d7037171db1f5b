/*
 * Backs the form for editing a provider's name, description and icon, and packs the outcome into a
 * QVariant for the dialog to close with. The constructor builds a private icon list from copies,
 * the setters track edits, and Save checks the name before producing a result. ToVariant and
 * FromVariant are the two ends of that hand-over: an invalid variant from Save turns into no
 * result on the receiving side. Choosing the upload entry finishes later, in a callback that may
 * find the form already gone.
 */
#include "viewmodels/providers/ServiceProviderSettingsDialogViewModel.h"

#include "utils/SvgImageHelper.h"
#include "viewmodels/UiText.h"

#include <QVariantMap>

namespace {

const QString NameKey = QStringLiteral("Name");
const QString DescriptionKey = QStringLiteral("Description");
const QString IconPathKey = QStringLiteral("IconPath");
const QString IconColorKey = QStringLiteral("IconColor");

} // namespace

QVariant ServiceProviderSettingsResult::ToVariant() const {
    // An invalid variant keeps a null text null on the way back.
    const auto text = [](const QString& value) {
        return value.isNull() ? QVariant() : QVariant(value);
    };
    return QVariantMap{{NameKey, Name},
                       {DescriptionKey, text(Description)},
                       {IconPathKey, text(IconPath)},
                       {IconColorKey, text(IconColor)}};
}

std::optional<ServiceProviderSettingsResult>
ServiceProviderSettingsResult::FromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    // The name key marks a genuine result, as ToVariant writes it unconditionally. An invalid
    // variant converts to an empty map and ends here.
    if (!map.contains(NameKey))
        return std::nullopt;
    const auto text = [&](const QString& key) {
        const QVariant field = map.value(key);
        return field.isValid() ? field.toString() : QString();
    };
    return ServiceProviderSettingsResult{map.value(NameKey).toString(), text(DescriptionKey),
                                         text(IconPathKey), text(IconColorKey)};
}

ServiceProviderSettingsDialogViewModel::ServiceProviderSettingsDialogViewModel(
    const QString& name, const QString& description, const QString& iconPath,
    const QString& iconColor, const QList<IconOption*>& icons, QStringList otherNames,
    IDialogHost& dialogs, IMessageService& messages, QObject* parent)
    : QObject(parent), _providerName(name),
      _description(description.isNull() ? QStringLiteral("") : description),
      _otherNames(std::move(otherNames)), _dialogs(dialogs), _messages(messages) {
    QList<IconOption*> copies;
    // The clones belong to this form, so they live and die with it and not with the page's
    // entries.
    for (const IconOption* option : icons)
        copies.append(option->Clone(this));
    if (!iconPath.isEmpty()) {
        // Path data that cannot be wrapped stays as it is, so saving keeps it.
        const QString wrapped = SvgImageHelper::IsFullSvg(iconPath)
                                    ? iconPath
                                    : SvgImageHelper::WrapPathDataAsSvg(iconPath, iconColor);
        // Prepending makes the current icon the first entry, which the selection below relies on.
        copies.prepend(
            new IconOption(UiText::Get(QStringLiteral("Lang.ServiceProvider.CurrentIcon")),
                           wrapped.isNull() ? iconPath : wrapped, iconColor, false, this));
    }
    _icons.SyncTo(copies);
    // Without an icon, the no-icon entry: an icon uploaded on the page before is no choice of
    // this provider's.
    IconOption* first = iconPath.isEmpty() ? NoIconOption(_icons) : nullptr;
    // With an icon path this picks the prepended current icon. Without one it picks the no-icon
    // entry, then the first copy if there is no such entry, and null for an empty list.
    SetSelectedIcon(first != nullptr ? first : (copies.isEmpty() ? nullptr : copies.first()));
}

void ServiceProviderSettingsDialogViewModel::SetProviderName(const QString& value) {
    if (value == _providerName)
        return;
    _providerName = value;
    emit ProviderNameChanged();
    // The error was about the old name. CanSave needs no signal of its own, as it is announced
    // through ProviderNameChanged.
    SetErrorText(QString());
}

void ServiceProviderSettingsDialogViewModel::SetDescription(const QString& value) {
    if (value == _description)
        return;
    _description = value;
    emit DescriptionChanged();
}

void ServiceProviderSettingsDialogViewModel::OnIconSelectionChanged(int index) {
    if (index < 0 || index >= _icons.rowCount())
        return;
    IconOption* chosen = _icons.At(index);
    // A weak pointer, because the entry may be deleted while the file is being picked; going back
    // then selects nothing.
    const QPointer<IconOption> previous = _selectedIcon;
    // The upload entry is selected for the time being, until the callback below replaces it with
    // the uploaded icon or the previous entry.
    SetSelectedIcon(chosen);
    if (!chosen->IsUploadOption())
        return;
    PickSvgIcon(_dialogs, _messages, [form = QPointer(this), previous](std::optional<QString> svg) {
        if (form == nullptr)
            return;
        if (svg)
            form->SetSelectedIcon(PutUploadedIcon(form->_icons, *svg, form));
        else
            form->SetSelectedIcon(previous);
    });
}

QVariant ServiceProviderSettingsDialogViewModel::Save() {
    const QString name = _providerName.trimmed();
    if (name.isEmpty())
        return {};
    // The trimmed name is compared, so " openai " clashes with another provider's "OpenAI".
    if (_otherNames.contains(name, Qt::CaseInsensitive)) {
        SetErrorText(UiText::Get(QStringLiteral("Lang.ServiceProvider.NameExists")));
        return {};
    }
    const QString description = _description.trimmed();
    ServiceProviderSettingsResult result{name, description.isEmpty() ? QString() : description,
                                         QString(), QString()};
    // With no selection both icon texts stay null, which means no icon.
    if (_selectedIcon != nullptr) {
        result.IconPath = _selectedIcon->SvgContent();
        result.IconColor = _selectedIcon->Color();
    }
    return result.ToVariant();
}

void ServiceProviderSettingsDialogViewModel::SetSelectedIcon(IconOption* value) {
    // Announced also when the same entry moved, as after an upload.
    _selectedIcon = value;
    emit SelectedIconChanged();
}

void ServiceProviderSettingsDialogViewModel::SetErrorText(const QString& value) {
    if (value == _errorText)
        return;
    _errorText = value;
    emit ErrorTextChanged();
}
