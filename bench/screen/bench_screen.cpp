// The calculator screen's rebuilds: start to the first built screen, a rotation, an
// operand-count change; the widget rebuild is measured apart from the HTML view's
// creation, which is measured on its own.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/document_class.hpp"
#include "manual_rounds.hpp"
#include "platform/application.hpp"
#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

namespace {

using quotivo::document_class;
using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        flush_deletes();
    }
}

long rss_kib() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool wait_for_page(quotivo::platform::html_view* v, int timeout_ms) {
    QElapsedTimer t;
    t.start();
    while (!v->load_finished() && t.elapsed() < timeout_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return v->load_finished();
}

std::unique_ptr<document_class> started(int w, int h) {
    auto d = std::make_unique<document_class>();
    d->resize(w, h);
    d->show();
    settle();
    d->enter_calculator_screen();
    settle();
    return d;
}

// Brings the window to w x h without serving it, so the serving alone can be timed.
void resize_unserved(document_class& d, int w, int h) {
    d.register_resize(false);
    d.resize(w, h);
    QElapsedTimer t;
    t.start();
    while (d.size() != QSize(w, h) && t.elapsed() < 2000) QCoreApplication::processEvents();
}

// One resize request served as the resize event serves it, less its paint and closing pause.
void serve(document_class& d) { d.serve_request(0, false); }

// Turns the window to the other orientation and serves the resize: the seconds the serving,
// its deferred deletions and (if asked) a paint take.
double turn(document_class& d, bool& portrait, bool paint) {
    portrait = !portrait;
    resize_unserved(d, portrait ? 768 : 1024, portrait ? 1024 : 768);
    const auto t0 = clock_type::now();
    serve(d);
    flush_deletes();
    if (paint) d.repaint();
    return seconds_since(t0);
}

void BM_start_to_first_screen(benchmark::State& state) {
    const bool device_wait = state.range(0) != 0;
    for (auto _ : state) {
        // A phone builds at once: the build alone, without the 25 ms device pause.
        quotivo::platform::system::set_os_description(device_wait ? QString()
                                                                  : QStringLiteral("iPhone"));
        const auto t0 = clock_type::now();
        auto d = std::make_unique<document_class>();
        d->resize(1024, 768);
        d->show();
        d->enter_calculator_screen();
        state.SetIterationTime(seconds_since(t0));
        quotivo::platform::system::set_os_description(QString());
        d.reset();
        settle();
    }
}
BENCHMARK(BM_start_to_first_screen)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"device_wait"})
    ->Apply(bench_support::manual_rounds<20>);

// Keypad in front: the rebuild creates every widget; the HTML view object is made but
// its web view only when it is attached.
void BM_rotation_rebuild(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    auto d = started(1024, 768);
    bool portrait = false;
    for (auto _ : state) {
        state.SetIterationTime(turn(*d, portrait, paint));
        settle();  // the event loop runs between two turns
    }
    state.counters["widgets"] = double(d->findChildren<QWidget*>().size());
}
BENCHMARK(BM_rotation_rebuild)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"paint"})
    ->Apply(bench_support::manual_rounds<100>);

// Result view in front: the rebuild also disposes of the old web view and creates and
// loads a new one. Memory is read before and after to show the old views are gone.
void BM_rotation_rebuild_with_result_view(benchmark::State& state) {
    auto d = started(1024, 768);
    d->process_button(QStringLiteral("15"), QStringLiteral("="));
    if (!d->state().calculator.result_webview ||
        !wait_for_page(d->state().calculator.result_webview, 30000)) {
        state.SkipWithError("first page not loaded");
        return;
    }
    bool portrait = false;
    long rss_before = 0;
    int n = 0;
    for (auto _ : state) {
        state.SetIterationTime(turn(*d, portrait, false));
        // Let the page load before the next turn, as a person would.
        wait_for_page(d->state().calculator.result_webview, 5000);
        settle();
        if (++n == 10) rss_before = rss_kib();
    }
    state.counters["rss_after_10_MiB"] = double(rss_before) / 1024.0;
    state.counters["rss_end_MiB"] = double(rss_kib()) / 1024.0;
    state.counters["web_views"] =
        double(d->findChildren<QWidget*>(QStringLiteral("result_webview")).size());
}
BENCHMARK(BM_rotation_rebuild_with_result_view)->Apply(bench_support::manual_rounds<60>);

// The HTML view's own share: a new view attached and handed the page.
void BM_html_view_creation(benchmark::State& state) {
    auto d = started(1024, 768);
    d->process_button(QStringLiteral("15"), QStringLiteral("="));
    const QString page = d->state().results.m_last_page;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        auto* v = new quotivo::platform::html_view(d.get());
        v->place(d->result_view_rect());
        v->attach(d.get());
        v->load(page);
        state.SetIterationTime(seconds_since(t0));
        wait_for_page(v, 5000);
        v->dispose();
        delete v;
        settle();
    }
}
BENCHMARK(BM_html_view_creation)->Apply(bench_support::manual_rounds<30>);

// Operand-count change: the row taken down and built again, with its refresh.
void BM_operand_count_change(benchmark::State& state) {
    auto d = started(1024, 768);
    int count = 3;
    for (auto _ : state) {
        count = count == 3 ? 6 : 3;
        const auto t0 = clock_type::now();
        d->process_button(QStringLiteral("btn_number%1").arg(count), QString::number(count));
        flush_deletes();
        state.SetIterationTime(seconds_since(t0));
        settle();
    }
}
BENCHMARK(BM_operand_count_change)->Apply(bench_support::manual_rounds<200>);

// Where the count change spends its time: taking the six-operand row down, building it again.
void BM_operand_row_parts(benchmark::State& state) {
    auto d = started(1024, 768);
    d->process_button(QStringLiteral("btn_number6"), QStringLiteral("6"));
    double clear_s = 0, build_s = 0;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        d->clear_fields();
        flush_deletes();
        const auto t1 = clock_type::now();
        d->update_fields(true);
        const auto t2 = clock_type::now();
        clear_s += std::chrono::duration<double>(t1 - t0).count();
        build_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        settle();
    }
    state.counters["clear_ms"] = 1000.0 * clear_s / double(state.iterations());
    state.counters["build_ms"] = 1000.0 * build_s / double(state.iterations());
}
BENCHMARK(BM_operand_row_parts)->Apply(bench_support::manual_rounds<100>);

}  // namespace

int main(int argc, char** argv) {
    quotivo::platform::application app(
        argc, argv, {.where = quotivo::platform::display::offscreen_unless_named, .fonts = true});
    QTemporaryDir storage;
    quotivo::platform::system::set_storage_dir(storage.path());
    quotivo::platform::system::set_language_code(QStringLiteral("en_US"));
    quotivo::platform::system::capture_urls(true);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak RSS: %.1f MiB\n", double(peak_rss_kib()) / 1024.0);
    return 0;
}
