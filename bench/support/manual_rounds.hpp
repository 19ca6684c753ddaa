#pragma once
// How the screen benchmarks run: each round times only its own part (SetIterationTime,
// not the settling around it), in milliseconds, for a fixed number of rounds.
#include <benchmark/benchmark.h>

namespace bench_support {

template <int rounds>
void manual_rounds(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
}

}  // namespace bench_support
