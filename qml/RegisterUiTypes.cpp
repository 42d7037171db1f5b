/*
 * Makes the C++ side of the QML module known to an engine. Two singletons are handed out from the
 * running UiApplication through callbacks that QML runs on first use, while the converters are
 * plain types that views create themselves. Type registration is process-wide, whereas the import
 * path is set on each engine passed in.
 */
#include "RegisterUiTypes.h"

#include "viewmodels/UiApplication.h"
#include "viewmodels/ValueConverters.h"

#include <QQmlEngine>

namespace {

constexpr const char* kUri = "Tolvane";

// The objects belong to the running UiApplication, not to the engine that asks for them.
QObject* CppOwned(QJSEngine* engine, QObject* object) {
    // An engine takes ownership of an object returned by a singleton callback unless told
    // otherwise, and would delete it on its own destruction.
    engine->setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

void RegisterTypesOnce() {
    qmlRegisterSingletonType<ApplicationResources>(
        kUri, 1, 0, "Lang", [](QQmlEngine*, QJSEngine* engine) -> QObject* {
            return CppOwned(engine, &UiApplication::Instance()->Resources());
        });
    qmlRegisterSingletonType<UiApplication>(kUri, 1, 0, "UiApplication",
                                            [](QQmlEngine*, QJSEngine* engine) -> QObject* {
                                                return CppOwned(engine, UiApplication::Instance());
                                            });
    qmlRegisterType<SelectButtonTextConverter>(kUri, 1, 0, "SelectButtonTextConverter");
    qmlRegisterType<MultiSelectButtonTextConverter>(kUri, 1, 0, "MultiSelectButtonTextConverter");
    qmlRegisterType<DynamicResourceConverter>(kUri, 1, 0, "DynamicResourceConverter");
}

} // namespace

void RegisterUiTypes(QQmlEngine& engine) {
    // The comma expression runs the registration and yields true; a static local is initialised
    // once, so a second engine skips it.
    static const bool registered = (RegisterTypesOnce(), true);
    Q_UNUSED(registered)
    engine.addImportPath(QStringLiteral("qrc:/"));
}
