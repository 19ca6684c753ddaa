#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "platform/web_engine.hpp"

namespace quotivo::platform {

namespace {

web_engine*& loaded() {
    static web_engine* engine = nullptr;
    return engine;
}

// Installed beside the program's own libraries (the path from its bin folder is
// fixed when building). A program run from the build tree finds it in that tree;
// an installed one never looks there.
void* open_module() {
    const QString bin = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    QStringList folders = {bin + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FROM_BIN)};
    const QString tree = QFileInfo(QStringLiteral(QUOTIVO_BUILD_TREE)).canonicalFilePath();
    if (!tree.isEmpty() && bin.startsWith(tree + QLatin1Char('/')))
        folders << QStringLiteral(QUOTIVO_WEB_ENGINE_BUILD_DIR);
    for (const QString& folder : folders) {
        const QString file = folder + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FILE);
        if (QFileInfo(file).isFile())
            return dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    dlopen(QUOTIVO_WEB_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL);  // for dlerror's word on it
    return nullptr;
}

}  // namespace

web_engine* web_engine_module() {
    static bool tried = false;
    if (tried) return loaded();
    tried = true;
    void* module = open_module();
    if (!module) {
        std::fprintf(stderr, "quotivo: the web engine cannot be loaded: %s\n", dlerror());
        return nullptr;
    }
    // Never closed: its views and the engine's threads live as long as the app.
    auto make = reinterpret_cast<quotivo_web_engine_fn>(dlsym(module, "quotivo_web_engine"));
    if (!make) {
        std::fprintf(stderr, "quotivo: the web engine module is damaged: %s\n", dlerror());
        return nullptr;
    }
    loaded() = make();
    return loaded();
}

web_engine* web_engine_if_loaded() { return loaded(); }

}  // namespace quotivo::platform
