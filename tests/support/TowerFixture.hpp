// Fixture for towers and the tower manager: the path fixture's level plus a tower manager, a spawn
// manager, a camera looking straight down for build-point rays, and helpers for towers and creeps.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/PathFixture.hpp"

#include <functional>
#include <memory>

namespace testing_support {

class TowerFixture : public PathFixture {
protected:
    using Configure = std::function<void(Zelvorn::UnitTower&)>;

    void SetUp() override {
        PathFixture::SetUp();
        MakeGameControl();
        MakeRscManager({100});
    }

    Zelvorn::TowerManager* MakeManager(const std::function<void(Zelvorn::TowerManager&)>& configure = {}) {
        auto tm = std::make_unique<Zelvorn::TowerManager>();
        if (configure) configure(*tm);
        auto* m = static_cast<Zelvorn::TowerManager*>(
            engine::CreateObject("TowerManager")->AddComponent(std::move(tm)));
        return m;
    }

    // A spawn manager in the middle of a wave (or between waves), so towers do their work.
    Zelvorn::SpawnManager* MakeSpawnManager(bool inWave = true) {
        auto* sm = engine::CreateObject("SpawnManager")->AddComponent<Zelvorn::SpawnManager>();
        sm->spawnCDType = Zelvorn::SpawnManager::_SpawnCDType::None;
        sm->spawning = inWave;
        return sm;
    }

    // An orthographic camera 50 units above the origin looking straight down.
    engine::Camera* MakeCamera() {
        engine::GameObject* o = engine::CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition({0, 50, 0});
        o->transform().SetEulerAngles({90, 0, 0});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 20;
        return cam;
    }

    // A flat box on layer 31 at height 0.
    void MakeTerrain() {
        engine::GameObject* o = engine::CreateObject("Terrain");
        o->layer = Zelvorn::Zelvorn::GetLayerTerrain();
        o->transform().SetPosition({0, -0.05f, 0});
        o->AddComponent<engine::BoxCollider>()->size = glm::vec3(200, 0.1f, 200);
    }

    // A platform with a collider, as the level's platforms are.
    Zelvorn::BuildPlatform* MakeSolidPlatform(const glm::vec3& pos, float w, float h,
                                              const char* name = "Platform") {
        Zelvorn::BuildPlatform* p = MakePlatform(pos, w, h, name);
        p->gameObject().AddComponent<engine::BoxCollider>()->size = glm::vec3(1, 1, 0.1f);
        return p;
    }

    // A tower object, configured before its start-up hook; registered unless `placedInScene`.
    Zelvorn::UnitTower* NewTower(const Configure& configure = {}, const glm::vec3& pos = glm::vec3(0.0f)) {
        auto tower = std::make_unique<Zelvorn::UnitTower>();
        tower->statsList[0].buildDuration = 0;
        if (configure) configure(*tower);
        engine::GameObject* o = engine::CreateObject("Tower");
        o->transform().SetPosition(pos);
        return static_cast<Zelvorn::UnitTower*>(o->AddComponent(std::move(tower)));
    }

    // A creep stand-in in the spawn manager's live list.
    Zelvorn::Unit* MakeCreep(const glm::vec3& pos) {
        engine::GameObject* o = engine::CreateObject("Creep");
        o->transform().SetPosition(pos);
        auto* u = o->AddComponent<Zelvorn::Unit>();
        Zelvorn::SpawnManager::AddActiveUnit(*u);
        return u;
    }

    void RunSteps(int steps) { RunFrames(steps, engine::Time::fixedDeltaTime); }
};

} // namespace testing_support
