// Range-query benchmarks. One fixed step's worth of queries - 1 000 towers, each asking for the
// creeps within its range, over 5 000 creeps spread along level-like roads - answered by the walk
// over the live list, by the unit grid (rebuilt every step, as the game does), and by nanoflann's
// radius search on a k-d tree rebuilt every step (nanoflann is a benchmark peer only; the game
// never links it). All three give the same answers: the counter `identical` says so. Then one whole
// fixed step of level_1-like content with 20 000 walking creeps and 1 000 firing towers.
// Run: build/release/brindlemoor_bench --benchmark_filter='Range|Level1'
#include "alloc_count.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "figures.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <nanoflann.hpp>
#include <random>
#include <vector>

using Zelvorn::Unit;
using Zelvorn::UnitGrid;

namespace {

constexpr float kRange = 3.5f; // a typical turret range

// Roads through a 60 x 30 field: three long east-west roads joined by two north-south ones.
glm::vec3 RoadPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> along(-30, 30), across(-0.6f, 0.6f), side(-15, 15);
    switch (rng() % 5) {
    case 0: return {along(rng), 0, -12 + across(rng)};
    case 1: return {along(rng), 0, across(rng)};
    case 2: return {along(rng), 0, 12 + across(rng)};
    case 3: return {-25 + across(rng), 0, side(rng)};
    default: return {25 + across(rng), 0, side(rng)};
    }
}

// Towers stand beside the roads, one to three units off.
glm::vec3 TowerSpot(std::mt19937& rng) {
    std::uniform_real_distribution<float> off(1, 3);
    glm::vec3 p = RoadPoint(rng);
    const float d = off(rng) * (rng() % 2 ? 1.0f : -1.0f);
    if (std::abs(p.z) > 11 || std::abs(p.z) < 1)
        p.z += d;
    else
        p.x += d;
    return p;
}

struct Field {
    std::vector<engine::Ref<Unit>> creeps;
    std::vector<glm::vec3> towers;
};

Field MakeField(int creeps, int towers) {
    engine::ResetAllForTests();
    Zelvorn::ResetAllForTests();
    engine::SceneManager::CreateScene("Bench");
    std::mt19937 rng(7);
    Field f;
    for (int i = 0; i < creeps; ++i) {
        engine::GameObject* o = engine::CreateObject("Creep");
        o->transform().SetPosition(RoadPoint(rng));
        auto* c = o->AddComponent<Zelvorn::UnitCreep>();
        c->unitRadius = i % 3 ? 0.25f : 0.4f;
        c->flying = i % 7 == 0;
        f.creeps.emplace_back(c);
    }
    for (int i = 0; i < towers; ++i) f.towers.push_back(TowerSpot(rng));
    return f;
}

// ---- the k-d tree peer ------------------------------------------------------------------------------

struct Cloud {
    std::vector<glm::vec3> pts;
    std::size_t kdtree_get_point_count() const { return pts.size(); }
    float kdtree_get_pt(std::size_t idx, std::size_t dim) const { return pts[idx][static_cast<int>(dim)]; }
    template <class BBox> bool kdtree_get_bbox(BBox&) const { return false; }
};
using KdTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3>;

// One step: the tree is rebuilt over the creeps' current positions, then every tower searches it
// with the largest radius any creep adds and keeps, in list order, what the walk would keep.
struct KdStep {
    Cloud cloud;
    std::vector<Unit*> units;
    std::vector<std::pair<std::uint32_t, float>> matches; // the tree's default index type
    std::vector<std::size_t> kept;

    void Build(const std::vector<engine::Ref<Unit>>& list, float& maxRadius, std::unique_ptr<KdTree>& tree) {
        cloud.pts.clear();
        units.clear();
        maxRadius = 0;
        for (const auto& r : list)
            if (Unit* u = r.get()) {
                cloud.pts.push_back(u->GetPos());
                units.push_back(u);
                maxRadius = std::max(maxRadius, u->GetRadius());
            }
        tree = std::make_unique<KdTree>(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));
        tree->buildIndex();
    }
    void Query(const KdTree& tree, float maxRadius, const glm::vec3& pos, std::vector<Unit*>& out) {
        const float r = kRange + maxRadius;
        nanoflann::SearchParams params;
        params.sorted = false;
        matches.clear();
        tree.radiusSearch(&pos.x, r * r, matches, params);
        kept.clear();
        for (const auto& m : matches)
            if (UnitGrid::Passes(*units[m.first], pos, kRange, 0)) kept.push_back(m.first);
        std::sort(kept.begin(), kept.end());
        for (std::size_t i : kept) out.push_back(units[i]);
    }
};

// Every tower's answer, one after another, by each of the three.
std::vector<Unit*> AllAnswers(const Field& f, int method) {
    std::vector<Unit*> all;
    UnitGrid grid;
    KdStep kd;
    std::unique_ptr<KdTree> tree;
    float maxRadius = 0;
    if (method == 1) grid.Rebuild(f.creeps);
    if (method == 2) kd.Build(f.creeps, maxRadius, tree);
    for (const glm::vec3& p : f.towers) {
        if (method == 0) UnitGrid::BruteForce(f.creeps, p, kRange, 0, all);
        if (method == 1) grid.Query(p, kRange, 0, all);
        if (method == 2) kd.Query(*tree, maxRadius, p, all);
        all.push_back(nullptr); // separates the towers' answers
    }
    return all;
}

void Report(benchmark::State& state, const Field& f, int method) {
    const std::vector<Unit*> mine = AllAnswers(f, method);
    state.counters["identical"] = mine == AllAnswers(f, 0) ? 1 : 0;
    state.counters["found_per_query"] =
        static_cast<double>(mine.size() - f.towers.size()) / static_cast<double>(f.towers.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.towers.size()));
}

void BM_RangeBruteForce(benchmark::State& state) {
    Field f = MakeField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<Unit*> out;
    for (auto _ : state)
        for (const glm::vec3& p : f.towers) {
            out.clear();
            UnitGrid::BruteForce(f.creeps, p, kRange, 0, out);
            benchmark::DoNotOptimize(out.data());
        }
    Report(state, f, 0);
}

void BM_RangeUnitGrid(benchmark::State& state) {
    Field f = MakeField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    UnitGrid grid;
    std::vector<Unit*> out;
    for (auto _ : state) {
        grid.Rebuild(f.creeps); // the creeps have moved since the last step
        for (const glm::vec3& p : f.towers) {
            out.clear();
            grid.Query(p, kRange, 0, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    Report(state, f, 1);
}

void BM_RangeKdTree(benchmark::State& state) {
    Field f = MakeField(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    KdStep kd;
    std::unique_ptr<KdTree> tree;
    std::vector<Unit*> out;
    for (auto _ : state) {
        float maxRadius = 0;
        kd.Build(f.creeps, maxRadius, tree);
        for (const glm::vec3& p : f.towers) {
            out.clear();
            kd.Query(*tree, maxRadius, p, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    Report(state, f, 2);
}

BENCHMARK(BM_RangeBruteForce)->Args({5000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeUnitGrid)->Args({5000, 1000})->Args({20000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeKdTree)->Args({5000, 1000})->Args({20000, 1000})->Unit(benchmark::kMicrosecond);
static const bool kRangeGridFigure = bench::Ratio(
    "range_brute_force_over_unit_grid_5k", "BM_RangeBruteForce/5000/1000", "BM_RangeUnitGrid/5000/1000", "-");
static const bool kRangeKdFigure = bench::Ratio(
    "range_kd_tree_over_unit_grid_20k", "BM_RangeKdTree/20000/1000", "BM_RangeUnitGrid/20000/1000", "-");

// ---- one fixed step of level_1-like content -----------------------------------------------------

engine::Transform* Waypoint(const glm::vec3& pos) {
    engine::GameObject* o = engine::CreateObject("wp");
    o->transform().SetPosition(pos);
    return &o->transform();
}

// A looping road round a 60 x 30 field with 20 000 creeps of the shipped kinds (support creeps among
// them unless left out) walking it in lanes, and 1 000 shipped turrets on both sides of it; the game has started and
// every tower stands.
void MakeLevel(int creepCount, int towerCount, bool withSupport) {
    engine::ResetAllForTests();
    Zelvorn::ResetAllForTests();
    engine::RegisterEngineComponents(); // the shipped templates name components by type
    Zelvorn::RegisterGameComponents();
    engine::Resources::SetAssetsDir(BRINDLEMOOR_SOURCE_ASSETS);
    engine::SceneManager::CreateScene("Bench");
    auto* gc = engine::CreateObject("GameControl")->AddComponent<Zelvorn::GameControl>();
    gc->life = gc->lifeCap = 2'000'000'000; // laps of the loop cost life; the step must not end the game
    engine::CreateObject("RscManager")->AddComponent<Zelvorn::RscManager>();
    engine::CreateObject("SpawnManager")->AddComponent<Zelvorn::SpawnManager>();
    engine::CreateObject("TowerManager")->AddComponent<Zelvorn::TowerManager>();
    engine::CreateObject("Pool")->AddComponent<Zelvorn::ObjectPoolManager>();
    auto path = std::make_unique<Zelvorn::Path>();
    path->waypointTList = {Waypoint({-30, 0, -15}), Waypoint({30, 0, -15}), Waypoint({30, 0, 15}),
                           Waypoint({-30, 0, 15})};
    path->loop = true;
    path->dynamicOffset = 0.4f;
    auto* p = static_cast<Zelvorn::Path*>(engine::CreateObject("Loop")->AddComponent(std::move(path)));
    engine::Engine::RunFrame(0.0); // start-up hooks: the managers
    Zelvorn::Path::Init();         // the loop was made after game control's start-up linked the paths
    Zelvorn::GameControl::StartGame();

    std::vector<Zelvorn::UnitCreep*> kinds;
    for (auto& ref : Zelvorn::Creep_DB::GetList(true))
        // Spawners and splitters would grow the list; support creeps buff the creeps around them.
        if (ref && !ref->isSpawner && !ref->spawnOnDestroyed && !ref->isTurret &&
            (withSupport || !ref->isSupport))
            kinds.push_back(ref.get());
    if (kinds.empty()) return; // content missing: the benchmark reports an empty step
    for (int i = 0; i < creepCount; ++i) {
        Zelvorn::UnitCreep& kind = *kinds[static_cast<std::size_t>(i) % kinds.size()];
        engine::GameObject* obj =
            Zelvorn::ObjectPoolManager::Spawn(&kind.gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0));
        auto* c = obj->GetComponent<Zelvorn::UnitCreep>();
        c->statsList[0].hp = 1e9f; // they walk on under fire for the whole benchmark
        c->Init(0, p, -1, -1, true, false, nullptr, nullptr);
        for (int s = i % 3000; s > 0; --s) c->Move(0.02f); // spread round the loop
        Zelvorn::SpawnManager::AddActiveUnit(*c);
    }

    Zelvorn::UnitTower* cannon = nullptr;
    for (auto& ref : Zelvorn::Tower_DB::GetList(true))
        if (ref && ref->isTurret && !cannon) cannon = ref.get();
    if (!cannon) return;
    for (int i = 0; i < towerCount; ++i) {
        const float t = static_cast<float>(i / 2) / static_cast<float>(towerCount / 2); // along the loop
        const float side = i % 2 ? 2.0f : -2.0f;
        glm::vec3 pos = t < 0.5f ? glm::vec3(-30 + 120 * t, 0, -15 + side)
                                 : glm::vec3(-30 + 120 * (t - 0.5f), 0, 15 + side);
        engine::GameObject* obj =
            Zelvorn::ObjectPoolManager::Spawn(&cannon->gameObject(), pos, glm::quat(1, 0, 0, 0));
        auto* tower = obj->GetComponent<Zelvorn::UnitTower>();
        // The area creeps' blasts must not knock towers out of the step being measured.
        for (Zelvorn::Stats& s : tower->statsList) s.hp = 1e9f;
        tower->hp = 1e9f;
        Zelvorn::TowerManager::AddTower(*tower, nullptr, -1, false);
    }
    // Past the towers' build time: every one stands and fires.
    for (int f = 0; f < 75; ++f) engine::Engine::RunFrame(engine::Time::fixedDeltaTime);
}

void BM_Level1FixedStep(benchmark::State& state) {
    MakeLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    const long long before = BenchAllocations();
    for (auto _ : state) engine::Engine::RunFrame(engine::Time::fixedDeltaTime); // one fixed step a frame
    state.counters["allocs/step"] =
        static_cast<double>(BenchAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["creeps"] = static_cast<double>(Zelvorn::SpawnManager::GetActiveUnitList().size());
    state.counters["towers"] = static_cast<double>(Zelvorn::TowerManager::GetActiveTowerList()->size());
    double firing = 0; // towers with a target: the scans really find creeps
    for (const auto& ref : *Zelvorn::TowerManager::GetActiveTowerList())
        if (Zelvorn::UnitTower* t = ref.get(); t && t->HasTarget()) ++firing;
    state.counters["towers_with_target"] = firing;
    double support = 0;
    for (const auto& ref : Zelvorn::SpawnManager::GetActiveUnitList())
        if (Zelvorn::Unit* u = ref.get(); u && u->GetCreep() && u->GetCreep()->isSupport) ++support;
    state.counters["support"] = support;
}
// One second of play at 60 frames a second (60 frames, 50 fixed steps): what the player's device
// pays for a second of the game, whatever part of it runs per frame and per step.
void BM_Level1SecondAt60Fps(benchmark::State& state) {
    MakeLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state)
        for (int frame = 0; frame < 60; ++frame) engine::Engine::RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_Level1SecondAt60Fps)
    ->Args({2000, 100, 0})
    ->Args({20000, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Arguments: creeps, towers, and 1 when support creeps are among the kinds.
BENCHMARK(BM_Level1FixedStep)
    ->Args({2000, 100, 1})
    ->Args({20000, 1000, 0})
    ->Args({20000, 1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
// A step of 20 000 creeps and 1 000 towers in at most a tenth of the fixed step (2 ms).
static const bool kStepFigure = bench::ShareOfFixedStep(
    "step_20k_creeps_1k_towers_over_fixed_step", "BM_Level1FixedStep/20000/1000/0/iterations:50", "<=0.1");
static const bool kStepSupportFigure =
    bench::ShareOfFixedStep("step_20k_creeps_1k_towers_support_over_fixed_step",
                            "BM_Level1FixedStep/20000/1000/1/iterations:50", "<=0.1");

} // namespace
