// quotivo-drive: runs the calculator and carries out script steps, one a line,
// from the arguments or from standard input.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "driver.hpp"
#include "platform/application.hpp"
#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

namespace {

void usage(FILE* to) {
    std::fputs(
        "usage: quotivo-drive [--storage DIR] [--lang CODE] [--onscreen] [--keep-going] [--timeout "
        "S]\n"
        "                     [STEP...]\n"
        "Each argument is one step; without steps they are read from standard input, one a line.\n"
        "Steps: size W H | tap NAME | key LABEL | op K INDEX | choose NAME INDEX | open NAME |\n"
        "       close NAME | dump | page | shot FILE | urls | press KEYS | deactivate | activate | "
        "exit |\n"
        "       restart\n",
        to);
}

}  // namespace


// Runs in stages: options and steps are collected, then the application is built, then the steps
// run one by one while a watchdog thread watches the clock. The exit status is 0 when every step
// succeeded, 1 when a step failed, 2 for an unusable command line and 3 when a step ran out of
// time.
int main(int argc, char** argv) {
    quotivo::drive::options opts;
    QStringList steps;
    int step_timeout = 120;  // seconds
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read an option's
        // value as a step. With no argument left it ends the process with status 2.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quotivo-drive: %s wants a value\n", flag);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(a, "--storage")) opts.storage = QString::fromLocal8Bit(value(a));
        else if (!std::strcmp(a, "--lang")) opts.lang = QString::fromLocal8Bit(value(a));
        else if (!std::strcmp(a, "--onscreen")) opts.onscreen = true;
        else if (!std::strcmp(a, "--keep-going")) opts.keep_going = true;
        else if (!std::strcmp(a, "--timeout")) {
            // atoi gives 0 for text without a leading number, so "abc" is refused together with 0
            // and negative values, while "30s" counts as 30.
            step_timeout = std::atoi(value(a));
            if (step_timeout <= 0) {
                std::fputs("quotivo-drive: --timeout wants a number of seconds above 0\n", stderr);
                return 2;
            }
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            usage(stdout);
            return 0;
        } else if (!std::strncmp(a, "--", 2)) {
            std::fprintf(stderr, "quotivo-drive: unknown option %s\n", a);
            usage(stderr);
            return 2;
        } else {
            steps.append(QString::fromLocal8Bit(a));
        }
    }
    if (steps.isEmpty()) {
        std::string line;
        while (std::getline(std::cin, line)) steps.append(QString::fromStdString(line));
    }

    if (opts.onscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fputs("quotivo-drive: --onscreen needs a display (DISPLAY or WAYLAND_DISPLAY)\n",
                   stderr);
        return 2;
    }

    // Offscreen, the screen must be larger than any device shown on it.
    int qargc = 1;
    // Qt gets the program name alone, so it cannot take a step or an option of this tool for one
    // of its own.
    char* qargv[] = {argv[0], nullptr};
    using quotivo::platform::display;
    quotivo::platform::application app(
        qargc, qargv,
        {.where = opts.onscreen ? display::as_named : display::large_offscreen,
         .name = QStringLiteral("Quotivo"),
         .version = QStringLiteral(QUOTIVO_VERSION),
         .fonts = true});

    int rc = 0;
    {
        // The driver needs a living QApplication, so the inner block ends the driver's life before
        // app is destroyed.
        quotivo::drive::driver drv(opts);
        QTextStream out(stdout);

        // A step the app never finishes must not keep a test run waiting for ever.
        using clock = std::chrono::steady_clock;
        std::atomic<long long> deadline{0};  // 0: no step running
        std::atomic<int> current{0};
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // One read into d, so the zero test and the comparison see the same value even if
                // the main thread clears the deadline in between.
                const long long d = deadline;
                if (d && clock::now().time_since_epoch().count() > d) {
                    std::fprintf(stderr, "quotivo-drive: step %d did not finish within %d s\n",
                                 current.load(), step_timeout);
                    std::fflush(stderr);
                    // The main thread is still inside the step, so the process ends at once,
                    // without destructors. Output of the finished steps is not lost, as the loop
                    // flushes it after each one.
                    std::_Exit(3);
                }
            }
        });
        for (int i = 0; i < steps.size(); ++i) {
            QString text, error;
            current = i + 1;
            deadline =
                (clock::now() + std::chrono::seconds(step_timeout)).time_since_epoch().count();
            const bool ok = drv.step(steps[i], &text, &error);
            deadline = 0;
            out << text;
            out.flush();
            if (!ok) {
                std::fprintf(stderr, "quotivo-drive: step %d (%s): %s\n", i + 1,
                             steps[i].trimmed().toLocal8Bit().constData(),
                             error.toLocal8Bit().constData());
                // A later success does not reset this, so with --keep-going one failed step still
                // gives status 1.
                rc = 1;
                if (!opts.keep_going) break;
            }
        }
        // Reached after a break as well: destroying a std::thread that was not joined would call
        // std::terminate. The join may wait for one 100 ms sleep of the watchdog.
        done = true;
        watchdog.join();
    }
    return rc;
}
