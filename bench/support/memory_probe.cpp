// Starts the calculator as the product does and walks it through the stages that
// bench/run reads from the outside, each announced on standard output and held until
// a line (or end) arrives on standard input:
//   "start PID"                  the calculator painted and left idle for a second
//   "page PID FIRST_MS HANDLER_MS" the start-up example solved with the "=" key: from
//                                the press to the page loaded, and the press's own share
//   "rotations FIRST SEEN"       20 turns with the page shown, each to its page loaded:
//                                renderer processes at the first page and seen in all
// Memory is read by bench/run at "start" and at "page".
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app_start.hpp"

namespace {

void hold() {
    std::string line;
    std::getline(std::cin, line);
}

void run_for(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::string read(long pid, const char* what) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/" + what);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

long parent_of(long pid) {
    const std::string stat = read(pid, "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long parent = -1;
    rest >> state >> parent;
    return parent;
}

// Renderers are forked by the web engine's sandboxed zygote and keep its command
// line: a zygote's child not started with "--no-zygote-sandbox".
std::set<long> renderers() {
    std::vector<std::pair<long, long>> all;
    for (const QString& e :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const long pid = e.toLong(&ok);
        if (ok) all.emplace_back(pid, parent_of(pid));
    }
    std::vector<long> tree{long(getpid())};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == tree[i]) tree.push_back(pid);
    std::set<long> out;
    for (std::size_t i = 1; i < tree.size(); ++i) {
        const std::string cmd = read(tree[i], "cmdline");
        if (parent_of(tree[i]) != getpid() && cmd.find("--type=") != std::string::npos &&
            cmd.find("--no-zygote-sandbox") == std::string::npos)
            out.insert(tree[i]);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    quotivo::platform::application app(argc, argv, bench_support::product_start());
    bench_support::name_application();
    auto doc = bench_support::start_calculator();
    bench_support::settle();
    // About the soonest a finger presses "=" after the screen appears.
    run_for(1000);
    std::printf("start %d\n", int(getpid()));
    std::fflush(stdout);
    hold();

    QElapsedTimer t;
    t.start();
    if (!bench_support::press_key(*doc, QStringLiteral("="))) {
        std::fputs("memory probe: no \"=\" key\n", stderr);
        return 1;
    }
    const double handler_ms = double(t.nsecsElapsed()) / 1e6;
    if (!bench_support::wait_for_page(*doc, 30000)) {
        std::fputs("memory probe: the solution page did not load\n", stderr);
        return 1;
    }
    const double first_ms = double(t.nsecsElapsed()) / 1e6;
    // The renderer paints after the load; give it frames before memory is read.
    run_for(500);
    std::printf("page %d %.3f %.3f\n", int(getpid()), first_ms, handler_ms);
    std::fflush(stdout);
    hold();

    const std::set<long> first = renderers();
    std::set<long> seen = first;
    for (int i = 0; i < 20; ++i) {
        const QSize s = i % 2 == 0 ? QSize(768, 1024) : QSize(1024, 768);
        doc->resize(s);
        QElapsedTimer served;
        served.start();
        while ((doc->state().display.m_built_size != s || doc->state().display.mg_resizing) &&
               served.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!bench_support::wait_for_page(*doc, 30000)) {
            std::fputs("memory probe: a page after turning did not load\n", stderr);
            return 1;
        }
        const std::set<long> now = renderers();
        seen.insert(now.begin(), now.end());
    }
    std::printf("rotations %zu %zu\n", first.size(), seen.size());
    std::fflush(stdout);
    hold();
    doc.reset();
    bench_support::settle();
    return 0;
}
