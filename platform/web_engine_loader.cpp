#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "platform/web_engine.hpp"

namespace quotivo::platform {

namespace {

html_view_engine*& loaded() {
    static html_view_engine* engine = nullptr;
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

void say(const QString& why) {
    std::fprintf(stderr, "quotivo: %s; the page is drawn by the light view\n", qPrintable(why));
}

}  // namespace

html_view_engine* web_engine_module() {
    static bool tried = false;
    if (tried) return loaded();
    tried = true;
    const QStringList files = module_files();
    const auto found = std::find_if(files.begin(), files.end(),
                                    [](const QString& f) { return QFileInfo(f).isFile(); });
    if (found == files.end()) {
        say(QStringLiteral("the web engine module is in none of: %1")
                .arg(files.join(QStringLiteral(", "))));
        return nullptr;
    }
    // The loader reads the module's metadata from the file before it maps any code: a
    // damaged file, one that is no plugin of ours, or one built against another Qt is
    // refused with the reason, and never loaded.
    QPluginLoader module(*found);
    const QJsonObject meta = module.metaData();
    if (meta.isEmpty()) {
        say(QStringLiteral("the web engine module %1 cannot be used: %2")
                .arg(*found, module.errorString()));
        return nullptr;
    }
    if (meta.value(QLatin1String("IID")).toString() !=
        QLatin1String(QUOTIVO_HTML_VIEW_ENGINE_IID)) {
        say(QStringLiteral("%1 is not the web engine module of this version").arg(*found));
        return nullptr;
    }
    // Never unloaded: its views and the engine's threads live as long as the app.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    html_view_engine* engine = qobject_cast<html_view_engine*>(module.instance());
    if (!engine) {
        say(QStringLiteral("the web engine module %1 cannot be loaded: %2")
                .arg(*found, module.errorString()));
        return nullptr;
    }
    loaded() = engine;
    return engine;
}

html_view_engine* web_engine_if_loaded() { return loaded(); }

}  // namespace quotivo::platform
