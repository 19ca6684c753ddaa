// Full solve, from field texts to the solution page and history line.
#include <benchmark/benchmark.h>

#include "core/solver.hpp"

namespace {

using quotivo::solve_input;

solve_input six_mixed() {
    solve_input in;
    in.rows = 6;
    in.fields[0] = {"2", "1", "3"};
    in.fields[1] = {"", "5", "6"};
    in.fields[2] = {"-", "7", "8"};
    in.fields[3] = {"3", "", ""};
    in.fields[4] = {"1", "2", "9"};
    in.fields[5] = {"", "4", "7"};
    in.operators = {2, 0, 3, 1, 2};  // × + ÷ - ×
    return in;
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
