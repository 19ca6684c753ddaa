// Starts the calculator as the product does, solves the start-up example with the
// "=" key and keeps the solution page shown; bench/run reads this process and the
// web engine's processes from /proc meanwhile. Prints "ready" when the page has
// loaded and painted, and quits on a line (or end) on standard input.
#include <cstdio>
#include <iostream>
#include <string>

#include "app_start.hpp"

int main(int argc, char** argv) {
    bench_support::prepare_environment();
    QApplication app(argc, argv);
    bench_support::name_application();
    auto doc = bench_support::start_calculator();
    bench_support::settle();

    if (!bench_support::press_key(*doc, QStringLiteral("="))) {
        std::fputs("memory probe: no \"=\" key\n", stderr);
        return 1;
    }
    if (!bench_support::wait_for_page(*doc, 30000)) {
        std::fputs("memory probe: the solution page did not load\n", stderr);
        return 1;
    }
    // The renderer paints after the load; give it frames before memory is read.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::printf("ready %d\n", int(getpid()));
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    doc.reset();
    bench_support::settle();
    return 0;
}
