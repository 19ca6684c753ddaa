// GoogleTest main for the Qt tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/application.hpp"
#include "platform/system_services.hpp"
#include "platform/text_format.hpp"


int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    quotivo::platform::application app(
        argc, argv,
        {.where = quotivo::platform::display::large_offscreen_unless_named,
         .name = QStringLiteral("Quotivo"),
         .version = QStringLiteral(QUOTIVO_VERSION),
         .fonts = true});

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
