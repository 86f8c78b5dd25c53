// The shipped tower templates: every tower kind and shot kind is there, each tower has at least two
// levels and a look of its own, a turret names a shot it can fire, and the upgrade trees point at
// templates of the database.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponent.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;

// Checks the shipped tower templates as data, without playing a level. The valid entries of the
// database are gathered first, and any load message above Info is reported. Each tower is then
// checked by itself for levels, look, shot and upgrades, and last the whole list is searched for
// at least one tower of every kind in a table of rules. Helpers turn a tower into a comparable
// text and find the shot it fires.
class TowerTemplates : public testing_support::LevelTest {};

namespace {

// What a tower looks like: its meshes' shapes and colours, in child order.
std::string Look(const UnitTower& t) {
    // The text holds only shape and colour, so towers that differ merely in the size or position
    // of their meshes count as looking the same.
    std::string look;
    for (auto* m : t.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        look += std::to_string(static_cast<int>(m->shape)) + ":" + std::to_string(m->material.color.r) + "," +
                std::to_string(m->material.color.g) + "," + std::to_string(m->material.color.b) + ";";
    return look;
}

// Gives null both for a tower without a shot object and for an object lacking the ShootObject
// component, so callers need one test for either case.
ShootObject* Shot(const UnitTower& t) {
    return t.shootObject ? t.shootObject->GetComponent<ShootObject>() : nullptr;
}

} // namespace

TEST_F(TowerTemplates, CoverEveryKindWithTwoLevelsAndALookOfItsOwn) {
    engine::LogCapture log; // a template that fails to load empties the database: show why
    std::vector<UnitTower*> towers;
    for (auto& ref : Tower_DB::GetList(true))
        if (ref) towers.push_back(ref.get());
    // These failures do not stop the test, so every message is listed before the count below can
    // end it.
    for (auto& l : log.lines())
        if (l.level != engine::LogLevel::Info) ADD_FAILURE() << l.text;
    ASSERT_GE(towers.size(), 12u);

    std::set<std::string> looks;
    for (UnitTower* t : towers) {
        SCOPED_TRACE(t->gameObject().name);
        EXPECT_GE(t->statsList.size(), 2u);
        // The insert reports false when an earlier tower already gave the same text.
        EXPECT_TRUE(looks.insert(Look(*t)).second) << "looks like another tower";
        EXPECT_FALSE(t->gameObject().GetComponentsInChildren<engine::RenderComponent>(true).empty());
        if (t->isTurret) {
            EXPECT_NE(Shot(*t), nullptr) << "a turret without a shot";
        }
        for (auto& up : t->upgradeTowerList) {
            ASSERT_TRUE(up);
            // Compared by name, so an upgrade that is another object than the listed template
            // still counts as found.
            auto listed = [&](UnitTower* x) { return x->gameObject().name == up->gameObject().name; };
            EXPECT_TRUE(std::any_of(towers.begin(), towers.end(), listed)) << up->gameObject().name;
        }
    }

    using Type = ShootObject::_Type;
    // Turns a rule about shots into one about towers. The null check comes before the dereference,
    // and the rule is captured by value because the returned function outlives this call.
    auto shotIs = [](std::function<bool(const ShootObject&)> is) {
        return [is](const UnitTower& t) { return t.isTurret && Shot(t) && is(*Shot(t)); };
    };
    struct Kind {
        const char* name;
        std::function<bool(const UnitTower&)> is;
    };
    // One tower may satisfy several rows, for example a turret with an arcing shot that also costs
    // the second resource, so there need not be a tower per row.
    const Kind kinds[] = {
        {"straight projectile",
         shotIs([](const ShootObject& s) { return s.type == Type::Projectile && s.straightProjectile; })},
        {"arcing", shotIs([](const ShootObject& s) {
             // The three projectile rows exclude one another: a straight shot belongs to the first
             // whatever its curve flag says, and for the others that flag decides.
             return s.type == Type::Projectile && !s.straightProjectile && !s.useTrajectoryCurve;
         })},
        {"trajectory curve", shotIs([](const ShootObject& s) {
             // The flag alone is not enough; the curve must have content.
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
             // A blocker has no flag of its own and is recognised by having none of these five
             // roles.
             return !t.isTurret && !t.isAOE && !t.isSupport && !t.isResource && !t.isMine;
         }},
        {"replacement upgrade", [](const UnitTower& t) { return !t.upgradeTowerList.empty(); }},
        {"upgrade unlocked by a perk",
         [](const UnitTower& t) { return t.unlockUpgradeViaPerk && !t.upgradeTowerList.empty(); }},
        {"costs the second resource",
         [](const UnitTower& t) { return t.statsList[0].cost.size() > 1 && t.statsList[0].cost[1] > 0; }},
    };
    // A missing kind is reported by name and the loop goes on, so one run shows every gap.
    for (const Kind& k : kinds)
        EXPECT_TRUE(std::any_of(towers.begin(), towers.end(), [&](UnitTower* t) { return k.is(*t); }))
            << k.name;
}

namespace {

// A tower's solid shape on a coarse grid of cells over its tile (1.2 wide, 1.6 tall, centred on the
// object): a cell counts when its centre lies inside one of the tower's meshes, each mesh taken as
// the solid its shape names (a box, a cylinder, a sphere, a cone with its tip up).
constexpr int kSilhouetteCells = 24;

bool InsideShape(engine::MeshShape shape, const glm::vec3& p) {
    if (std::fabs(p.x) > 0.5f || std::fabs(p.y) > 0.5f || std::fabs(p.z) > 0.5f) return false;
    const float r2 = p.x * p.x + p.z * p.z;
    switch (shape) {
    case engine::MeshShape::Box: return true;
    case engine::MeshShape::Cylinder: return r2 <= 0.25f;
    case engine::MeshShape::Sphere: return r2 + p.y * p.y <= 0.25f;
    case engine::MeshShape::Cone: {
        const float r = 0.5f * (0.5f - p.y);
        return r2 <= r * r;
    }
    default: return std::fabs(p.y) < 0.05f; // flat pieces
    }
}

std::vector<bool> Silhouette(const UnitTower& t) {
    const auto meshes = t.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    std::vector<bool> cells;
    const float step = 1.0f / kSilhouetteCells;
    for (int i = 0; i < kSilhouetteCells; ++i)
        for (int j = 0; j < kSilhouetteCells; ++j)
            for (int k = 0; k < kSilhouetteCells; ++k) {
                const glm::vec3 local((i + 0.5f) * step * 1.2f - 0.6f, (j + 0.5f) * step * 1.6f,
                                      (k + 0.5f) * step * 1.2f - 0.6f);
                const glm::vec3 world = t.transform().TransformPoint(local);
                bool inside = false;
                for (const engine::MeshRenderer* m : meshes)
                    inside = inside || InsideShape(m->shape, m->transform().InverseTransformPoint(world));
                cells.push_back(inside);
            }
    return cells;
}

// Of the cells either tower fills, the share both fill.
float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

} // namespace

// On the field towers are told apart by their shape, not only by colour or their icon in the bar:
// no two templates fill more than two thirds of the same space.
TEST_F(TowerTemplates, EveryPairOfTowersDiffersInShape) {
    std::vector<UnitTower*> towers;
    for (auto& ref : Tower_DB::GetList(true))
        if (ref) towers.push_back(ref.get());
    ASSERT_GE(towers.size(), 12u);
    std::vector<std::vector<bool>> shapes;
    for (UnitTower* t : towers) shapes.push_back(Silhouette(*t));
    for (std::size_t a = 0; a < towers.size(); ++a)
        for (std::size_t b = a + 1; b < towers.size(); ++b)
            EXPECT_LT(Overlap(shapes[a], shapes[b]), 2.0f / 3.0f)
                << towers[a]->gameObject().name << " and " << towers[b]->gameObject().name
                << " share their shape";
}
