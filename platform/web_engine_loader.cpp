#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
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
QStringList module_files() {
    const QString bin = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    QStringList folders = {bin + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FROM_BIN)};
    const QString tree = QFileInfo(QStringLiteral(QUOTIVO_BUILD_TREE)).canonicalFilePath();
    if (!tree.isEmpty() && bin.startsWith(tree + QLatin1Char('/')))
        folders << QStringLiteral(QUOTIVO_WEB_ENGINE_BUILD_DIR);
    QStringList files;
    for (const QString& folder : folders)
        files << QDir::cleanPath(folder + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FILE));
    return files;
}

}  // namespace

web_engine* web_engine_module() {
    static bool tried = false;
    if (tried) return loaded();
    tried = true;
    const QStringList files = module_files();
    const auto found = std::find_if(files.begin(), files.end(),
                                    [](const QString& f) { return QFileInfo(f).isFile(); });
    if (found == files.end()) {
        std::fprintf(stderr, "quotivo: the web engine module is in none of: %s\n",
                     qPrintable(files.join(QStringLiteral(", "))));
        return nullptr;
    }
    void* module = dlopen(QFile::encodeName(*found).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "quotivo: the web engine cannot be loaded: %s\n", dlerror());
        return nullptr;
    }
    // Never closed: its views and the engine's threads live as long as the app.
    auto make = reinterpret_cast<web_engine_entry>(dlsym(module, "quotivo_web_engine"));
    if (!make) {
        std::fprintf(stderr, "quotivo: the web engine module is damaged: %s\n", dlerror());
        return nullptr;
    }
    loaded() = make();
    return loaded();
}

web_engine* web_engine_if_loaded() { return loaded(); }

}  // namespace quotivo::platform
