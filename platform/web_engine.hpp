#pragma once
// The web engine build's page engine: Qt WebEngine in a plugin of its own
// (web_engine/engine.cpp), loaded with QPluginLoader on first use. The engine's
// libraries are larger than the rest of the app together, and loading them with the
// program would hold up its first frame.
#include "platform/html_view_engine.hpp"

namespace quotivo::platform {

// The engine, its plugin loaded on the first call; nullptr, said once on standard error
// with the reason, when the plugin is missing, damaged or built against another Qt.
html_view_engine* web_engine_module();

// The engine when it is loaded already, else nullptr: until then none of its views exists.
html_view_engine* web_engine_if_loaded();

}  // namespace quotivo::platform
