#pragma once
// The spread of a benchmark's repetitions: with
// `->Apply(benchspread::minMedianMax)` and two or more repetitions, every
// figure (the times and each counter) is reported with its least and its
// largest beside Google Benchmark's own mean, median and deviation, so that
// a noisy machine shows in a wide spread instead of hiding in one figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchspread {

inline void minMedianMax(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// A benchmark whose every run is one whole pass (a boot of the game, say):
// `Runs` runs of one iteration each, reported by their spread alone.
template <int Runs>
void runsOfOne(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(Runs)->ReportAggregatesOnly(true);
    minMedianMax(b);
}

}  // namespace benchspread
