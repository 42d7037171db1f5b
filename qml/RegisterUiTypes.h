#pragma once

class QQmlEngine;

// Makes the UI's C++ side known to QML under the module "Tolvane" and lets `engine` import the
// module from the resources:
//   Lang            the current UI texts (ApplicationResources)
//   UiApplication   the requested theme variant and whether the dark theme is in effect
//   SelectButtonTextConverter, MultiSelectButtonTextConverter, DynamicResourceConverter
// Call it for every engine before loading QML. A UiApplication must be running while QML is
// loaded, and the engine must not outlive it.
void RegisterUiTypes(QQmlEngine& engine);
