#pragma once

#include <QObject>
#include <QVariant>

// Value converters for bindings. QML declares one and calls it in a binding, for example
//     SelectButtonTextConverter { id: selectButtonText }
//     text: selectButtonText.Convert(vm.IsSelectionMode)
// so the caption is produced again whenever the bound flag announces a change.
// ConvertBack is not supported: the bindings are one-way.

// Caption of the account list's selection button from its selection-mode flag.
class SelectButtonTextConverter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QVariant Convert(const QVariant& value) const;
    // Throws std::logic_error.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

// Caption of the categories page's multi-select button from its multi-select flag.
class MultiSelectButtonTextConverter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QVariant Convert(const QVariant& value) const;
    // Throws std::logic_error.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

// The resource whose key is the bound value: the current language's text of a "Lang." key;
// anything else (a number, an unknown key) comes back unchanged.
class DynamicResourceConverter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE QVariant Convert(const QVariant& value) const;
    // Throws std::logic_error.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

// A service provider's icon as an image URL at 32 by 32 pixels (see SvgImageHelper): its icon
// text when that is a whole SVG document, else its path data filled with its colour. The
// empty text for anything but a ServiceProvider with an icon.
class SvgToBitmapConverter : public QObject {
    Q_OBJECT

public:
    static constexpr int IconSize = 32;

    using QObject::QObject;
    Q_INVOKABLE QVariant Convert(const QVariant& value) const;
    // Throws std::logic_error.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
};

// A colour text (a "#" hex form or a colour name) as a colour; in the dark theme a colour whose
// red, green and blue are each at most DarkThreshold turns opaque white, so it stays visible.
// Nothing for anything else.
class IconColorConverter : public QObject {
    Q_OBJECT

public:
    static constexpr int DarkThreshold = 50;

    using QObject::QObject;
    Q_INVOKABLE QVariant Convert(const QVariant& value) const;
    // Throws std::logic_error.
    [[noreturn]] QVariant ConvertBack(const QVariant& value) const;
    static bool IsDarkMode();
};
