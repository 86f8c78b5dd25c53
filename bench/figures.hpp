// The figures a benchmark run ends with: one line `ratio <name> <value> aim <aim>` each, which
// scripts/bench.py gathers into the table of docs/performance.md. A figure is a quotient of cases of
// the same run (ours beside the reference, a large case beside a small one), so it carries from
// machine to machine where absolute times do not. An aim is `<=X`, `>=X` or `-` (none); a figure
// whose cases did not run (a --benchmark_filter left them out) is not printed.
// Declare one at file scope beside its cases, named after what it shows:
//     static const bool kDestroyOneFigure = bench::Ratio("destroy_one_20k_over_1k",
//         "BM_DestroyOne/20000", "BM_DestroyOne/1000", "<=1.3");
#pragma once

namespace bench {

// CPU time per iteration of `numerator` ÷ that of `denominator`, times `scale` (for cases that
// do different amounts of work per iteration).
bool Ratio(const char* name, const char* numerator, const char* denominator, const char* aim,
           double scale = 1);
// CPU time per iteration of `caseName` as a share of the game's 20 ms fixed step.
bool ShareOfFixedStep(const char* name, const char* caseName, const char* aim);
// A counter that `caseName` reports (state.counters), as it reports it.
bool Counter(const char* name, const char* caseName, const char* counter, const char* aim);

} // namespace bench
