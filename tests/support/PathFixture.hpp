// Fixture for the path network and build platforms: a level with a controller and resources, and
// helpers that place waypoints, paths, platforms and towers before the network starts.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/units/UnitTower.hpp"
#include "support/LevelTest.hpp"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace testing_support {

class PathFixture : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Zelvorn::Path::ResetForTests();
        Zelvorn::AStar::ResetForTests();
    }
    void TearDown() override {
        Zelvorn::Path::ResetForTests();
        Zelvorn::AStar::ResetForTests();
        LevelTest::TearDown();
    }

    engine::Transform* Waypoint(const glm::vec3& pos) {
        engine::GameObject* o = engine::CreateObject("wp");
        o->transform().SetPosition(pos);
        return &o->transform();
    }

    // A path through points and platforms, configured before it is added.
    using Point = std::variant<glm::vec3, Zelvorn::BuildPlatform*>;
    Zelvorn::Path* MakePath(const char* name, const std::vector<Point>& points,
                            const std::function<void(Zelvorn::Path&)>& configure = {}) {
        auto path = std::make_unique<Zelvorn::Path>();
        for (const Point& p : points) {
            if (auto* platform = std::get_if<Zelvorn::BuildPlatform*>(&p))
                path->waypointTList.emplace_back(&(*platform)->transform());
            else
                path->waypointTList.emplace_back(Waypoint(std::get<glm::vec3>(p)));
        }
        if (configure) configure(*path);
        return static_cast<Zelvorn::Path*>(engine::CreateObject(name)->AddComponent(std::move(path)));
    }

    // A flat platform of w x h tiles (x by z) centred on `pos`.
    Zelvorn::BuildPlatform* MakePlatform(const glm::vec3& pos, float w, float h,
                                         const char* name = "Platform") {
        engine::GameObject* o = engine::CreateObject(name);
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles({90, 0, 0});
        o->transform().SetLocalScale(glm::vec3(w, h, 1));
        return o->AddComponent<Zelvorn::BuildPlatform>();
    }

    Zelvorn::UnitTower* MakeTower(bool mine = false) {
        auto tower = std::make_unique<Zelvorn::UnitTower>();
        tower->isMine = mine;
        return static_cast<Zelvorn::UnitTower*>(
            engine::CreateObject("Tower")->AddComponent(std::move(tower)));
    }

    // Puts a tower on the node of `platform` nearest to `at` and lets the deferred route update run.
    Zelvorn::UnitTower* Build(Zelvorn::BuildPlatform* platform, const glm::vec3& at, bool mine = false) {
        const int node = platform->GetNearestNodeID(at, 0);
        Zelvorn::UnitTower* tower = MakeTower(mine);
        tower->transform().SetPosition(platform->GetNode(node)->pos);
        platform->BuildTower(node, tower, true);
        RunFrames(2);
        return tower;
    }

    static std::vector<Zelvorn::Path*> Chain(const Zelvorn::Path::Chain& chain) {
        std::vector<Zelvorn::Path*> out;
        for (const auto& p : chain) out.push_back(p.get());
        return out;
    }
};

} // namespace testing_support
