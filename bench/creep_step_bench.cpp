// Creep walking benchmark: one fixed step of 5 000 creeps on a looping path that crosses a build
// platform on its grid route, spread along the loop and walking in lanes.
// Run: build/release/brindlemoor_bench --benchmark_filter=Creep
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "figures.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/util/GameStatics.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

engine::Transform* Waypoint(const glm::vec3& pos) {
    engine::GameObject* o = engine::CreateObject("wp");
    o->transform().SetPosition(pos);
    return &o->transform();
}

// The loop: (-8, 0, 0), a 10 x 5 platform at the origin, (8, 0, 0), then back to the start.
std::vector<Zelvorn::UnitCreep*> MakeCrossing(int creeps) {
    engine::ResetAllForTests();
    Zelvorn::ResetAllForTests();
    engine::SceneManager::CreateScene("Bench");
    engine::GameObject* plat = engine::CreateObject("Platform");
    plat->transform().SetLocalScale(glm::vec3(10, 5, 1));
    plat->AddComponent<Zelvorn::BuildPlatform>();
    engine::Engine::RunFrame(0.0);

    auto path = std::make_unique<Zelvorn::Path>();
    path->waypointTList = {Waypoint({-8, 0, 0}), &plat->transform(), Waypoint({8, 0, 0})};
    path->loop = true;
    path->dynamicOffset = 0.4f;
    Zelvorn::Path* p =
        static_cast<Zelvorn::Path*>(engine::CreateObject("Loop")->AddComponent(std::move(path)));
    Zelvorn::Path::Init();

    std::vector<Zelvorn::UnitCreep*> list;
    for (int i = 0; i < creeps; ++i) {
        auto* c = engine::CreateObject("Creep")->AddComponent<Zelvorn::UnitCreep>();
        c->statsList[0].speed = 3;
        c->Init(0, p, -1, -1, true, false, nullptr, nullptr);
        for (int s = i % 700; s > 0; --s) c->Move(0.02f); // spread along the loop
        list.push_back(c);
    }
    engine::Engine::RunFrame(0.0); // start-up hooks
    return list;
}

// One fixed step of every creep: effects, shield, cooldowns and walking.
void BM_CreepFixedStep(benchmark::State& state) {
    std::vector<Zelvorn::UnitCreep*> creeps = MakeCrossing(static_cast<int>(state.range(0)));
    engine::Time::deltaTime = engine::Time::fixedDeltaTime;
    for (auto _ : state)
        for (Zelvorn::UnitCreep* c : creeps) c->FixedUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreepFixedStep)->Arg(5000)->Unit(benchmark::kMicrosecond);
// One creep's step beside one bare component's frame (BM_Frame/10000 per object).
static const bool kCreepStepFigure =
    bench::Ratio("creep_step_per_creep_over_bare_frame_per_object", "BM_CreepFixedStep/5000",
                 "BM_Frame/10000", "-", 10000.0 / 5000.0);

} // namespace
