// Engine benchmarks: frames over many live components, template copies, physics queries against a
// brute-force reference, destruction at scale, a late-wave fixed step and render collection.
// Run: build/release/brindlemoor_bench (never part of the test run). Compare cases of one run with
// each other (ratios); absolute times depend on the machine.
#include "alloc_count.hpp"
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "figures.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <random>

// ---- allocation count -------------------------------------------------------------------------
// Every allocation of the process is counted, so a case can report how many its loop made.

namespace {
std::atomic<long long> allocations{0};
}

long long BenchAllocations() { return allocations.load(); }

// g++ sees the replaced new and delete inlined as malloc and free and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// ---- physics queries --------------------------------------------------------------------------
// N sphere colliders (radius 0.5) on a 100 x 100 area; 1 000 queries of radius 3 per iteration.

constexpr int Queries = 1000;
constexpr float Area = 100;
constexpr float QueryRadius = 3;
constexpr int CreepLayer = 27;

glm::vec3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(0, Area);
    return {at(rng), 0, at(rng)};
}

engine::GameObject* AddCreep(std::mt19937& rng) {
    engine::GameObject* obj = engine::CreateObject("Creep");
    obj->layer = CreepLayer;
    obj->transform().SetPosition(RandomPoint(rng));
    obj->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    return obj;
}

std::vector<glm::vec3> QueryPoints() {
    std::mt19937 rng(2);
    std::vector<glm::vec3> points;
    for (int i = 0; i < Queries; ++i) points.push_back(RandomPoint(rng));
    return points;
}

void MakeColliders(int n) {
    MakeWorld(0);
    std::mt19937 rng(1);
    for (int i = 0; i < n; ++i) AddCreep(rng);
}

// The answer without the grid: every registered collider tested in order.
void OverlapSphereReference(const glm::vec3& centre, float radius, std::vector<engine::Collider*>& out,
                            int mask) {
    out.clear();
    for (engine::Collider* c : engine::Physics::colliders())
        if (c->isActiveAndEnabled() && engine::Physics::InMask(c->layer(), mask) &&
            c->OverlapsSphere(centre, radius))
            out.push_back(c);
}

void BM_OverlapSphere(benchmark::State& state) {
    MakeColliders(static_cast<int>(state.range(0)));
    const std::vector<glm::vec3> points = QueryPoints();
    std::vector<engine::Collider*> found;
    engine::Physics::OverlapSphere(points[0], QueryRadius, found); // the first query builds the grid
    std::size_t hits = 0;
    for (auto _ : state)
        for (const glm::vec3& p : points) {
            engine::Physics::OverlapSphere(p, QueryRadius, found);
            hits += found.size();
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * Queries);
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_OverlapSphereReference(benchmark::State& state) {
    MakeColliders(static_cast<int>(state.range(0)));
    const std::vector<glm::vec3> points = QueryPoints();
    std::vector<engine::Collider*> found;
    std::size_t hits = 0;
    for (auto _ : state)
        for (const glm::vec3& p : points) {
            OverlapSphereReference(p, QueryRadius, found, engine::Physics::AllLayers);
            hits += found.size();
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * Queries);
}
BENCHMARK(BM_OverlapSphereReference)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
static const bool kOverlapSphereFigure =
    bench::Ratio("overlap_sphere_reference_over_grid_20k", "BM_OverlapSphereReference/20000",
                 "BM_OverlapSphere/20000", ">=50");

// The grid's build alone: every collider moved, then one query.
void BM_OverlapSphereRebuild(benchmark::State& state) {
    MakeColliders(static_cast<int>(state.range(0)));
    std::vector<engine::Collider*> found;
    const auto& colliders = engine::Physics::colliders();
    float dx = 0.01f;
    for (auto _ : state) {
        for (engine::Collider* c : colliders) c->transform().Translate({dx, 0, 0}, engine::Space::World);
        dx = -dx;
        engine::Physics::OverlapSphere({50, 0, 50}, QueryRadius, found);
    }
}
BENCHMARK(BM_OverlapSphereRebuild)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- destruction --------------------------------------------------------------------------------

// N objects with a collider and a renderer destroyed in one frame.
void BM_DestroyAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeWorld(0);
    std::mt19937 rng(1);
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* obj = AddCreep(rng);
            obj->AddComponent<engine::MeshRenderer>();
            objects.push_back(obj);
        }
        // As a frame would: without it the queue of Starts, and the tokens it holds, only grow.
        engine::Engine::RunPendingStarts();
        state.ResumeTiming();
        for (engine::GameObject* obj : objects) engine::Destroy(obj);
        engine::Engine::ProcessDestroys();
    }
}
BENCHMARK(BM_DestroyAll)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
static const bool kDestroyAllFigure =
    bench::Ratio("destroy_all_20k_over_1k", "BM_DestroyAll/20000", "BM_DestroyAll/1000", "<=25");

// One object destroyed (and one made, to keep N) per frame's destroy pass, among N.
void BM_DestroyOne(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeWorld(0);
    std::mt19937 rng(1);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(AddCreep(rng));
        objects.back()->AddComponent<engine::MeshRenderer>();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        engine::Destroy(objects[next]);
        engine::Engine::ProcessDestroys();
        objects[next] = AddCreep(rng);
        objects[next]->AddComponent<engine::MeshRenderer>();
        engine::Engine::RunPendingStarts();
        next = (next + 1) % objects.size();
    }
}
BENCHMARK(BM_DestroyOne)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMicrosecond);
static const bool kDestroyOneFigure =
    bench::Ratio("destroy_one_20k_over_1k", "BM_DestroyOne/20000", "BM_DestroyOne/1000", "<=1.3");

// ---- a late wave ----------------------------------------------------------------------------------

class BenchCreep : public engine::Component {
    ENGINE_COMPONENT(BenchCreep)
public:
    glm::vec3 velocity{1, 0, 0};
    void FixedUpdate() override {
        engine::Transform& t = transform();
        glm::vec3 p = t.position() + velocity * engine::Time::deltaTime;
        if (p.x < 0 || p.x > Area) velocity.x = -velocity.x;
        if (p.z < 0 || p.z > Area) velocity.z = -velocity.z;
        t.SetPosition(p);
    }
};

class BenchTower : public engine::Component {
    ENGINE_COMPONENT(BenchTower)
public:
    std::vector<engine::Collider*> inRange;
    std::size_t seen = 0;
    void FixedUpdate() override {
        engine::Physics::OverlapSphere(transform().position(), QueryRadius, inRange, 1 << CreepLayer);
        seen += inRange.size();
    }
};

// One frame of exactly one fixed step: 20 000 creeps move, then 1 000 towers query around them.
void BM_FixedStepLateWave(benchmark::State& state) {
    MakeWorld(0);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> speed(-2, 2);
    for (int i = 0; i < 20000; ++i)
        AddCreep(rng)->AddComponent<BenchCreep>()->velocity = {speed(rng), 0, speed(rng)};
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* tower = engine::CreateObject("Tower");
        tower->layer = 28;
        tower->transform().SetPosition(RandomPoint(rng));
        tower->AddComponent<engine::BoxCollider>();
        tower->AddComponent<BenchTower>();
    }
    engine::Engine::RunFrame(0.02);
    const long long before = allocations.load();
    for (auto _ : state) engine::Engine::RunFrame(0.02);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FixedStepLateWave)->Unit(benchmark::kMillisecond);
// The engine's share of a late wave: at most a quarter of the step (5 ms).
static const bool kLateWaveFigure =
    bench::ShareOfFixedStep("late_wave_step_over_fixed_step", "BM_FixedStepLateWave", "<=0.25");

// ---- render collection -----------------------------------------------------------------------------

// 20 000 boxes on the area, seen from a camera above one corner (some are out of view).
void BM_Collect20kBoxes(benchmark::State& state) {
    MakeWorld(0);
    engine::GameObject* cam = engine::CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({50, 60, -30});
    cam->transform().SetEulerAngles({50, 0, 0});
    cam->AddComponent<engine::Camera>();
    std::mt19937 rng(1);
    for (int i = 0; i < 20000; ++i) {
        engine::GameObject* box = engine::CreateObject("Box");
        box->transform().SetPosition(RandomPoint(rng));
        box->AddComponent<engine::MeshRenderer>();
    }
    engine::DrawList list;
    engine::SceneRenderer::CollectWorld(1280, 720, list); // warm: buffers reach their size
    const long long before = allocations.load();
    for (auto _ : state) engine::SceneRenderer::CollectWorld(1280, 720, list);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["polygons"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_Collect20kBoxes)->Unit(benchmark::kMillisecond);
static const bool kCollectFigure =
    bench::ShareOfFixedStep("collect_20k_boxes_over_fixed_step", "BM_Collect20kBoxes", "-");

} // namespace
