#include "platform/application.hpp"

#include <unistd.h>

#include <cstdlib>

#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

namespace quotivo::platform {

application::prepared::prepared(display where, QTemporaryFile& screen_config) {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    switch (where) {
    case display::as_named:
        break;
    case display::offscreen_unless_named:
        if (named.isEmpty()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        break;
    case display::large_offscreen_unless_named:
        if (named.isEmpty() || named == "offscreen") system::use_large_offscreen(screen_config);
        break;
    case display::large_offscreen:
        system::use_large_offscreen(screen_config);
        break;
    }
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

application::application(int& argc, char** argv, const start_options& options)
    : prepared_(options.where, screen_config_), app_(argc, argv) {
    if (!options.name.isEmpty()) QApplication::setApplicationName(options.name);
    if (!options.version.isEmpty()) QApplication::setApplicationVersion(options.version);
    if (options.fonts) fonts::register_embedded();
}

}  // namespace quotivo::platform
