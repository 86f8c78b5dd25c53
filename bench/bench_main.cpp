// The benchmark program's main: runs the cases as Google Benchmark does, keeps each case's result,
// then prints the figures the bench files declared (figures.hpp).
#include "engine/Log.hpp"
#include "figures.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct FigureSpec {
    enum class Kind { Ratio, ShareOfFixedStep, Counter } kind;
    std::string name, first, second, aim;
    double scale = 1;
};

std::vector<FigureSpec>& Specs() {
    static std::vector<FigureSpec> specs; // filled by the bench files' static declarations
    return specs;
}

bool AddSpec(FigureSpec spec) {
    Specs().push_back(std::move(spec));
    return true;
}

struct CaseResult {
    double cpuSeconds = 0; // per iteration
    std::map<std::string, double> counters;
};

// The console output as usual (tabular, without colour: it is mostly read from logs), and every
// case's result kept by its name.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    KeepingReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, CaseResult> results;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            CaseResult& r = results[run.benchmark_name()];
            r.cpuSeconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [key, counter] : run.counters) r.counters[key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

constexpr double kFixedStepSeconds = 0.02;

// The figure's value, or false when a case it needs did not run.
bool Evaluate(const FigureSpec& f, const std::map<std::string, CaseResult>& results, double& value) {
    auto first = results.find(f.first);
    if (first == results.end()) return false;
    switch (f.kind) {
    case FigureSpec::Kind::Ratio: {
        auto second = results.find(f.second);
        if (second == results.end() || second->second.cpuSeconds <= 0) return false;
        value = first->second.cpuSeconds / second->second.cpuSeconds * f.scale;
        return true;
    }
    case FigureSpec::Kind::ShareOfFixedStep:
        value = first->second.cpuSeconds / kFixedStepSeconds;
        return true;
    case FigureSpec::Kind::Counter: {
        auto counter = first->second.counters.find(f.second);
        if (counter == first->second.counters.end()) return false;
        value = counter->second;
        return true;
    }
    }
    return false;
}

} // namespace

bool bench::Ratio(const char* name, const char* numerator, const char* denominator, const char* aim,
                  double scale) {
    return AddSpec({FigureSpec::Kind::Ratio, name, numerator, denominator, aim, scale});
}

bool bench::ShareOfFixedStep(const char* name, const char* caseName, const char* aim) {
    return AddSpec({FigureSpec::Kind::ShareOfFixedStep, name, caseName, "", aim});
}

bool bench::Counter(const char* name, const char* caseName, const char* counter, const char* aim) {
    return AddSpec({FigureSpec::Kind::Counter, name, caseName, counter, aim});
}

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const FigureSpec& f : Specs()) {
        double value = 0;
        if (Evaluate(f, reporter.results, value))
            std::printf("ratio %s %.4g aim %s\n", f.name.c_str(), value, f.aim.c_str());
    }
    return 0;
}
