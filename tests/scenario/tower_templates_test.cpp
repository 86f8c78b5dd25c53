// The shipped tower templates: every tower kind and shot kind is there, each tower has at least two
// levels and a look of its own, a turret names a shot it can fire, and the upgrade trees point at
// templates of the database.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponent.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;

class TowerTemplates : public testing_support::LevelTest {};

namespace {

// What a tower looks like: its meshes' shapes and colours, in child order.
std::string Look(const UnitTower& t) {
    std::string look;
    for (auto* m : t.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        look += std::to_string(static_cast<int>(m->shape)) + ":" + std::to_string(m->material.color.r) + "," +
                std::to_string(m->material.color.g) + "," + std::to_string(m->material.color.b) + ";";
    return look;
}

ShootObject* Shot(const UnitTower& t) {
    return t.shootObject ? t.shootObject->GetComponent<ShootObject>() : nullptr;
}

} // namespace

TEST_F(TowerTemplates, CoverEveryKindWithTwoLevelsAndALookOfItsOwn) {
    engine::LogCapture log; // a template that fails to load empties the database: show why
    std::vector<UnitTower*> towers;
    for (auto& ref : Tower_DB::GetList(true))
        if (ref) towers.push_back(ref.get());
    for (auto& l : log.lines())
        if (l.level != engine::LogLevel::Info) ADD_FAILURE() << l.text;
    ASSERT_GE(towers.size(), 12u);

    std::set<std::string> looks;
    for (UnitTower* t : towers) {
        SCOPED_TRACE(t->gameObject().name);
        EXPECT_GE(t->statsList.size(), 2u);
        EXPECT_TRUE(looks.insert(Look(*t)).second) << "looks like another tower";
        EXPECT_FALSE(t->gameObject().GetComponentsInChildren<engine::RenderComponent>(true).empty());
        if (t->isTurret) {
            EXPECT_NE(Shot(*t), nullptr) << "a turret without a shot";
        }
        for (auto& up : t->upgradeTowerList) {
            ASSERT_TRUE(up);
            auto listed = [&](UnitTower* x) { return x->gameObject().name == up->gameObject().name; };
            EXPECT_TRUE(std::any_of(towers.begin(), towers.end(), listed)) << up->gameObject().name;
        }
    }

    using Type = ShootObject::_Type;
    auto shotIs = [](std::function<bool(const ShootObject&)> is) {
        return [is](const UnitTower& t) { return t.isTurret && Shot(t) && is(*Shot(t)); };
    };
    struct Kind {
        const char* name;
        std::function<bool(const UnitTower&)> is;
    };
    const Kind kinds[] = {
        {"straight projectile",
         shotIs([](const ShootObject& s) { return s.type == Type::Projectile && s.straightProjectile; })},
        {"arcing", shotIs([](const ShootObject& s) {
             return s.type == Type::Projectile && !s.straightProjectile && !s.useTrajectoryCurve;
         })},
        {"trajectory curve", shotIs([](const ShootObject& s) {
             return s.type == Type::Projectile && !s.straightProjectile && s.useTrajectoryCurve &&
                    !s.trajectory.empty();
         })},
        {"beam", shotIs([](const ShootObject& s) { return s.type == Type::Beam && !s.lines.empty(); })},
        {"effect shot", shotIs([](const ShootObject& s) { return s.type == Type::Effect; })},
        {"lightning", shotIs([](const ShootObject& s) {
             return s.type == Type::Lightning && !s.lightningRenderers.empty();
         })},
        {"area pulse", [](const UnitTower& t) { return t.isAOE && !t.isTurret; }},
        {"support",
         [](const UnitTower& t) { return t.isSupport && !t.statsList[0].effectOnHitIDList_Support.empty(); }},
        {"resource", [](const UnitTower& t) { return t.isResource && !t.statsList[0].rscGain.empty(); }},
        {"mine used up", [](const UnitTower& t) { return t.isMine && t.destroyOnTrigger; }},
        {"mine that stays", [](const UnitTower& t) { return t.isMine && !t.destroyOnTrigger; }},
        {"blocker",
         [](const UnitTower& t) {
             return !t.isTurret && !t.isAOE && !t.isSupport && !t.isResource && !t.isMine;
         }},
        {"replacement upgrade", [](const UnitTower& t) { return !t.upgradeTowerList.empty(); }},
        {"upgrade unlocked by a perk",
         [](const UnitTower& t) { return t.unlockUpgradeViaPerk && !t.upgradeTowerList.empty(); }},
        {"costs the second resource",
         [](const UnitTower& t) { return t.statsList[0].cost.size() > 1 && t.statsList[0].cost[1] > 0; }},
    };
    for (const Kind& k : kinds)
        EXPECT_TRUE(std::any_of(towers.begin(), towers.end(), [&](UnitTower* t) { return k.is(*t); }))
            << k.name;
}
