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


// Under AddressSanitizer: the web engine's own sized deletes do not match its
// allocations. That is inside the library, not in this code, and would stop every
// run that disposes of a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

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
