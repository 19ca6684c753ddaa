// Quotivo: the product's start.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/document_class.hpp"
#include "platform/assistive.hpp"
#include "platform/text_format.hpp"

// Under AddressSanitizer: the web engine's own sized deletes do not match its
// allocations. That is inside the library, not in this code, and would stop every
// run that disposes of a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
    // The web engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);

    quotivo::platform::enable_page_accessibility_if_needed();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quotivo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quotivo"));
    QApplication::setApplicationVersion(QStringLiteral(QUOTIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quotivo"));
    quotivo::platform::fonts::register_embedded();

    quotivo::document_class doc;
    doc.setWindowTitle(QStringLiteral("Quotivo"));

    // On a desktop the window is the device: turning it swaps its sides, and the
    // resize that follows rebuilds the screen as a real rotation would.
    auto* rotate = new QAction(QStringLiteral("Rotate"), &doc);
    rotate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    rotate->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(rotate, &QAction::triggered, &doc, [&doc] { doc.resize(doc.height(), doc.width()); });
    doc.addAction(rotate);
    doc.setContextMenuPolicy(Qt::ActionsContextMenu);

    doc.resize(1024, 768);
    doc.show();
    doc.enter_calculator_screen();

    // Start-up timing (bench/run): with QUOTIVO_REPORT_READY=1, say "ready" once the
    // built screen has been painted whole, then quit.
    if (qEnvironmentVariable("QUOTIVO_REPORT_READY") == QLatin1String("1")) {
        struct first_paint : QObject {
            using QObject::QObject;
            bool seen = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint && !seen) {
                    seen = true;
                    // Queued: runs after this paint pass, children included, is done.
                    QTimer::singleShot(0, qApp, [] {
                        std::puts("ready");
                        std::fflush(stdout);
                        QCoreApplication::quit();
                    });
                }
                return false;
            }
        };
        doc.installEventFilter(new first_paint(&doc));
    }
    return app.exec();
}
