// What the attack, targeting and shot tests share: a level with a started game and a spawn
// manager, units standing in for towers and creeps, scripted random draws and the text overlay.
#pragma once

#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/Unit.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/LevelTest.hpp"

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace combat_test {

// A unit standing in for a tower or a creep: the test sets its kind and its place on the path, and
// it counts destructions instead of leaving play. A creep finds the towers of `towers` (the tower
// manager's range query is not part of these tests).
class TestUnit : public Zelvorn::Unit {
public:
    bool tower = true;
    bool turret = false;
    float pathDist = 0;
    int wpIdx = 0, subWpIdx = 0;
    float distToTargetPos = 0;
    int destroyedCount = 0;
    std::vector<engine::Ref<Unit>>* towers = nullptr;

    _UnitType GetUnitType() const override { return tower ? _UnitType::Tower : _UnitType::Creep; }
    bool IsTower() const override { return tower; }
    bool IsCreep() const override { return !tower; }
    bool IsTurret() const override { return turret; }
    float GetPathDist() const override { return pathDist; }
    int GetWPIdx() const override { return wpIdx; }
    int GetSubWPIdx() const override { return subWpIdx; }
    float GetDistToTargetPos() const override { return distToTargetPos; }
    void Destroyed(bool, bool) override { ++destroyedCount; }

    using Unit::GetTargetCandidates;
    void GetTargetCandidates(float range, std::vector<Unit*>& found) override {
        if (tower || !towers) return Unit::GetTargetCandidates(range, found);
        found.clear();
        for (auto& t : *towers)
            if (t && glm::distance(GetPos(), t->GetPos()) < range + t->GetRadius()) found.push_back(t.get());
    }
};

struct Text {
    std::string msg;
    glm::vec3 pos;
};
inline std::vector<Text> texts;
inline void RecordText(const std::string& msg, const glm::vec3& pos) { texts.push_back({msg, pos}); }

class CombatTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        texts.clear();
        Zelvorn::Zelvorn::onTextOverlayE.Add(&RecordText);
        MakeGameControl();
        Zelvorn::GameControl::StartGame();
        engine::CreateObject("SpawnManager")->AddComponent<Zelvorn::SpawnManager>();
        RunFrames(1, 0.0);
    }
    void TearDown() override {
        texts.clear();
        LevelTest::TearDown();
    }

    // A started unit at `pos`; `configure` runs before its start-up hook. Creeps join the spawn
    // manager's live list, where towers look for them.
    TestUnit* MakeUnit(bool tower, glm::vec3 pos, const std::function<void(TestUnit&)>& configure = {}) {
        auto unit = std::make_unique<TestUnit>();
        unit->tower = tower;
        if (configure) configure(*unit);
        engine::GameObject* obj = engine::CreateObject(tower ? "Tower" : "Creep");
        obj->transform().SetPosition(pos);
        auto* u = static_cast<TestUnit*>(obj->AddComponent(std::move(unit)));
        if (!tower) Zelvorn::SpawnManager::AddActiveUnit(*u);
        RunFrames(1, 0.0);
        return u;
    }
    TestUnit* MakeTower(glm::vec3 pos, const std::function<void(TestUnit&)>& configure = {}) {
        return MakeUnit(true, pos, configure);
    }
    TestUnit* MakeCreep(glm::vec3 pos, const std::function<void(TestUnit&)>& configure = {}) {
        return MakeUnit(false, pos, configure);
    }

    // The next random draws, as values in 0..1; the generator falls back to 0.5 once they are used.
    void SetDraws(std::vector<double> values) {
        auto queue = std::make_shared<std::deque<double>>(values.begin(), values.end());
        engine::Random::SetGenerator([queue] {
            double v = 0.5;
            if (!queue->empty()) {
                v = queue->front();
                queue->pop_front();
            }
            return static_cast<std::uint32_t>(std::llround(v * 4294967295.0));
        });
    }

    void RunSteps(int steps) { RunFrames(steps, engine::Time::fixedDeltaTime); }
};

} // namespace combat_test
