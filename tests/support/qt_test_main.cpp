// GoogleTest main for the Qt tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

int main(int argc, char** argv) {
    // The web engine refuses to start as root with its sandbox on; nobody else needs it off.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
