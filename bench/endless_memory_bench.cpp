// Endless level memory benchmark: the built-in player plays level_endless headless for 200 waves;
// the heap in use (the allocator's figure) and the resident set (the OS's) are read once the
// defence stands (after wave 50) and again after wave 200. What the level keeps should not grow
// with the waves: creeps, shots and visuals come from the object pool, and the waves that have
// been played hold nothing but their records.
// Run: build/release/brindlemoor_bench --benchmark_filter=Endless
#include "app/AppComponents.hpp"
#include "app/Autoplay.hpp"
#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Resources.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "figures.hpp"
#include "game/core/GameControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/waves/SpawnManager.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

struct Memory {
    double heapBytes = 0; // in use, as the allocator counts it (small blocks and mapped ones)
    double rssBytes = 0;  // resident, as the OS counts it
    double objects = 0;   // in the level scene: the pool keeps as many creeps as were ever out at once
};

Memory Measure() {
    Memory m;
    const struct mallinfo2 info = mallinfo2();
    m.heapBytes = static_cast<double>(info.uordblks + info.hblkhd);
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
            m.rssBytes = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
        std::fclose(f);
    }
    m.objects = static_cast<double>(engine::SceneManager::GetActiveScene().objects().size());
    return m;
}

// Frames of 1/30 s until `waves` waves are cleared or the level is over; false when it ended.
bool PlayTo(int waves) {
    while (Zelvorn::GameControl::instance && !Zelvorn::GameControl::IsGameOver() &&
           Zelvorn::SpawnManager::GetClearedWaveCount() < waves)
        engine::Engine::RunFrame(1.0 / 30.0);
    return Zelvorn::GameControl::instance && !Zelvorn::GameControl::IsGameOver();
}

void BM_EndlessMemory(benchmark::State& state) {
    static const bool registered = [] {
        engine::RegisterEngineComponents();
        Zelvorn::RegisterGameComponents();
        app::RegisterAppComponents();
        return true;
    }();
    (void)registered;
    const int warmUp = static_cast<int>(state.range(0));
    const int waves = static_cast<int>(state.range(1));
    const auto data =
        std::filesystem::temp_directory_path() / ("brindlemoor-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        engine::ResetAllForTests();
        Zelvorn::ResetAllForTests();
        engine::Resources::SetAssetsDir(BRINDLEMOOR_SOURCE_ASSETS);
        std::filesystem::create_directories(data);
        engine::Files::SetDataDir(data.string());
        engine::Random::Seed(1);
        std::string error;
        if (!engine::SceneManager::LoadSceneNow("level_endless", &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::CreateObject("Autoplay")->AddComponent<app::Autoplay>();

        if (!PlayTo(warmUp)) {
            state.SkipWithError("the level ended before the warm-up was over");
            break;
        }
        const Memory before = Measure();
        const double startTime = engine::Time::time;
        if (!PlayTo(waves)) {
            state.SkipWithError("the level ended before the last wave");
            break;
        }
        const Memory after = Measure();
        const double perWave = 1.0 / (waves - warmUp);
        state.counters["heap_MiB"] = after.heapBytes / (1 << 20);
        state.counters["heap_growth_B_per_wave"] = (after.heapBytes - before.heapBytes) * perWave;
        state.counters["rss_MiB"] = after.rssBytes / (1 << 20);
        state.counters["rss_growth_B_per_wave"] = (after.rssBytes - before.rssBytes) * perWave;
        state.counters["objects_added"] = after.objects - before.objects;
        state.counters["game_s"] = engine::Time::time - startTime;
    }
    engine::ResetAllForTests();
    Zelvorn::ResetAllForTests();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_EndlessMemory)->Args({50, 200})->Args({125, 200})->Iterations(1)->Unit(benchmark::kSecond);
static const bool kEndlessHeapFigure =
    bench::Counter("endless_heap_growth_bytes_per_wave_50_to_200", "BM_EndlessMemory/50/200/iterations:1",
                   "heap_growth_B_per_wave", "-");
static const bool kEndlessResidentFigure =
    bench::Counter("endless_resident_growth_bytes_per_wave_50_to_200", "BM_EndlessMemory/50/200/iterations:1",
                   "rss_growth_B_per_wave", "-");

} // namespace
