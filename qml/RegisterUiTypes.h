#pragma once

class QQmlEngine;

// Makes the module "Tolvane" importable in `engine`: registers its C++ types (once per process;
// see types/), adds the import path "qrc:/", where the module's QML files are compiled in, and
// the image provider of the views' icons.
// Call it for every engine before loading QML. A UiApplication must be running while QML is
// loaded, and the engine must not outlive it.
void RegisterUiTypes(QQmlEngine& engine);
