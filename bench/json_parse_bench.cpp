// Parsing of the files the game reads: a list of N empty records through the one guarded parser every
// loader uses (nesting and key scan, duplicate-key report). Items per second should hold steady from
// 30 000 to 300 000 records: the time grows linearly with the list. The baseline is the JSON
// library's callback mode, which reports keys too but rescans the enclosing list after every object
// it finishes: three times the records, nine times the time (run at small sizes only).
// Run: build/release/brindlemoor_bench --benchmark_filter=Parse
#include "engine/io/JsonLimits.hpp"
#include "figures.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string EmptyRecords(long long count) {
    std::string text = "[";
    for (long long i = 0; i < count; ++i) text += i ? ",{}" : "{}";
    return text + "]";
}

void BM_ParseEmptyRecords(benchmark::State& state) {
    const std::string text = EmptyRecords(state.range(0));
    for (auto _ : state) {
        engine::JsonLimits::Parsed parsed = engine::JsonLimits::Parse(text, "records.json");
        benchmark::DoNotOptimize(parsed.doc);
        if (!parsed.doc) state.SkipWithError(parsed.error.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseEmptyRecords)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_ParseEmptyRecordsWithCallbackBaseline(benchmark::State& state) {
    const std::string text = EmptyRecords(state.range(0));
    for (auto _ : state) {
        engine::Json doc =
            engine::Json::parse(text, [](int, engine::Json::parse_event_t, engine::Json&) { return true; });
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseEmptyRecordsWithCallbackBaseline)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
// Linear: ten times the records in at most 15 times the time.
static const bool kParseGrowthFigure = bench::Ratio("json_parse_300k_over_30k", "BM_ParseEmptyRecords/300000",
                                                    "BM_ParseEmptyRecords/30000", "<=15");
static const bool kParseBaselineFigure =
    bench::Ratio("json_callback_baseline_over_ours_30k", "BM_ParseEmptyRecordsWithCallbackBaseline/30000",
                 "BM_ParseEmptyRecords/30000", "-");

} // namespace
