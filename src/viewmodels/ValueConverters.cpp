#include "viewmodels/ValueConverters.h"

#include "viewmodels/UiText.h"

#include <stdexcept>

namespace {

// The text of `whenTrue` or `whenFalse` for a boolean; `otherwise` for anything else.
QVariant FlagCaption(const QVariant& value, const char* whenTrue, const char* whenFalse,
                     const char* otherwise) {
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
    if (value.typeId() != QMetaType::QString)
        return value;
    return UiText::Get(value.toString());
}

QVariant DynamicResourceConverter::ConvertBack(const QVariant&) const {
    NotImplemented();
}
