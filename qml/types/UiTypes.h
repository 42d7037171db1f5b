#pragma once

#include "viewmodels/ValueConverters.h"
#include "viewmodels/shell/UiApplication.h"

#include <QQmlEngine>

// The C++ side of the module "Tolvane", declared here so that QML tooling knows the types.

// The current UI texts: `text: Lang.revision >= 0 ? Lang.get("Lang.AppTitle") : ""`.
struct LangForeign {
    Q_GADGET
    QML_FOREIGN(ApplicationResources)
    QML_NAMED_ELEMENT(Lang)
    QML_SINGLETON

public:
    static ApplicationResources* create(QQmlEngine* qmlEngine, QJSEngine* engine);
};

// The requested theme variant and whether the dark theme is in effect (read by Theme).
struct UiApplicationForeign {
    Q_GADGET
    QML_FOREIGN(UiApplication)
    QML_NAMED_ELEMENT(UiApplication)
    QML_SINGLETON

public:
    static UiApplication* create(QQmlEngine* qmlEngine, QJSEngine* engine);
};

struct SelectButtonTextConverterForeign {
    Q_GADGET
    QML_FOREIGN(SelectButtonTextConverter)
    QML_NAMED_ELEMENT(SelectButtonTextConverter)
};

struct MultiSelectButtonTextConverterForeign {
    Q_GADGET
    QML_FOREIGN(MultiSelectButtonTextConverter)
    QML_NAMED_ELEMENT(MultiSelectButtonTextConverter)
};

struct DynamicResourceConverterForeign {
    Q_GADGET
    QML_FOREIGN(DynamicResourceConverter)
    QML_NAMED_ELEMENT(DynamicResourceConverter)
};

struct SvgToBitmapConverterForeign {
    Q_GADGET
    QML_FOREIGN(SvgToBitmapConverter)
    QML_NAMED_ELEMENT(SvgToBitmapConverter)
};

struct IconColorConverterForeign {
    Q_GADGET
    QML_FOREIGN(IconColorConverter)
    QML_NAMED_ELEMENT(IconColorConverter)
};
