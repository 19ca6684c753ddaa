// A long solution's page written as PDF, SVG and PNG, as Save as and quotivo-solve make them:
// laid out, measured and drawn from its document text each time.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>

#include "core/page.hpp"
#include "core/solver.hpp"
#include "platform/page_export.hpp"
#include "platform/text_format.hpp"
#include "settings/engine_settings.hpp"
#include "settings/themes.hpp"

namespace {

// Solves one fixed six-operand problem, wraps the result in a page document and times how long
// that document takes to write in each format. The page is built before the timed loop, so solving
// stays out of the figure. The application object and the fonts must exist before the benchmarks
// run.
QString long_page() {
    quotivo::solve_input in;
    in.rows = 6;
    in.fields = {{{"12", "345", "678"},
                  {"9", "87", "65"},
                  {"", "4321", "1234"},
                  {"5", "6", "7"},
                  {"3", "2", "9"},
                  {"", "99", "100"}}};
    // One operator between each two neighbouring rows: six rows, five entries, with codes 0 to 3
    // all present.
    in.operators = {2, 0, 1, 3, 0};
    const auto r = quotivo::calculate(in, quotivo::solve_settings_for(1, 3, 12, 2));
    const auto head =
        quotivo::update_header_font(std::string(quotivo::mga_color[1].btnovercolor), 2);
    return QString::fromStdString(quotivo::page_document(r.mg_result, head));
}

void BM_export(benchmark::State& state) {
    const auto format = quotivo::platform::page_format(state.range(0));
    const QString page = long_page();
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new buffer each round, so the size read below is one file's and not a running sum.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString error;
        // After SkipWithError the loop must be left by hand, hence the return.
        if (!quotivo::platform::write_page(page, format, out, {}, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        bytes = out.data().size();
    }
    state.counters["bytes"] = double(bytes);
    state.SetLabel(qPrintable(quotivo::platform::extension_of(format)));
}
BENCHMARK(BM_export)
    ->ArgName("format")
    ->Arg(int(quotivo::platform::page_format::pdf))
    ->Arg(int(quotivo::platform::page_format::svg))
    ->Arg(int(quotivo::platform::page_format::png))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application is constructed, so this must come first;
    // a platform already named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    quotivo::platform::fonts::register_embedded();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
