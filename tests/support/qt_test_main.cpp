// GoogleTest main for the Qt tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "platform/system_services.hpp"
#include "platform/text_format.hpp"


// Under AddressSanitizer: the web engine's own sized deletes do not match its
// allocations. That is inside the library, not in this code, and would stop every
// run that disposes of a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
    // The web engine refuses to start as root with its sandbox on; nobody else needs it off.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // Offscreen, the screen must be larger than any device shown on it, or the
    // opened lists are squeezed to fit 800 x 600.
    QTemporaryFile screen_config;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !std::strcmp(platform, "offscreen")) quotivo::platform::system::use_large_offscreen(screen_config);
    ::testing::InitGoogleTest(&argc, argv);

    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quotivo"));
    QApplication::setApplicationVersion(QStringLiteral(QUOTIVO_VERSION));
    quotivo::platform::fonts::register_embedded();

    // Tests never touch the user's settings, never open a browser, and read the
    // same language wherever they run; a test that needs otherwise says so.
    QTemporaryDir storage;
    quotivo::platform::system::set_storage_dir(storage.path());
    quotivo::platform::system::set_language_code(QStringLiteral("en_US"));
    quotivo::platform::system::capture_urls(true);

    const int rc = RUN_ALL_TESTS();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
