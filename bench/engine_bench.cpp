// Engine benchmarks: the cost of one frame over many live components, and of copying templates.
// Run: build/release/brindlemoor_bench (never part of the test run).
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/EngineStatics.hpp"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    float speed = 90;
    template <class Ar> void Fields(Ar& ar) { ar("speed", speed); }
    void FixedUpdate() override { transform().Rotate({0, speed * engine::Time::deltaTime, 0}); }
};

void MakeWorld(int objects) {
    engine::RegisterEngineComponents(); // Instantiate copies through the scene file layer
    engine::ResetAllForTests();
    engine::SceneManager::CreateScene("Bench");
    for (int i = 0; i < objects; ++i) engine::CreateObject("Spinner")->AddComponent<Spinner>();
    engine::Engine::RunFrame(1.0 / 60.0);
}

// One 1/60 s frame (with its fixed steps) over N spinning objects.
void BM_Frame(benchmark::State& state) {
    MakeWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::Engine::RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000);

// Deep copy of a template with a few children and components, then its destruction.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    MakeWorld(0);
    engine::GameObject* tpl = engine::CreateObject("Template");
    for (int i = 0; i < 4; ++i) engine::CreateObject("Part", &tpl->transform())->AddComponent<Spinner>();
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*tpl);
        engine::Destroy(copy);
        engine::Engine::ProcessDestroys();
        // Each copy queued its components' Start; without a frame loop the queue would only grow.
        engine::Engine::RunPendingStarts();
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
