#include "platform/application.hpp"

#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

namespace quotivo::platform {

QStringList application::engine_arguments(const QStringList& given, bool page_tree) {
#if QUOTIVO_WEB_ENGINE
    QStringList out;
    if (!given.contains(QStringLiteral("--webEngineArgs")))
        out << QStringLiteral("--webEngineArgs");
    // The pages run no scripts (only the scroll keys' one-liners): the script engine's
    // optimising tiers would be memory kept for nothing (WebAssembly goes too: lite mode
    // turns it off and would say so on standard error at every start). Flags the user
    // gives keep their say.
    const bool user_js = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--js-flags") ||
                         std::any_of(given.begin(), given.end(), [](const QString& a) {
                             return a.startsWith(QLatin1String("--js-flags"));
                         });
    if (!user_js) out << QStringLiteral("--js-flags=--lite-mode,--no-expose-wasm");
    if (geteuid() == 0) out << QStringLiteral("--no-sandbox");
    // The engine's own switch for this reads the environment, which would reach every
    // program the app starts; the renderer's switch does the same from here.
    if (page_tree && !qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        out << QStringLiteral("--force-renderer-accessibility");
    return out;
#else
    Q_UNUSED(given);
    Q_UNUSED(page_tree);
    return {};
#endif
}

application::prepared::prepared(const start_options& options, QTemporaryFile& screen_config,
                                int& argc, char**& argv, std::vector<QByteArray>& store,
                                std::vector<char*>& pointers) {
    const display where = options.where;
    QStringList given;
    for (int i = 0; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
    const QStringList extra = engine_arguments(given, options.page_tree);
    if (!extra.isEmpty()) {
        for (int i = 0; i < argc; ++i) store.emplace_back(argv[i]);
        for (const QString& a : extra) store.push_back(a.toLocal8Bit());
        for (QByteArray& a : store) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        argc = int(store.size());
        argv = pointers.data();
    }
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
#if QUOTIVO_WEB_ENGINE
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
}

application::application(int& argc, char** argv, const start_options& options)
    : argc_(argc),
      argv_(argv),
      prepared_(options, screen_config_, argc_, argv_, arg_store_, arg_pointers_),
      app_(argc_, argv_) {
    if (!options.name.isEmpty()) QApplication::setApplicationName(options.name);
    if (!options.version.isEmpty()) QApplication::setApplicationVersion(options.version);
    if (options.fonts) fonts::register_embedded();
}

}  // namespace quotivo::platform
