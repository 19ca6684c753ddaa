// A rotation as the running app serves it: the window's resize, the resize event,
// the request served (its closing pause included) and deferred deletions run, to the
// screen rebuilt for the new size; with the solution shown, also to the new web
// view's page loaded.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "app_start.hpp"
#include "manual_rounds.hpp"
#include "platform/system_services.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double ms_between(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool rebuilt_for(const quotivo::document_class& d, QSize s) {
    return d.size() == s && d.state().display.m_built_size == s && !d.state().display.mg_resizing &&
           d.resize_registered();
}

// Resizes to the other orientation and runs events until the screen is built for it.
bool turn(quotivo::document_class& d, bool& portrait) {
    portrait = !portrait;
    const QSize s = portrait ? QSize(768, 1024) : QSize(1024, 768);
    d.resize(s);
    QElapsedTimer t;
    t.start();
    while (!rebuilt_for(d, s) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rebuilt_for(d, s);
}

void BM_rotation_served(benchmark::State& state) {
    const bool solution = state.range(0) != 0;
    auto d = bench_support::start_calculator();
    bench_support::settle();
    if (solution) {
        bench_support::press_key(*d, QStringLiteral("="));
        if (!bench_support::wait_for_page(*d, 30000)) {
            state.SkipWithError("first page not loaded");
            return;
        }
    }
    bool portrait = false;
    double page_ms = 0;
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        if (!turn(*d, portrait)) {
            state.SkipWithError("resize not served");
            break;
        }
        const auto t1 = clock_type::now();
        state.SetIterationTime(ms_between(t0, t1) / 1000.0);
        if (solution) {
            if (!bench_support::wait_for_page(*d, 5000)) {
                state.SkipWithError("page not loaded after the rotation");
                break;
            }
            page_ms += ms_between(t0, clock_type::now());
        }
        bench_support::settle();  // paints, outside the figure
    }
    if (solution) state.counters["to_page_loaded_ms"] = page_ms / double(state.iterations());
}
BENCHMARK(BM_rotation_served)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"solution"})
    ->Apply(bench_support::manual_rounds<40>);

}  // namespace

int main(int argc, char** argv) {
    quotivo::platform::application app(argc, argv, bench_support::product_start());
    bench_support::name_application();
    QTemporaryDir storage;
    quotivo::platform::system::set_storage_dir(storage.path());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
