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

// The engine from the plugin file, or nullptr with the reason in why: the file's metadata
// is read and checked (a Qt plugin of this interface, built against this Qt) before any of
// its code is mapped, so a damaged or foreign file is refused, never loaded.
html_view_engine* load_web_engine(const QString& file, QString* why);

// The engine when it is loaded already, else nullptr: until then none of its views exists.
html_view_engine* web_engine_if_loaded();

}  // namespace quotivo::platform
