// Quotivo: the product's start.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/desktop.hpp"
#include "app/document_class.hpp"
#include "platform/application.hpp"
#include "platform/assistive.hpp"
#include "platform/first_paint.hpp"
#include "platform/system_services.hpp"
#include "settings/messages.hpp"

int main(int argc, char** argv) {
    // The command line first: --help and --version need no display.
    QCoreApplication::setApplicationVersion(QStringLiteral(QUOTIVO_VERSION));
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const quotivo::desktop::command_line cl = quotivo::desktop::parse_command_line(args);
    if (cl.exit_code) return quotivo::desktop::answer_command_line(cl);
    const quotivo::desktop::launch_options& opts = cl.options;
    if (!opts.storage.isEmpty()) quotivo::platform::system::set_storage_dir(opts.storage);
    if (!opts.lang.isEmpty()) quotivo::platform::system::set_language_code(opts.lang);

    // The web engine's page tree for a screen reader; the light view's text reaches the
    // reader through the app's own accessibility. The embedded fonts are registered by the
    // start sequence, in its wait for the display.
    quotivo::platform::application app(
        argc, argv,
        {.page_tree = QUOTIVO_WEB_ENGINE && quotivo::platform::assistive_technology_present()});
    quotivo::desktop::set_identity();

    quotivo::document_class doc;
    // Asked for on the command line: wins over the settings file, and is kept like a choice.
    if (!opts.lang.isEmpty())
        doc.use_language(quotivo::language_from_code(opts.lang.toStdString()));

    // On a desktop the window is the device: turning it swaps its sides, and the
    // resize that follows rebuilds the screen as a real rotation would.
    quotivo::desktop::add_window_actions(doc, [&doc] { return doc.state().settings.mg_language; });

    quotivo::desktop::prepare_window(doc, opts);
    quotivo::platform::after_first_paint(doc, quotivo::desktop::set_window_icon);
    // Builds the calculator screen into the window, then maps it: the first frame on
    // screen is the calculator.
    doc.enter_calculator_screen();
    quotivo::desktop::remember_window(doc, opts);

    // Start-up timing (bench/run): with QUOTIVO_REPORT_READY=1, say "ready" once the
    // built screen has been painted whole and the work queued behind the first frame (the
    // icon, a web engine's warm-up: hooks installed earlier run later) has run, then quit.
    if (qEnvironmentVariable("QUOTIVO_REPORT_READY") == QLatin1String("1")) {
        quotivo::platform::after_first_paint(doc, [] {
            QTimer::singleShot(0, qApp, [] {
                std::puts("ready");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
    }
    // Responsiveness (bench/run): with QUOTIVO_REPORT_STALL=1, a 1 ms timer runs through
    // the first second after the first frame and "stall MS" gives its longest gap. Its hook
    // is installed last, so it runs first and the work queued behind the frame counts.
    if (qEnvironmentVariable("QUOTIVO_REPORT_STALL") == QLatin1String("1")) {
        quotivo::platform::after_first_paint(doc, [] {
            auto* tick = new QTimer(qApp);
            tick->setTimerType(Qt::PreciseTimer);
            tick->setInterval(1);
            auto since = std::make_shared<QElapsedTimer>();
            auto last = std::make_shared<qint64>(0), longest = std::make_shared<qint64>(0);
            since->start();
            QObject::connect(tick, &QTimer::timeout, tick, [=] {
                const qint64 now = since->nsecsElapsed();
                *longest = std::max(*longest, now - *last);
                *last = now;
                if (now < 1'000'000'000) return;
                std::printf("stall %.3f\n", double(*longest) / 1e6);
                std::fflush(stdout);
                tick->stop();
                tick->deleteLater();
            });
            tick->start();
        });
    }
    return app.exec();
}
