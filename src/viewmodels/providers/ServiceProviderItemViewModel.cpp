/*
 * Presents one provider record as bindable properties and works out which of them to announce when
 * the record is replaced. Reset swaps the record first and then compares old with new, so a view
 * that reads a property on a notification gets the new value. The icon is registered at the first
 * read of IconImage and its id is kept until the icon's path or color changes.
 */
#include "viewmodels/providers/ServiceProviderItemViewModel.h"

#include "utils/SvgImageHelper.h"

namespace {

constexpr int Unregistered = -2;

} // namespace

ServiceProviderItemViewModel::ServiceProviderItemViewModel(ServiceProviderPtr provider,
                                                           int usageCount, QObject* parent)
    : ViewModelBase(parent), _provider(std::move(provider)), _usageCount(usageCount) {}

void ServiceProviderItemViewModel::Reset(ServiceProviderPtr provider, int usageCount) {
    // The old record is held until the end of the method, because the getters already answer from
    // the new one.
    const ServiceProviderPtr old = std::exchange(_provider, std::move(provider));
    const auto differs = [](const QString& a, const QString& b) {
        // Qt's == treats a null and an empty string as equal, so a description going from null to
        // "" would pass unnoticed without the second test.
        return a != b || a.isNull() != b.isNull();
    };
    if (differs(old->Name(), Name()))
        RaisePropertyChanged(QStringLiteral("Name"));
    if (differs(old->Description(), Description()))
        RaisePropertyChanged(QStringLiteral("Description"));
    if (old->IsBuiltIn() != IsBuiltIn()) {
        RaisePropertyChanged(QStringLiteral("IsBuiltIn"));
        RaisePropertyChanged(QStringLiteral("IsNotBuiltIn"));
    }
    const bool iconChanged =
        differs(old->IconPath(), IconPath()) || differs(old->IconColor(), IconColor());
    if (iconChanged) {
        // Forgotten before the notifications, since a view may read IconImage while handling them
        // and would otherwise get the old picture's URL.
        _iconId = Unregistered;
        RaisePropertyChanged(QStringLiteral("IconPath"));
        RaisePropertyChanged(QStringLiteral("IconColor"));
        RaisePropertyChanged(QStringLiteral("HasIcon"));
        RaisePropertyChanged(QStringLiteral("IconImage"));
    }
    SetUsageCount(usageCount);
}

void ServiceProviderItemViewModel::SetUsageCount(int value) {
    SetField(_usageCount, value, QStringLiteral("UsageCount"));
}

QString ServiceProviderItemViewModel::IconImage() {
    // The text registered is the whole SVG document, so a color change matters for path data,
    // where the color is part of that text.
    if (_iconId == Unregistered)
        _iconId = SvgImageHelper::Register(GetSvgContent());
    return SvgImageHelper::ImageUrl(_iconId, IconSize, IconSize);
}

QString ServiceProviderItemViewModel::GetSvgContent() const {
    const QString path = IconPath();
    if (path.isEmpty())
        return {};
    return SvgImageHelper::IsFullSvg(path) ? path
                                           : SvgImageHelper::WrapPathDataAsSvg(path, IconColor());
}

void ServiceProviderItemViewModel::OnLanguageChanged() {
    RaisePropertyChanged(QStringLiteral("Name"));
    RaisePropertyChanged(QStringLiteral("Description"));
}

void ServiceProviderItemViewModel::NotifyIconColorChanged() {
    // The id stays: the icon's text is the same, and the views just have to fetch the picture
    // again.
    RaisePropertyChanged(QStringLiteral("IconImage"));
}
