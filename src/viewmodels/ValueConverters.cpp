/*
 * Converts bound values into what views display: captions, looked-up texts, icon URLs and colours.
 * The two button converters share FlagCaption, and the text converters read the language through
 * UiText. Input of an unexpected type gets a fallback result instead of an error, while each
 * ConvertBack throws through NotImplemented.
 */
#include "viewmodels/ValueConverters.h"

#include "models/ServiceProvider.h"
#include "utils/SvgImageHelper.h"
#include "viewmodels/UiText.h"

#include <QColor>

#include <stdexcept>

namespace {

// The text of `whenTrue` or `whenFalse` for a boolean; `otherwise` for anything else.
QVariant FlagCaption(const QVariant& value, const char* whenTrue, const char* whenFalse,
                     const char* otherwise) {
    // The type must be exactly bool: a number 1 or an unset value gets the fixed English caption,
    // without a dictionary lookup.
    if (value.typeId() != QMetaType::Bool)
        return QString::fromLatin1(otherwise);
    return UiText::Get(QString::fromLatin1(value.toBool() ? whenTrue : whenFalse));
}

[[noreturn]] void NotImplemented() {
    throw std::logic_error("ConvertBack is not implemented");
}

} // namespace

QVariant SelectButtonTextConverter::Convert(const QVariant& value) const {
    return FlagCaption(value, "Lang.CancelSelect", "Lang.Select", "Select");
}

QVariant SelectButtonTextConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}

QVariant MultiSelectButtonTextConverter::Convert(const QVariant& value) const {
    return FlagCaption(value, "Lang.Category.CancelMultiSelect", "Lang.Category.MultiSelect",
                       "Multi-Select");
}

QVariant MultiSelectButtonTextConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}

QVariant DynamicResourceConverter::Convert(const QVariant& value) const {
    // Tested before toString, which would turn a number into text and so change its type.
    if (value.typeId() != QMetaType::QString)
        return value;
    return UiText::Get(value.toString());
}

QVariant DynamicResourceConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}

QVariant SvgToBitmapConverter::Convert(const QVariant& value) const {
    // A value that holds no object yields null here, and qobject_cast passes null on, so the one
    // test below covers both cases.
    const auto* provider = qobject_cast<const ServiceProvider*>(value.value<QObject*>());
    if (provider == nullptr || provider->IconPath().isEmpty())
        return QStringLiteral("");
    const QString& icon = provider->IconPath();
    // A whole document keeps its own colours; IconColor is used only when bare path data has to be
    // wrapped.
    const QString svg = SvgImageHelper::IsFullSvg(icon)
                            ? icon
                            : SvgImageHelper::WrapPathDataAsSvg(icon, provider->IconColor());
    return SvgImageHelper::ImageUrl(SvgImageHelper::Register(svg), IconSize, IconSize);
}

QVariant SvgToBitmapConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}

QVariant IconColorConverter::Convert(const QVariant& value) const {
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    // Rejected up front, so an unknown name gives an empty variant and not an invalid colour.
    if (text.isEmpty() || !QColor::isValidColorName(text))
        return {};
    const QColor color(text);
    // All three channels must be within the limit: "#323232" is 50, 50, 50 and counts as dark,
    // "#333232" has red 51 and does not.
    const bool dark = color.red() <= DarkThreshold && color.green() <= DarkThreshold &&
                      color.blue() <= DarkThreshold;
    return IsDarkMode() && dark ? QColor(Qt::white) : color;
}

QVariant IconColorConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}

bool IconColorConverter::IsDarkMode() {
    return SvgImageHelper::IsDarkMode();
}
