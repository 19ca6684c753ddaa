// Full solve, from field texts to the solution page and history line.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/expression_text.hpp"
#include "core/solver.hpp"

namespace {

using quotivo::solve_input;

// Six operands of every kind, every operator.
solve_input six_mixed() {
    const auto p = quotivo::parse_pasted_text("2 1/3 × 5/6 + -7/8 ÷ 3 - 1 2/9 × 4/7");
    if (!p.input) std::abort();
    return *p.input;
}

void run(benchmark::State& state, const solve_input& in) {
    const quotivo::solve_settings settings;
    for (auto _ : state) {
        quotivo::solve_result r = quotivo::calculate(in, settings);
        benchmark::DoNotOptimize(r.mg_result.data());
    }
}

void BM_SolveStartupExample(benchmark::State& state) { run(state, quotivo::start_example()); }
void BM_SolveSixMixed(benchmark::State& state) { run(state, six_mixed()); }

BENCHMARK(BM_SolveStartupExample);
BENCHMARK(BM_SolveSixMixed);

}  // namespace
BENCHMARK_MAIN();
