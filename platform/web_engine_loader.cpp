#include <elf.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/web_engine.hpp"

namespace quotivo::platform {

namespace {

html_view_engine*& loaded() {
    static html_view_engine* engine = nullptr;
    return engine;
}

// The top of the build tree the program runs from: every folder of a build tree holds
// CMake's cmake_install.cmake, and its top the CMakeCache.txt. Empty for an installed
// program, whose folder holds neither.
QString build_tree(const QString& bin) {
    QDir dir(bin);
    while (dir.exists(QStringLiteral("cmake_install.cmake"))) {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) return dir.path();
        if (!dir.cdUp()) break;
    }
    return QString();
}

// Installed beside the program's own libraries (the path from its bin folder is
// fixed when building). A program run from the build tree finds it in that tree;
// an installed one never looks there.
QStringList module_files() {
    const QString bin = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    QStringList folders = {bin + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FROM_BIN)};
    if (const QString tree = build_tree(bin); !tree.isEmpty())
        folders << tree + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FROM_TREE);
    QStringList files;
    for (const QString& folder : folders)
        files << QDir::cleanPath(folder + QStringLiteral("/" QUOTIVO_WEB_ENGINE_FILE));
    return files;
}

// The dynamic loader maps the segments the ELF headers name and trusts them to be in the
// file: a truncated copy dies of SIGBUS inside dlopen, before Qt can say a word, and Qt's
// metadata check reads only the start. So the headers are checked against the file's size
// first: every loaded segment and the section table (the file's end) must be there.
QString elf_damage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const qint64 size = f.size();
    Elf64_Ehdr eh{};
    if (f.read(reinterpret_cast<char*>(&eh), sizeof eh) != qint64(sizeof eh) ||
        std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
        return QStringLiteral("not a 64-bit ELF file");
    const auto beyond = [size](quint64 offset, quint64 length) {
        return offset > quint64(size) || length > quint64(size) - offset;
    };
    if (eh.e_phentsize != sizeof(Elf64_Phdr) ||
        beyond(eh.e_phoff, quint64(eh.e_phnum) * sizeof(Elf64_Phdr)))
        return QStringLiteral("its program headers are cut off");
    if (eh.e_shnum && (eh.e_shentsize != sizeof(Elf64_Shdr) ||
                       beyond(eh.e_shoff, quint64(eh.e_shnum) * sizeof(Elf64_Shdr))))
        return QStringLiteral("the file is cut short (%1 bytes)").arg(size);
    if (!f.seek(qint64(eh.e_phoff))) return f.errorString();
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph{};
        if (f.read(reinterpret_cast<char*>(&ph), sizeof ph) != qint64(sizeof ph))
            return QStringLiteral("its program headers are cut off");
        if (ph.p_type == PT_LOAD && beyond(ph.p_offset, ph.p_filesz))
            return QStringLiteral("the file is cut short (%1 bytes)").arg(size);
    }
    return QString();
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
    QString why;
    html_view_engine* engine = load_web_engine(*found, &why);
    if (!engine) {
        say(why);
        return nullptr;
    }
    loaded() = engine;
    return engine;
}

html_view_engine* load_web_engine(const QString& file, QString* why) {
    if (const QString damage = elf_damage(file); !damage.isEmpty()) {
        *why = QStringLiteral("the web engine module %1 is damaged: %2").arg(file, damage);
        return nullptr;
    }
    QPluginLoader module(file);
    const QJsonObject meta = module.metaData();
    if (meta.isEmpty()) {
        *why = QStringLiteral("the web engine module %1 cannot be used: %2")
                   .arg(file, module.errorString());
        return nullptr;
    }
    if (meta.value(QLatin1String("IID")).toString() !=
        QLatin1String(QUOTIVO_HTML_VIEW_ENGINE_IID)) {
        *why = QStringLiteral("%1 is not a web engine module of this version").arg(file);
        return nullptr;
    }
    // Never unloaded: its views and the engine's threads live as long as the app.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    auto* engine = qobject_cast<html_view_engine*>(module.instance());
    if (!engine)
        *why = QStringLiteral("the web engine module %1 cannot be loaded: %2")
                   .arg(file, module.errorString());
    return engine;
}

html_view_engine* web_engine_if_loaded() { return loaded(); }

}  // namespace quotivo::platform
