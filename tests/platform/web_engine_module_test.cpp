// The web engine's plugin is checked before it is loaded: a damaged copy, a file that is no
// plugin, or a plugin of something else is refused with the reason, and the app goes on
// (the light view draws the page). A damaged module once killed every start inside dlopen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include "platform/html_view_engine.hpp"
#include "platform/web_engine.hpp"

using quotivo::platform::load_web_engine;

namespace {

QByteArray plugin_bytes() {
    QFile f(QStringLiteral(QUOTIVO_WEB_ENGINE_PLUGIN));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(web_engine_module, a_damaged_or_foreign_file_is_refused_with_the_reason) {
    const QByteArray whole = plugin_bytes();
    ASSERT_GT(whole.size(), 4096);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct refused_case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"the ELF header only", whole.left(64)},
        {"the first 4 kB", whole.left(4096)},
        {"cut in half", whole.left(whole.size() / 2)},
        {"short of its last kilobyte", whole.left(whole.size() - 1024)},
        {"text", QByteArray("not a plugin\n")},
    };
    int n = 0;
    for (const refused_case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("quotivo_web_engine_%1.so").arg(n++));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        QString why;
        EXPECT_EQ(load_web_engine(file, &why), nullptr) << c.what;
        EXPECT_TRUE(why.contains(file)) << c.what << ": " << why.toStdString();
    }

    QString why;
    EXPECT_EQ(load_web_engine(dir.filePath(QStringLiteral("missing.so")), &why), nullptr);
    EXPECT_FALSE(why.isEmpty());

    // A sound Qt plugin of another interface: Qt's own SVG image reader.
    const QString svg =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats/libqsvg.so");
    ASSERT_TRUE(QFile::exists(svg)) << svg.toStdString() << " (libqt6svg6, scripts/setup)";
    why.clear();
    EXPECT_EQ(load_web_engine(svg, &why), nullptr);
    EXPECT_TRUE(why.contains(QLatin1String("not a web engine module"))) << why.toStdString();

    why.clear();
    quotivo::platform::html_view_engine* engine =
        load_web_engine(QStringLiteral(QUOTIVO_WEB_ENGINE_PLUGIN), &why);
    ASSERT_NE(engine, nullptr) << why.toStdString();
    EXPECT_EQ(engine->name(), QStringLiteral("webengine"));
}
