#include "UiTypes.h"

namespace {

// The singletons belong to the running UiApplication, not to the engine that asks for them.
template <typename T> T* CppOwned(QJSEngine* engine, T* object) {
    if (object == nullptr) {
        qWarning("QML asked for a UI singleton while no UiApplication runs");
        return nullptr;
    }
    engine->setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

ApplicationResources* LangForeign::create(QQmlEngine*, QJSEngine* engine) {
    UiApplication* app = UiApplication::Instance();
    return CppOwned(engine, app != nullptr ? &app->Resources() : nullptr);
}

UiApplication* UiApplicationForeign::create(QQmlEngine*, QJSEngine* engine) {
    return CppOwned(engine, UiApplication::Instance());
}
