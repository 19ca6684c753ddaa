// The "=" press on the start-up example: press to page loaded in the view, press to
// page handed to the view, and the solver alone on the same operands.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/document_class.hpp"
#include "core/solver.hpp"
#include "driver.hpp"
#include "platform/application.hpp"
#include "settings/engine_settings.hpp"

namespace {

quotivo::drive::driver* g_drv = nullptr;

void step(const char* line) {
    QString out, err;
    if (!g_drv->step(QString::fromUtf8(line), &out, &err)) {
        fprintf(stderr, "step %s failed: %s\n", line, qPrintable(err));
        std::abort();
    }
}

// Makes the input new again (a field edit clears the solved flag) and brings the keypad back.
void unsolve(bool& flip) {
    step("tap fraction_2_1");
    step("key ←");
    step(flip ? "key 1" : "key 3");
    flip = !flip;
}

// Waits for the view to report the page it was given last.
bool wait_for_page(quotivo::platform::html_view* v, int timeout_ms) {
    if (v->load_finished()) return true;
    QEventLoop loop;
    bool ok = false;
    QObject::connect(v, &quotivo::platform::html_view::loaded, &loop, [&](bool good) {
        if (good && v->load_finished()) {
            ok = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

// The "=" key, pressed as a touch would (the handlers run on the press).
QWidget* equals_key() {
    for (auto& k : g_drv->doc()->state().calculator.ma_btns)
        if (k && k->caption() == QLatin1String("=")) return k;
    std::abort();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each round: the input made new, "=" pressed, the round timed from the press until
// `timed` returns; then the key is let go and `after` runs, untimed. A false from `timed`
// ends the run.
template <typename Timed, typename After>
void equals_rounds(benchmark::State& state, Timed timed, After after) {
    bool flip = false;
    for (auto _ : state) {
        unsolve(flip);
        QWidget* key = equals_key();
        const auto t0 = std::chrono::steady_clock::now();
        QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
        const bool ok = timed();
        state.SetIterationTime(seconds_since(t0));
        QTest::mouseRelease(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
        after();
        if (!ok) {
            state.SkipWithError("page not loaded");
            break;
        }
    }
}

void BM_equals_to_page_loaded(benchmark::State& state) {
    auto* d = g_drv->doc();
    equals_rounds(
        state,
        [d] {
            return d->state().calculator.result_webview &&
                   wait_for_page(d->state().calculator.result_webview, 5000);
        },
        [] {});
}
BENCHMARK(BM_equals_to_page_loaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The handler's own share: solve, history, page built and handed to the view.
void BM_equals_press_handler(benchmark::State& state) {
    auto* d = g_drv->doc();
    equals_rounds(
        state, [] { return true; },
        [d] {
            if (d->state().calculator.result_webview)
                wait_for_page(d->state().calculator.result_webview, 5000);
        });
}
BENCHMARK(BM_equals_press_handler)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_solver_alone(benchmark::State& state) {
    const quotivo::solve_input in = quotivo::start_example();
    const quotivo::solve_settings st = quotivo::solve_settings_for(1, 3, 12, 2);
    for (auto _ : state) benchmark::DoNotOptimize(quotivo::calculate(in, st));
}
BENCHMARK(BM_solver_alone)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    quotivo::platform::application app(
        argc, argv, {.where = quotivo::platform::display::offscreen_unless_named});
    quotivo::drive::options o;
    auto drv = std::make_unique<quotivo::drive::driver>(o);
    g_drv = drv.get();
    // First load outside the measurement: the view's engine starts on it.
    step("key =");
    if (g_drv->doc()->state().calculator.result_webview)
        wait_for_page(g_drv->doc()->state().calculator.result_webview, 30000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_drv = nullptr;
    drv.reset();
    return 0;
}
