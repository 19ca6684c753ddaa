// Memory over many rebuilds: every turn of the device builds the calculator screen
// again with a new HTML view, so whatever a rebuild leaves behind adds up.
#include <malloc.h>

#include <QTemporaryDir>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>

#include "stress_support.hpp"

namespace quotivo::stress {
namespace {

struct reading {
    long app_kib = 0;     // this process
    long heap_kib = 0;    // of which live heap blocks
    long engine_kib = 0;  // the web engine's processes, summed
    int engine_processes = 0;
};

reading read_memory() {
    reading r;
    r.app_kib = rss_kib(getpid());
    const struct mallinfo2 m = mallinfo2();
    r.heap_kib = long((m.uordblks + m.hblkhd) / 1024);
    for (pid_t p : descendants(getpid())) {
        r.engine_kib += rss_kib(p);
        ++r.engine_processes;
    }
    return r;
}

// Turns the device and waits for the solution page to be loaded in the new view.
void turn(drive::driver& d, int i) {
    const QString step = i % 2 ? QStringLiteral("size 768 1024") : QStringLiteral("size 1024 768");
    QString out, error;
    ASSERT_TRUE(d.step(step, &out, &error)) << "turn " << i << ": " << error.toStdString();
    platform::html_view* view = d.doc()->state().calculator.result_webview;
    ASSERT_TRUE(view && view->attached()) << "turn " << i << ": no result view";
    QElapsedTimer t;
    t.start();
    while (view && !view->load_finished() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(view && view->load_finished()) << "turn " << i << ": the page did not load";
}

// The web engine's renderer processes below this one. They are forked by its
// sandboxed zygote and keep its command line, so they are told by their place: a
// child of a zygote, not started with "--no-zygote-sandbox" (that one forks the
// utility processes).
std::set<pid_t> renderers() {
    auto read = [](pid_t p, const char* what) {
        std::ifstream f("/proc/" + std::to_string(p) + "/" + what);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    std::set<pid_t> out;
    for (pid_t p : descendants(getpid())) {
        const pid_t parent = parent_of(p);
        if (parent < 0) continue;
        const std::string cmd = read(p, "cmdline");
        if (parent != getpid() && cmd.find("--type=") != std::string::npos &&
            cmd.find("--no-zygote-sandbox") == std::string::npos)
            out.insert(p);
    }
    return out;
}

// The app on a storage folder of its own, its solution shown.
class Memory : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<drive::driver> app;
    void SetUp() override {
        drive::options o;
        o.storage = dir.path();
        app = std::make_unique<drive::driver>(o);
        QString out, error;
        ASSERT_TRUE(app->run({"key ="}, &out, &error)) << error.toStdString();
    }
};

// Every rebuild with the solution shown hands the page to a new HTML view; the web
// engine behind it stays, so turning the device starts no renderer process.
TEST_F(Memory, RotationsWithAPageShownStartNoRenderer) {
    drive::driver& d = *app;
    platform::html_view* view = d.doc()->state().calculator.result_webview;
    ASSERT_TRUE(view);
    QElapsedTimer t;
    t.start();
    while (view && !view->load_finished() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(view && view->load_finished()) << "the first page did not load";
    const std::set<pid_t> first = renderers();
    // litehtml paints in the process: no renderer at all, ever.
    constexpr bool in_process = QUOTIVO_HTML_LITE;
    if (in_process) EXPECT_TRUE(first.empty()) << "a renderer process for an in-process page";
    else ASSERT_FALSE(first.empty()) << "no renderer process found for the first page";

    std::set<pid_t> seen = first;
    for (int i = 0; i < 20; ++i) {
        turn(d, i);
        if (HasFatalFailure()) return;
        const std::set<pid_t> now = renderers();
        seen.insert(now.begin(), now.end());
    }
    std::cout << "renderer processes: " << first.size() << " at the first page, " << seen.size()
              << " over 20 rotations" << std::endl;
    EXPECT_LE(seen.size(), first.size() + (in_process ? 0 : 1));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer holds freed memory back for a while, so resident memory says
// nothing there; the leak checker at exit speaks for it instead.
constexpr bool resident_memory_tells = false;
constexpr int default_first = 10, default_last = 40;
#else
constexpr bool resident_memory_tells = true;
constexpr int default_first = 50, default_last = 500;
#endif

TEST_F(Memory, GrowthOverManyRebuildsStaysBounded) {
    const int first = int(env_number("QUOTIVO_MEMORY_FIRST", default_first));
    const int last = int(env_number("QUOTIVO_MEMORY_LAST", default_last));
    drive::driver& d = *app;

    for (int i = 0; i < first; ++i) {
        turn(d, i);
        if (HasFatalFailure()) return;
    }
    settle();
    const reading a = read_memory();
    for (int i = first; i < last; ++i) {
        turn(d, i);
        if (HasFatalFailure()) return;
    }
    settle();
    const reading b = read_memory();

    for (const auto& [n, r] : {std::pair{first, a}, std::pair{last, b}})
        std::cout << "memory after " << n << " rebuilds: app " << r.app_kib
                  << " KiB resident (heap in use " << r.heap_kib << " KiB), web engine "
                  << r.engine_kib << " KiB in " << r.engine_processes << " processes" << std::endl;
    RecordProperty("app_kib_first", std::to_string(a.app_kib));
    RecordProperty("app_kib_last", std::to_string(b.app_kib));
    RecordProperty("engine_kib_first", std::to_string(a.engine_kib));
    RecordProperty("engine_kib_last", std::to_string(b.engine_kib));

    EXPECT_EQ(platform::html_view::views_in(d.doc()), 1);
    if (!resident_memory_tells) return;

    // Bounds far above what allocators and caches settle to (about 5 MB here over
    // 450 rebuilds, and flat after), and far below what one web view left behind
    // per rebuild would cost: a view with its page is well over 1 MB, so 450 of
    // them would be hundreds of MB; even 80 KB a rebuild would cross the first.
    const double rebuilds = last - first;
    EXPECT_LT(b.app_kib - a.app_kib, 36 * 1024)
        << "the app grew by " << (b.app_kib - a.app_kib) / rebuilds << " KiB a rebuild";
    EXPECT_LT(b.heap_kib - a.heap_kib, 36 * 1024)
        << "live heap grew by " << (b.heap_kib - a.heap_kib) / rebuilds << " KiB a rebuild";
    // The web engine keeps a renderer or two; one per view left behind would pile up.
    EXPECT_LE(b.engine_processes, a.engine_processes + 2);
    EXPECT_LT(b.engine_kib - a.engine_kib, 64 * 1024);
}

}  // namespace
}  // namespace quotivo::stress
