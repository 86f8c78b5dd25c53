// Every shipped creep, tower, ability and perk does what its description says: one table with a row
// per template, each played in a fresh ContentArena. A template of the databases without a row fails,
// and so does a row without its template. Every creep row also walks the creep to the destination
// and destroys another, checking its cost, its rewards and that its named visuals and sounds play.
#include "scenario/ContentArena.hpp"

#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "support/GameTest.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;
using scenario::ContentArena;

namespace {

using Row = void (*)(ContentArena&);

// ---- helpers --------------------------------------------------------------------------------------

// A hit of `damage` that has landed, as a shot delivers it.
void Strike(Unit& target, float damage) {
    // The info is filled in by hand instead of being built from an attacker and a target, so
    // `damage` goes in exactly as given, with no attacker's stats or random roll behind it.
    AttackInfo a;
    a.tgtUnit = &target;
    a.tgtSpawn = ObjectPoolManager::GetSpawnNumber(&target.gameObject());
    a.damage = damage;
    a.hit = true;
    target.ApplyAttack(a);
}

// Several creeps: none hurt until the first is; answers how many are hurt `window` seconds later.
int HurtTogether(const std::vector<UnitCreep*>& creeps, float window) {
    // Captures the list by reference and counts afresh on each call, so the same lambda serves as
    // the wait condition and as the final answer.
    auto hurt = [&] {
        return static_cast<int>(
            std::count_if(creeps.begin(), creeps.end(), [](UnitCreep* c) { return ContentArena::Hurt(*c); }));
    };
    // If no creep is hurt within 15 s the answer is 0, which fails the callers' checks because
    // they expect 2 or 3.
    if (!ContentArena::RunUntil([&] { return hurt() > 0; }, 15)) return 0;
    // The window is the time left for a chain to travel on: the lightning rows pass 0.35, while
    // Pulse Tower passes 0 because its creeps must be hurt together. Too long a window could count
    // a second shot as part of the first.
    ContentArena::Run(window);
    return hurt();
}

// Adds no delay between the spawns, so the creeps set off close together, as the splash and chain
// rows need.
std::vector<UnitCreep*> Spawned(ContentArena& a, const std::string& name, int count) {
    std::vector<UnitCreep*> out;
    for (int i = 0; i < count; ++i) out.push_back(a.Spawn(name));
    return out;
}

// Smallest distance between the creep and `to` over its whole walk. The condition given to
// RunUntil does the measuring on each check and ends the run once the creep is gone.
float ClosestApproach(UnitCreep& c, const glm::vec3& to, float seconds) {
    float closest = 1e9f;
    ContentArena::RunUntil(
        [&] {
            // A creep that is gone is no longer measured, so the position it is left with can't
            // count as an approach. With no sample at all the result stays at 1e9.
            if (!c.IsDestroyed()) closest = std::min(closest, glm::distance(c.GetPos(), to));
            return c.IsDestroyed();
        },
        seconds);
    return closest;
}

// Walks one creep of the template to the destination and destroys another: the destination costs
// its life, destruction pays its rewards, and each named visual and sound plays.
void WalksArrivesAndPays(ContentArena& a, const std::string& name) {
    UnitCreep* c = a.Spawn(name);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ContentArena::Showing(c->effectSpawn)) << "spawn visual";
    EXPECT_TRUE(ContentArena::Played(c->soundSpawn)) << "spawn sound";
    // Refreshed on each check while the creep lives, so the later difference covers only the step
    // in which it arrives. Going from 20 to 15 on that step gives 5, whatever was lost earlier to
    // other creeps.
    int lifeBefore = GameControl::GetLife();
    bool arrived = ContentArena::RunUntil(
        [&] {
            // This test must come before the refresh: otherwise `lifeBefore` would take the value
            // after the loss and the difference would be 0.
            if (c->IsDestroyed()) return true;
            lifeBefore = GameControl::GetLife();
            return false;
        },
        40);
    // An ASSERT returns from this helper only. The calling row goes on, and the second creep below
    // is then not tried.
    ASSERT_TRUE(arrived) << "never reached the destination";
    // IsDestroyed also holds for a creep that was killed, so the null path is what the rows take
    // as the sign of arrival; Wall checks it the same way.
    EXPECT_EQ(c->path.get(), nullptr);
    EXPECT_EQ(lifeBefore - GameControl::GetLife(), c->lifeLostOnDestination);
    EXPECT_TRUE(ContentArena::Showing(c->effectDestination)) << "destination visual";
    EXPECT_TRUE(ContentArena::Played(c->soundDestination)) << "destination sound";

    // The first creep has arrived and pays nothing for destruction here, so the rewards need a
    // second one.
    UnitCreep* d = a.Spawn(name);
    ContentArena::Run(0.2);
    // Read right before the kill, so that income from the walk above stays out of the difference.
    // Index 0 of the rewards is gold and index 1 is crystal.
    const int gold = ContentArena::Gold(), crystal = ContentArena::Crystal();
    ContentArena::Kill(*d);
    EXPECT_EQ(ContentArena::Gold() - gold, d->rscGainOnDestroyed[0]);
    EXPECT_EQ(ContentArena::Crystal() - crystal, d->rscGainOnDestroyed[1]);
    EXPECT_TRUE(ContentArena::Showing(d->effectDestroyed)) << "destroyed visual";
    EXPECT_TRUE(ContentArena::Played(d->soundDestroyed)) << "destroyed sound";
}

// ---- creeps -----------------------------------------------------------------------------------------

void Grunt(ContentArena& a) { WalksArrivesAndPays(a, "Grunt"); }

// Over a platform mazed so that the ground route bends away, it flies the straight line across,
// right over a tower.
void Bat(ContentArena& a) {
    // Walls at z 0 and z 1 block the middle and one side of it. The Grunt shows that the route
    // really bends; without it a straight flight would prove nothing.
    a.Build("Wall", {0, 0, 0});
    a.Build("Wall", {0, 0, 1});
    UnitCreep* ground = a.Spawn("Grunt");
    UnitCreep* bat = a.Spawn("Bat");
    // The two offsets grow by max from 0 and the wall distance shrinks by min from a huge start,
    // so each ends as the extreme of the whole walk.
    float batOff = 0, groundOff = 0, overWall = 1e9f;
    ContentArena::RunUntil(
        [&] {
            // Only positions with x between -1.9 and 1.9 count, so turns of the path outside that
            // stretch can't spoil the bat's offset.
            for (UnitCreep* c : {ground, bat}) {
                if (c->IsDestroyed() || std::abs(c->GetPos().x) > 1.9f) continue;
                (c == bat ? batOff : groundOff) =
                    std::max(c == bat ? batOff : groundOff, std::abs(c->GetPos().z));
            }
            // The first wall stands at the origin. The distance is three-dimensional, so the limit
            // of 0.1 below bounds the height of GetPos as well as the ground position.
            if (!bat->IsDestroyed())
                overWall = std::min(overWall, glm::distance(bat->GetPos(), glm::vec3(0)));
            return bat->IsDestroyed() && ground->IsDestroyed();
        },
        30);
    EXPECT_LT(batOff, 0.05f) << "the bat keeps to the straight line";
    EXPECT_LT(overWall, 0.1f) << "and crosses over the wall";
    EXPECT_GT(groundOff, 0.5f) << "a ground creep walks round";
    WalksArrivesAndPays(a, "Bat");
}

// A hit takes the shield first; after the stagger it grows back.
void Warden(ContentArena& a) {
    UnitCreep* w = a.Standing("Warden", {-5, 0, 0});
    const float full = w->GetFullSH();
    // The shield must hold more than the hit, or part of the 6 would reach the hit points and the
    // check on `hp` below would fail for the wrong reason.
    ASSERT_GT(full, 6);
    Strike(*w, 6);
    EXPECT_FLOAT_EQ(w->sh, full - 6);
    EXPECT_FLOAT_EQ(w->hp, w->GetFullHP());
    // Stops 0.1 s short of the end of the stagger, the last moment at which the shield must still
    // be down by 6.
    ContentArena::Run(w->GetSHStagger() - 0.1f);
    EXPECT_FLOAT_EQ(w->sh, full - 6) << "not during the stagger";
    // Covers the last 0.1 s of the stagger, the time to regrow 6 points and 0.4 s to spare. With a
    // regrowth of 2 per second that is 6 / 2 + 0.5 = 3.5 s.
    ContentArena::Run(6 / w->GetSHRegen() + 0.5f);
    EXPECT_GE(w->sh, full);
    WalksArrivesAndPays(a, "Warden");
}

// A piercing shot deals a Knight less than half what it deals a Grunt.
void Knight(ContentArena& a) {
    UnitCreep* bow = a.Standing("Crossbowman", {-5, 0, 0}); // a piercing attacker
    UnitCreep* knight = a.Standing("Knight", {-4, 0, 0});
    UnitCreep* grunt = a.Standing("Grunt", {-3, 0, 0});
    // Pins the premise of the row: if the Crossbowman's damage type changed, the comparison would
    // no longer be about piercing shots.
    ASSERT_EQ(bow->GetDamageType(), 1);
    // A generator that returns one constant gives both attacks the same draws, so the targets
    // alone make the difference in damage.
    engine::Random::SetGenerator([] { return 0x80000000u; });
    // Building the info already works out the damage; nothing is applied, so neither creep is
    // hurt.
    AttackInfo onKnight(bow, knight), onGrunt(bow, grunt);
    // The constant generator must go before the walk below. No ASSERT stands between setting and
    // clearing it, so a failure can't leave it in place.
    engine::Random::SetGenerator({});
    // Without this a Knight and a Grunt both taking 0 would go unexplained, since the next check
    // would fail with no hint that the attack itself was empty.
    EXPECT_GT(onGrunt.damage, 0);
    EXPECT_LT(onKnight.damage, onGrunt.damage * 0.5f);
    WalksArrivesAndPays(a, "Knight");
}

// Stone: a blast shell deals a Golem more than half again what it deals a Grunt, a piercing bolt
// less than two thirds; reaching the keep costs 5 life.
void Golem(ContentArena& a) {
    UnitCreep* bow = a.Standing("Crossbowman", {-6, 0, 0}); // piercing
    UnitTower* mortar = a.Build("Mortar", {0, 0, 2});       // blast
    UnitCreep* golem = a.Standing("Golem", {-4, 0, 0});
    UnitCreep* grunt = a.Standing("Grunt", {-3, 0, 0});
    // Both damage types are checked first, since the bounds below only make sense for type 1
    // against type 2.
    ASSERT_EQ(bow->GetDamageType(), 1);
    ASSERT_EQ(mortar->GetDamageType(), 2);
    // One constant draw for all four attacks; otherwise a low roll on one target and a high one on
    // the other could cross the bounds.
    engine::Random::SetGenerator([] { return 0x80000000u; });
    AttackInfo boltOnGolem(bow, golem), boltOnGrunt(bow, grunt);
    AttackInfo shellOnGolem(mortar, golem), shellOnGrunt(mortar, grunt);
    engine::Random::SetGenerator({});
    EXPECT_GT(boltOnGolem.damage, 0);
    // If the bolt deals a Grunt 9, the Golem must take less than 6; if the shell deals a Grunt 10,
    // the Golem must take more than 15.
    EXPECT_LT(boltOnGolem.damage, boltOnGrunt.damage * 2 / 3);
    EXPECT_GT(shellOnGolem.damage, shellOnGrunt.damage * 1.5f);
    EXPECT_EQ(golem->lifeLostOnDestination, 5);
    WalksArrivesAndPays(a, "Golem");
}

// The Troll must show the effect it carries and heal by itself: it is struck once, then left alone
// for 3 s.
void Troll(ContentArena& a) {
    UnitCreep* t = a.Standing("Troll", {-5, 0, 0});
    // The next line indexes the list, so an empty one has to end the row here.
    ASSERT_FALSE(t->carriedEffectIDList.empty());
    EXPECT_TRUE(ContentArena::Showing(Effect_DB::GetPrefab(t->carriedEffectIDList[0])->hitVisualEffect));
    Strike(*t, 10);
    // Taken after the hit, so the gain is measured from the hurt value. More than 2 points in 3 s
    // is asked for: 0.7 per second gives 2.1 and passes.
    const float hurt = t->hp;
    ContentArena::Run(3);
    EXPECT_GT(t->hp, hurt + 2) << "regains hit points";
    WalksArrivesAndPays(a, "Troll");
}

// A Grunt that starts beside a Shaman outpaces one walking alone.
void Shaman(ContentArena& a) {
    // The control: it gets a 3 s lead so that the Shaman's rally does not reach it, and then
    // shares the same half second of measuring.
    UnitCreep* alone = a.Spawn("Grunt");
    ContentArena::Run(3); // far ahead
    a.Spawn("Shaman");
    UnitCreep* escorted = a.Spawn("Grunt");
    ContentArena::Run(0.2);
    EXPECT_TRUE(ContentArena::Showing(Effect_DB::GetPrefab(5)->hitVisualEffect)) << "the rally shows";
    const glm::vec3 a0 = alone->GetPos(), e0 = escorted->GetPos();
    ContentArena::Run(0.5);
    const float aloneWalk = glm::distance(alone->GetPos(), a0),
                escortedWalk = glm::distance(escorted->GetPos(), e0);
    // The margin is 5 % of the lone walk. If that is 1.0, the escorted Grunt must cover between
    // 1.20 and 1.30; walking at the plain speed fails.
    EXPECT_NEAR(escortedWalk, aloneWalk * 1.25f, aloneWalk * 0.05f);
    WalksArrivesAndPays(a, "Shaman");
}

// Brings out its brood once its own cooldown has run, as many as its template says and close
// around it.
void Broodmother(ContentArena& a) {
    UnitCreep* b = a.Spawn("Broodmother");
    // Looks 0.2 s before and 0.2 s after the moment. With a cooldown of 5 s there must be none at
    // 4.8 s and the full brood at 5.2 s.
    ContentArena::Run(b->cooldown_Spawner - 0.2f);
    EXPECT_TRUE(ContentArena::LiveCreeps("Spiderling").empty());
    ContentArena::Run(0.4f);
    const std::vector<UnitCreep*> spiders = ContentArena::LiveCreeps("Spiderling");
    EXPECT_EQ(static_cast<int>(spiders.size()), b->spawnerCount);
    for (UnitCreep* s : spiders) EXPECT_LT(glm::distance(s->GetPos(), b->GetPos()), 1.0f);
    WalksArrivesAndPays(a, "Broodmother");
}

// A killed Slime leaves two Slimelets, each with half of its full hit points.
void Slime(ContentArena& a) {
    UnitCreep* s = a.Spawn("Slime");
    ContentArena::Run(1);
    // Read before the kill, while the Slime is still in play. A full value of 40 asks for 20 on
    // each Slimelet.
    const float full = s->GetFullHP();
    ContentArena::Kill(*s);
    const std::vector<UnitCreep*> lets = ContentArena::LiveCreeps("Slimelet");
    ASSERT_EQ(lets.size(), 2u);
    for (UnitCreep* l : lets) EXPECT_FLOAT_EQ(l->GetFullHP(), full * 0.5f);
    // The two Slimelets may still be walking during this check; the refresh of `lifeBefore` there
    // keeps their arrivals from counting as the Slime's, unless they share its step.
    WalksArrivesAndPays(a, "Slime");
}

// It halts by a tower in its range and shoots it, with a shot of its own.
void Crossbowman(ContentArena& a) {
    // Capturing starts before anything is built or spawned, so a complaint about the shot template
    // is caught whenever it is logged.
    engine::LogCapture log;
    UnitTower* wall = a.Build("Wall", {0, 0, 2});
    UnitCreep* c = a.Spawn("Crossbowman");
    bool halted = false;
    ContentArena::RunUntil(
        [&] {
            // Kept once true: the creep may halt and walk on again, and only whether it ever
            // halted is asked.
            halted = halted || c->speedMultiplier == 0;
            return ContentArena::Hurt(*wall);
        },
        15);
    EXPECT_TRUE(ContentArena::Hurt(*wall));
    EXPECT_TRUE(halted);
    EXPECT_FALSE(log.Contains("no shot template"));
    WalksArrivesAndPays(a, "Crossbowman");
}

// Hurts a tower beside its path with a pulse around itself, and the pulse must be seen.
void Emberling(ContentArena& a) {
    UnitTower* wall = a.Build("Wall", {0, 0, 2});
    UnitCreep* e = a.Spawn("Emberling");
    bool pulsed = false;
    ContentArena::RunUntil(
        [&] {
            // The pulse may have ended by the time the wall is found hurt, so it is remembered
            // from any step. The object is tested before Showing is asked about it.
            pulsed = pulsed || (e->shootEffObj_AOE.obj && ContentArena::Showing(e->shootEffObj_AOE));
            return ContentArena::Hurt(*wall);
        },
        15);
    EXPECT_TRUE(ContentArena::Hurt(*wall)) << "scorches the tower it passes";
    EXPECT_TRUE(pulsed);
    WalksArrivesAndPays(a, "Emberling");
}

// Started together with a Grunt it arrives first.
void Spiderling(ContentArena& a) {
    UnitCreep* grunt = a.Spawn("Grunt");
    UnitCreep* spider = a.Spawn("Spiderling");
    // The run ends as the Spiderling goes, so a Grunt still alive at that moment is behind it. The
    // first check below catches a run that only timed out.
    ContentArena::RunUntil([&] { return spider->IsDestroyed(); }, 20);
    EXPECT_TRUE(spider->IsDestroyed());
    EXPECT_FALSE(grunt->IsDestroyed());
    WalksArrivesAndPays(a, "Spiderling");
}

void Slimelet(ContentArena& a) { WalksArrivesAndPays(a, "Slimelet"); }

// Quick: started together with a Grunt it arrives first.
void Imp(ContentArena& a) {
    UnitCreep* grunt = a.Spawn("Grunt");
    UnitCreep* imp = a.Spawn("Imp");
    // Stops at the Imp's arrival, since on a longer run the Grunt would arrive too and the order
    // would be lost.
    ContentArena::RunUntil([&] { return imp->IsDestroyed(); }, 20);
    EXPECT_TRUE(imp->IsDestroyed());
    EXPECT_FALSE(grunt->IsDestroyed());
    WalksArrivesAndPays(a, "Imp");
}

// ---- towers ---------------------------------------------------------------------------------------

void Cannon(ContentArena& a) {
    // With two creeps in reach the tower must shoot the one further along the path.
    a.Build("Cannon", {0, 0, 2});
    UnitCreep* lead = a.Spawn("Grunt");
    // The second of walking puts a clear gap between the two, so there is no doubt which one
    // leads.
    ContentArena::Run(1);
    UnitCreep* follower = a.Spawn("Grunt");
    // Ends at the first hurt of either creep; running on would let later shots reach the follower
    // as well.
    ContentArena::RunUntil([&] { return ContentArena::Hurt(*lead) || ContentArena::Hurt(*follower); }, 10);
    EXPECT_TRUE(ContentArena::Hurt(*lead)) << "the leading creep first";
    EXPECT_FALSE(ContentArena::Hurt(*follower));
}

// Ground creeps only, and a shell bursts on the creeps around its target too.
void SplashOnTheGround(ContentArena& a, const char* tower, float* highestShot) {
    a.Build(tower, {0, 0, 2});
    UnitCreep* bat = a.Spawn("Bat");
    // The lowest value seen while the bat lives. It is tracked on the way, because the check comes
    // after the bat has gone.
    float batHP = bat->hp;
    ContentArena::RunUntil(
        [&] {
            if (!bat->IsDestroyed()) batHP = std::min(batHP, bat->hp);
            return bat->IsDestroyed();
        },
        15);
    EXPECT_FLOAT_EQ(batHP, bat->GetFullHP()) << "a flying creep is never shot";
    // The pair comes only after the bat has left, so splash meant for a Grunt can't touch it and
    // be taken for a shot at it.
    const std::vector<UnitCreep*> pair = Spawned(a, "Grunt", 2);
    ContentArena::RunUntil(
        [&] {
            // Samples the height of the shots in flight, since their peak lies before the hit. The
            // caller's value only ever grows, so it must start low.
            for (ShootObject* s : engine::FindObjectsOfType<ShootObject>())
                if (s->shot) *highestShot = std::max(*highestShot, s->GetPos().y);
            return ContentArena::Hurt(*pair[0]) || ContentArena::Hurt(*pair[1]);
        },
        15);
    // The run stopped at the first step with a creep hurt, so both being hurt by then means the
    // same burst reached them.
    EXPECT_TRUE(ContentArena::Hurt(*pair[0]) && ContentArena::Hurt(*pair[1])) << "both by one shell";
}

// Only the splash rules matter here; the shot height is collected and left unused.
void Mortar(ContentArena& a) {
    float highest = 0;
    SplashOnTheGround(a, "Mortar", &highest);
}

// Same rules as the Mortar, with the peak of the shot's flight checked on top.
void Catapult(ContentArena& a) {
    float highest = 0;
    SplashOnTheGround(a, "Catapult", &highest);
    EXPECT_GT(highest, 1.2f) << "on a high curve";
}

// Hurts its target by a beam and not by a flying shot.
void Prism(ContentArena& a) {
    a.Build("Prism", {0, 0, 2});
    UnitCreep* g = a.Spawn("Grunt");
    bool beam = false;
    ContentArena::RunUntil(
        [&] {
            // Looked for on every step, as the beam may not be there any more once the Grunt is
            // found hurt.
            for (ShootObject* s : engine::FindObjectsOfType<ShootObject>())
                beam = beam || (s->shot && s->type == ShootObject::_Type::Beam);
            return ContentArena::Hurt(*g);
        },
        10);
    EXPECT_TRUE(ContentArena::Hurt(*g));
    EXPECT_TRUE(beam);
}

// A hit also slows the creep. With a base speed of 2 the result must be 1.2, and the slow must
// show on screen.
void FrostSpire(ContentArena& a) {
    a.Build("Frost Spire", {0, 0, 2});
    UnitCreep* g = a.Spawn("Grunt");
    ContentArena::RunUntil([&] { return ContentArena::Hurt(*g); }, 10);
    EXPECT_NEAR(g->GetSpeed(), 0.6f * g->CurStats().speed, 1e-4f) << "walks at 60 %";
    EXPECT_TRUE(ContentArena::Showing(Effect_DB::GetPrefab(0)->hitVisualEffect));
}

// Three creeps walk together and the arc must hurt exactly two, which shows both that it leaps and
// that it stops.
void Tesla(ContentArena& a) {
    a.Build("Tesla Coil", {0, 0, 2});
    EXPECT_EQ(HurtTogether(Spawned(a, "Grunt", 3), 0.35f), 2);
}

// Lightning leaps between three creeps; with two spires standing no third one can be raised.
void StormSpire(ContentArena& a) {
    UnitTower* first = a.Build("Storm Spire", {0, 0, 2});
    // Four creeps for a chain of three, so one must be left over; with only three a longer chain
    // would go unnoticed.
    EXPECT_EQ(HurtTogether(Spawned(a, "Grunt", 4), 0.35f), 3);
    const UnitTower& spire = *first;
    // True means another may still be raised: with one spire standing it is allowed, with two it
    // is not.
    EXPECT_TRUE(TowerManager::CheckTowerCounterLimit(spire.GetTypeID(), spire.limitInScene));
    a.Build("Storm Spire", {3, 0, 2});
    EXPECT_FALSE(TowerManager::CheckTowerCounterLimit(spire.GetTypeID(), spire.limitInScene));
}

void PulseTower(ContentArena& a) {
    UnitTower* t = a.Build("Pulse Tower", {0, 0, 2});
    EXPECT_EQ(HurtTogether(Spawned(a, "Grunt", 2), 0), 2) << "every creep around it at once";
    EXPECT_TRUE(ContentArena::Showing(t->shootEffObj_AOE));
}

// The beacon stands 2 away from one cannon and 7 from the other, so the far one serves as the
// unbuffed measure.
void Beacon(ContentArena& a) {
    UnitTower* nearby = a.Build("Cannon", {-1, 0, 2});
    UnitTower* far = a.Build("Cannon", {4, 0, 2});
    // Has to be read before the beacon is built. A base of 8 must become 10.
    const float base = nearby->GetDamageMin();
    a.Build("War Beacon", {-3, 0, 2});
    EXPECT_TRUE(ContentArena::Showing(Effect_DB::GetPrefab(3)->hitVisualEffect)) << "the buff shows";
    EXPECT_FLOAT_EQ(nearby->GetDamageMin(), base * 1.25f);
    // No maximum was noted beforehand, so the far cannon's stands in for it; both come from the
    // same template.
    EXPECT_FLOAT_EQ(nearby->GetDamageMax(), far->GetDamageMax() * 1.25f);
    EXPECT_FLOAT_EQ(far->GetDamageMin(), base) << "out of its range";
}

// Pays once per cooldown. Gold is checked 0.2 s before and 0.2 s after the first payment falls
// due, so exactly one is counted.
void Mint(ContentArena& a) {
    UnitTower* m = a.Build("Crystal Mint", {0, 0, 2});
    const int gold = ContentArena::Gold(), crystal = ContentArena::Crystal();
    ContentArena::Run(m->GetCooldown_Rsc() - 0.2f);
    EXPECT_EQ(ContentArena::Gold(), gold);
    ContentArena::Run(0.4f);
    EXPECT_EQ(ContentArena::Gold() - gold, 10);
    EXPECT_EQ(ContentArena::Crystal() - crystal, 1);
}

void GreatCannon(ContentArena& a) {
    a.Build("Great Cannon", {0, 0, 2});
    UnitCreep* g = a.Spawn("Grunt");
    // Keeps the shoot points seen, not the shots: several shots from one barrel add one entry, so
    // the size is the number of barrels used.
    std::set<engine::Transform*> barrels;
    ContentArena::RunUntil(
        [&] {
            for (ShootObject* s : engine::FindObjectsOfType<ShootObject>())
                if (s->shot) barrels.insert(s->shootPoint.get());
            // Runs until the Grunt falls instead of until its first wound, as the second barrel
            // may not have fired by then.
            return g->IsDestroyed();
        },
        10);
    EXPECT_EQ(barrels.size(), 2u) << "two barrels fire";
    EXPECT_TRUE(ContentArena::Hurt(*g));
}

// A trap stays and jabs every creep that walks over it; the venom goes on hurting once it is past.
void SpikeTrap(ContentArena& a) {
    UnitTower* trap = a.Build("Spike Trap", {0, 0, 0});
    // The second creep shows that the trap still works after it has been used.
    for (int i = 0; i < 2; ++i) {
        UnitCreep* g = a.Spawn("Grunt");
        ContentArena::RunUntil([&] { return ContentArena::Hurt(*g); }, 10);
        EXPECT_TRUE(ContentArena::Hurt(*g)) << "creep " << i;
        EXPECT_FALSE(trap->IsDestroyed());
        // Waits until the creep is well past the trap at x 0, so that hit points lost in the
        // second after that come from the venom.
        ContentArena::RunUntil([&] { return g->IsDestroyed() || g->GetPos().x > 1.5f; }, 10);
        const float past = g->hp;
        ContentArena::Run(1);
        EXPECT_LT(g->hp, past) << "creep " << i << " poisoned";
    }
}

void BlastMine(ContentArena& a) {
    // The Ref tests false once the tower is gone, which a raw pointer can't tell.
    engine::Ref<UnitTower> mine(a.Build("Blast Mine", {0, 0, 0}));
    UnitCreep* first = a.Spawn("Grunt");
    ContentArena::RunUntil([&] { return ContentArena::Hurt(*first); }, 10);
    EXPECT_TRUE(ContentArena::Hurt(*first));
    // Leaves a few frames for the spent mine to be removed before the Ref is tested.
    ContentArena::Run(0.1f);
    EXPECT_FALSE(mine) << "used up";
    UnitCreep* second = a.Spawn("Grunt");
    float lowest = second->hp;
    // A second creep crosses the same spot and must keep its full hit points all the way, which
    // shows that nothing of the mine is left working.
    ContentArena::RunUntil(
        [&] {
            if (!second->IsDestroyed()) lowest = std::min(lowest, second->hp);
            return second->IsDestroyed();
        },
        15);
    EXPECT_FLOAT_EQ(lowest, second->GetFullHP());
}

void Wall(ContentArena& a) {
    a.Build("Wall", {0, 0, 0});
    UnitCreep* g = a.Spawn("Grunt");
    // A creep that never moved would also stay more than 0.5 away, so the arrival check below is
    // needed with it.
    EXPECT_GT(ClosestApproach(*g, glm::vec3(0), 20), 0.5f) << "walks round the wall";
    EXPECT_EQ(g->path.get(), nullptr) << "and arrives";
}

// ---- abilities --------------------------------------------------------------------------------------

const Ability& Named(const std::string& name) {
    // The index is -1 for an ability that is not offered, as Thunder shows, so callers may ask
    // only for one the arena has at that time.
    return *AbilityManager::GetAbility(ContentArena::AbilityIndex(name));
}

// `delay` seconds after the call the creep at the point is hit, the one 8 away never.
void AreaAbility(ContentArena& a, const char* name, float delay, UnitCreep** inside) {
    UnitCreep* in = a.Standing("Grunt", {-4, 0, 0});
    UnitCreep* out = a.Standing("Grunt", {4, 0, 0});
    ContentArena::Run(0.1f);
    // A refused call returns here with `*inside` unset, which is why Earthquake tests its pointer
    // before use.
    ASSERT_TRUE(ContentArena::Fire(name, in->GetPos()));
    EXPECT_TRUE(ContentArena::Showing(Named(name).effectOnActivate));
    if (delay > 0) {
        // For a delay of 1.5 s this looks at 1.4 s, when the creep must be unhurt, and the next
        // run reaches 1.6 s, when it must be hurt.
        ContentArena::Run(delay - 0.1f);
        EXPECT_FALSE(ContentArena::Hurt(*in)) << "not before its delay";
    }
    ContentArena::Run(0.2f);
    EXPECT_TRUE(ContentArena::Hurt(*in));
    EXPECT_FALSE(ContentArena::Hurt(*out));
    EXPECT_TRUE(ContentArena::Showing(Named(name).effectOnTarget));
    *inside = in;
}

void FireStorm(ContentArena& a) {
    UnitCreep* in = nullptr;
    AreaAbility(a, "Fire Storm", 0.5f, &in);
}

void Earthquake(ContentArena& a) {
    UnitCreep* in = nullptr;
    AreaAbility(a, "Earthquake", 1.5f, &in);
    ASSERT_NE(in, nullptr);
    // GetSpeed depends on this multiplier, so it is set to a walking creep's value; what remains
    // below full speed is then the slow alone.
    in->speedMultiplier = 1;
    EXPECT_NEAR(in->GetSpeed(), 0.6f * in->CurStats().speed, 1e-4f) << "slowed";
}

// Thunder waits for its perk; then it strikes creeps however far apart.
void Thunder(ContentArena& a) {
    // The ability must be absent first, or the grant on the next line would prove nothing.
    EXPECT_EQ(ContentArena::AbilityIndex("Thunder"), -1);
    ASSERT_TRUE(ContentArena::Grant("Lightning Call"));
    UnitCreep* west = a.Standing("Grunt", {-5, 0, 0});
    UnitCreep* east = a.Standing("Grunt", {5, 0, 0});
    ContentArena::Run(0.1f);
    // Aimed at the middle, 5 away from each creep, and both must still be struck.
    ASSERT_TRUE(ContentArena::Fire("Thunder", glm::vec3(0)));
    ContentArena::Run(0.1f);
    EXPECT_TRUE(ContentArena::Hurt(*west) && ContentArena::Hurt(*east));
    EXPECT_TRUE(ContentArena::Showing(Named("Thunder").effectOnTarget));
}

void FieldRepair(ContentArena& a) {
    UnitTower* near = a.Build("Wall", {-3, 0, 2});
    UnitTower* far = a.Build("Wall", {3, 0, 2});
    // Both walls are set to the same low value, so the one in the area can be seen to gain and the
    // one 6 away to stay.
    near->hp = far->hp = 5;
    ASSERT_TRUE(ContentArena::Fire("Field Repair", near->GetPos()));
    ContentArena::Run(0.1f);
    EXPECT_GT(near->hp, 5);
    EXPECT_FLOAT_EQ(far->hp, 5);
}

// The creep in the area stands still for the stun while one outside walks on; two uses a level.
void FrostNova(ContentArena& a) {
    UnitCreep* ahead = a.Spawn("Grunt");
    // The lead puts the first creep outside the area by the time the second is caught.
    ContentArena::Run(2);
    UnitCreep* caught = a.Spawn("Grunt");
    ContentArena::Run(0.5f);
    ASSERT_TRUE(ContentArena::Fire("Frost Nova", caught->GetPos()));
    ContentArena::Run(0.05f);
    // Positions are taken just after the stun has landed, so the small step walked before it does
    // not count as movement.
    const glm::vec3 at = caught->GetPos(), aheadAt = ahead->GetPos();
    ContentArena::Run(0.5f);
    EXPECT_LT(glm::distance(caught->GetPos(), at), 1e-4f) << "frozen in place";
    EXPECT_GT(glm::distance(ahead->GetPos(), aheadAt), 0.5f);
    EXPECT_TRUE(ContentArena::Showing(Effect_DB::GetPrefab(1)->hitVisualEffect));
    // The second use must be accepted and the third refused; the status then shows that the use
    // limit refused it, and not some other condition.
    EXPECT_TRUE(ContentArena::Fire("Frost Nova", caught->GetPos()));
    EXPECT_FALSE(ContentArena::Fire("Frost Nova", caught->GetPos()));
    EXPECT_EQ(Named("Frost Nova").IsReady(), Ability::_Status::UseLimitReached);
}

// ---- perks --------------------------------------------------------------------------------------------

// What the perks may change, read from the arena and four towers built for them.
struct Perked {
    UnitTower *cannon = nullptr, *mortar = nullptr, *frost = nullptr, *tesla = nullptr;

    // The towers stand before the perk is bought, so Buy checks that a perk reaches towers already
    // built.
    explicit Perked(ContentArena& a) {
        cannon = a.Build("Cannon", {-4, 0, 2});
        mortar = a.Build("Mortar", {-2, 0, 2});
        frost = a.Build("Frost Spire", {2, 0, 2});
        tesla = a.Build("Tesla Coil", {4, 0, 2});
        // With three entries in the stats list the level becomes 2, the last one.
        tesla->level = static_cast<int>(tesla->statsList.size()) - 1; // its replacement is next
        // Being 5 short keeps the current and the full hit points apart, so a perk that simply
        // healed the tower would show up.
        cannon->hp -= 5;
    }

    // A snapshot under readable names. Buy compares two of them, and the names in its `changes`
    // must be spelt as they are here.
    std::map<std::string, float> Read() const {
        // Looked up on each call, so the snapshot after a purchase reads the abilities as they are
        // then.
        const Ability& storm = Named("Fire Storm");
        const Ability& quake = Named("Earthquake");
        return {
            {"life", static_cast<float>(GameControl::GetLife())},
            {"life cap", static_cast<float>(GameControl::GetLifeCap())},
            {"gold", static_cast<float>(ContentArena::Gold())},
            {"crystal", static_cast<float>(ContentArena::Crystal())},
            {"ability energy", static_cast<float>(AbilityManager::GetRsc())},
            {"ability energy cap", static_cast<float>(AbilityManager::GetRscCap())},
            {"abilities", static_cast<float>(AbilityManager::GetAbilityList()->size())},
            {"buildable towers", static_cast<float>(TowerManager::GetBuildableList()->size())},
            {"cannon damage", cannon->GetDamageMin()},
            {"cannon range", cannon->GetAttackRange()},
            {"cannon full hit points", cannon->GetFullHP()},
            {"cannon hit points", cannon->hp},
            {"mortar damage", mortar->GetDamageMin()},
            {"mortar range", mortar->GetAttackRange()},
            {"slow lasts", frost->GetEffectOnHit().at(0).duration},
            {"storm spire open", tesla->ReadyForUpgrade(0) ? 1.0f : 0.0f},
            {"fire storm damage", storm.GetDamageMin()},
            {"fire storm area", storm.GetAOERange()},
            {"fire storm price", static_cast<float>(storm.GetCost())},
            {"earthquake damage", quake.GetDamageMin()},
            {"earthquake price", static_cast<float>(quake.GetCost())},
            {"prosperity price", static_cast<float>(PerkManager::GetPerk(12)->GetPurchaseCost())},
            {"field medic price", static_cast<float>(PerkManager::GetPerk(7)->GetPurchaseCost())},
        };
    }
};

// Buys the perk: the values named in `changes` become those, everything else stays as it was.
void Buy(ContentArena& a, const std::string& perk, const std::map<std::string, float>& changes,
         const std::function<bool()>& buy = {}) {
    Perked towers(a);
    const std::map<std::string, float> before = towers.Read();
    // The grant is the default way to buy; a row passes its own function when the way the perk is
    // bought is part of the test.
    ASSERT_TRUE(buy ? buy() : ContentArena::Grant(perk));
    const std::map<std::string, float> after = towers.Read();
    // `changes` holds the new totals and not differences. A value it does not name must be the
    // same as before, which catches a perk that changes more than it should.
    for (const auto& [name, value] : before) {
        auto changed = changes.find(name);
        EXPECT_NEAR(after.at(name), changed == changes.end() ? value : changed->second, 1e-3f) << name;
    }
    // A misspelt name would otherwise never be looked at, and the row would pass without checking
    // it.
    for (const auto& [name, value] : changes) EXPECT_TRUE(before.count(name)) << "no value " << name;
}

void SharperShells(ContentArena& a) {
    // If the template deals 10, the perk must bring 12. The mortar's damage is not named, so it
    // must stay.
    const float d = ContentArena::TowerTemplate("Cannon")->statsList[0].damageMin;
    Buy(a, "Sharper Shells", {{"cannon damage", d * 1.2f}});
}

// 1100 is the whole amount held afterwards, not the gain.
void GoldRush(ContentArena& a) { Buy(a, "Gold Rush", {{"gold", 1100}}); }

void SiegeWorks(ContentArena& a) {
    const float n = static_cast<float>(TowerManager::GetBuildableList()->size());
    Buy(a, "Siege Works", {{"buildable towers", n + 1}});
    const auto& list = *TowerManager::GetBuildableList();
    // The count alone would accept any new tower, so the name is looked for as well; empty entries
    // are skipped.
    EXPECT_TRUE(
        std::any_of(list.begin(), list.end(), [](auto& t) { return t && t->unitName == "Great Cannon"; }));
}

// Adds Thunder once: offering it again adds no second one.
void LightningCall(ContentArena& a) {
    const float n = static_cast<float>(AbilityManager::GetAbilityList()->size());
    Buy(a, "Lightning Call", {{"abilities", n + 1}});
    EXPECT_GE(ContentArena::AbilityIndex("Thunder"), 0);
    // Started after the purchase, so the message can only come from the second offer.
    engine::LogCapture log;
    // Relies on Thunder being the second entry of the list; the name in the message below confirms
    // it.
    AbilityManager::AddAbility(Ability_DB::GetList().at(1).prefabID);
    EXPECT_EQ(AbilityManager::GetAbilityList()->size(), static_cast<std::size_t>(n + 1));
    EXPECT_TRUE(log.Contains("'Thunder' is offered already"));
}

void Pyromancy(ContentArena& a) {
    // A reference to the live ability, but the expected values are worked out before Buy runs and
    // so come from the old stats. A cost of 32 gives 25.6 and is rounded to 26.
    const Ability& s = Named("Fire Storm");
    Buy(a, "Pyromancy",
        {{"fire storm damage", s.stats.damageMin * 1.3f},
         {"fire storm area", s.stats.aoeRange * 1.2f},
         {"fire storm price", std::nearbyint(s.cost * 0.8f)}});
}

void DeepFrost(ContentArena& a) {
    // The Frost Spire in the arena already stands when the perk comes, so its slow must lengthen
    // there too: 2 s would become 3 s.
    Buy(a, "Deep Frost", {{"slow lasts", Effect_DB::GetPrefab(0)->duration * 1.5f}});
}

// Only this one of the two watched perk prices may change; Field Medic's must stay.
void Thrift(ContentArena& a) { Buy(a, "Thrift", {{"prosperity price", 1}}); }

void FieldMedic(ContentArena& a) { Buy(a, "Field Medic", {{"life", 25}}); }

// Both the cap and the life itself rise; naming only one would make Buy report the other.
void StoneWalls(ContentArena& a) { Buy(a, "Stone Walls", {{"life cap", 35}, {"life", 25}}); }

void Mending(ContentArena& a) {
    // An empty list says that buying alone changes none of the watched values; the effect comes
    // with time.
    Buy(a, "Mending", {});
    const int life = GameControl::GetLife();
    // Nothing may come by 19.5 s, and the next second passes the 20 s mark once, so exactly one
    // life is due.
    ContentArena::Run(19.5f);
    EXPECT_EQ(GameControl::GetLife(), life);
    ContentArena::Run(1);
    EXPECT_EQ(GameControl::GetLife(), life + 1) << "one life every 20 seconds";
}

void SecondWind(ContentArena& a) {
    Buy(a, "Second Wind", {});
    const int life = GameControl::GetLife();
    // The difference is taken across the clearing of one wave, the event that must bring the life.
    a.ClearAWave();
    EXPECT_EQ(GameControl::GetLife(), life + 1);
}

void Tithe(ContentArena& a) {
    Buy(a, "Tithe", {});
    const int gold = ContentArena::Gold();
    // Just past 10 s, when 5 gold in all must have come in.
    ContentArena::Run(10.1f);
    EXPECT_EQ(ContentArena::Gold() - gold, 5);
}

void Prosperity(ContentArena& a) {
    Buy(a, "Prosperity", {});
    const int gold = ContentArena::Gold(), crystal = ContentArena::Crystal();
    // Each kind of resource grows by a tenth: 100 becomes 110 and 10 becomes 11.
    RscManager::GainRsc(std::vector<int>{100, 10});
    EXPECT_EQ(ContentArena::Gold() - gold, 110);
    EXPECT_EQ(ContentArena::Crystal() - crystal, 11);
}

void Bounty(ContentArena& a) {
    Buy(a, "Bounty", {});
    UnitCreep* g = a.Spawn("Grunt");
    int gold = ContentArena::Gold();
    ContentArena::Kill(*g);
    // One gold on top of the template's own reward.
    EXPECT_EQ(ContentArena::Gold() - gold, g->rscGainOnDestroyed[0] + 1);
    gold = ContentArena::Gold();
    // A gain that is not from a kill must come in unchanged, which sets this perk apart from
    // Prosperity.
    RscManager::GainRsc(std::vector<int>{100, 0});
    EXPECT_EQ(ContentArena::Gold() - gold, 100) << "other gains stay as they are";
}

void WarChest(ContentArena& a) {
    Buy(a, "War Chest", {});
    const int gold = ContentArena::Gold(), crystal = ContentArena::Crystal();
    a.ClearAWave(); // the wave pays 40 gold and 4 crystal, its Grunt 5 gold
    // The wave's pay grows by a quarter, 40 to 50 gold and 4 to 5 crystal, while the 5 gold for
    // the Grunt stays.
    EXPECT_EQ(ContentArena::Gold() - gold, 50 + 5);
    EXPECT_EQ(ContentArena::Crystal() - crystal, 5);
}

void DeepVeins(ContentArena& a) {
    Buy(a, "Deep Veins", {});
    // Built after the purchase, so the perk must reach new mints too.
    UnitTower* m = a.Build("Crystal Mint", {0, 0, 2});
    const int gold = ContentArena::Gold(), crystal = ContentArena::Crystal();
    ContentArena::Run(m->GetCooldown_Rsc() + 0.2f);
    EXPECT_EQ(ContentArena::Gold() - gold, 10);
    // The mint's usual 1 crystal and 2 from the perk; its gold stays at 10.
    EXPECT_EQ(ContentArena::Crystal() - crystal, 1 + 2);
}

void Reservoir(ContentArena& a) {
    // The energy rises with the cap, so both must read 120.
    Buy(a, "Reservoir", {{"ability energy cap", 120}, {"ability energy", 120}});
}

void Attunement(ContentArena& a) {
    Buy(a, "Attunement", {});
    // Emptied first so that the cap can't cut the gain short.
    AbilityManager::SpendRsc(AbilityManager::GetRsc());
    ContentArena::Run(10);
    // 2 per second raised by a quarter gives 25 after 10 s. The margin of 1.5 allows for the last
    // partial step, while the plain rate's 20 would fail.
    EXPECT_NEAR(AbilityManager::GetRsc(), 2 * 1.25f * 10, 1.5f);
}

void SpoilsOfWar(ContentArena& a) {
    Buy(a, "Spoils of War", {});
    const int energy = AbilityManager::GetRsc();
    a.ClearAWave();
    EXPECT_EQ(AbilityManager::GetRsc() - energy, 5);
}

// Opens the upgrade of the Tesla Coil, which Perked has put at its last level.
void StormTheory(ContentArena& a) { Buy(a, "Storm Theory", {{"storm spire open", 1}}); }

void LongSights(ContentArena& a) {
    // Ranges are taken from the templates, and both towers must gain the same 0.5 whatever they
    // started with.
    const float c = ContentArena::TowerTemplate("Cannon")->statsList[0].attackRange;
    const float m = ContentArena::TowerTemplate("Mortar")->statsList[0].attackRange;
    Buy(a, "Long Sights", {{"cannon range", c + 0.5f}, {"mortar range", m + 0.5f}});
}

// Bought by itself as wave 3 comes: every tower's full hit points grow by a fifth, and its hit points
// by as much (the cannon was hurt and stays as hurt).
void VeteranCrews(ContentArena& a) {
    // With 25 full hit points the hurt cannon has 20. Afterwards it must have 30 full and 20 + 5 =
    // 25 left, still 5 short.
    const float full = ContentArena::TowerTemplate("Cannon")->statsList[0].hp;
    const float hp = full - 5;
    Buy(a, "Veteran Crews",
        {{"cannon full hit points", full * 1.2f}, {"cannon hit points", hp + full * 0.2f}}, [] {
            // Clearing wave 2 brings wave 3, and that is the call that must buy the perk; the one
            // before it must not.
            PerkManager::WaveCleared(1);
            EXPECT_FALSE(PerkManager::GetPerk(21)->IsPurchased()) << "not before wave 3";
            PerkManager::WaveCleared(2);
            return PerkManager::GetPerk(21)->IsPurchased();
        });
}

// The one table behind the test. A key is the kind, a space and the name, spelt as
// ShippedTemplates builds it, so a new template needs its row added here.
const std::map<std::string, Row>& Rows() {
    static const std::map<std::string, Row> rows = {
        {"creep Grunt", Grunt},
        {"creep Bat", Bat},
        {"creep Warden", Warden},
        {"creep Knight", Knight},
        {"creep Troll", Troll},
        {"creep Shaman", Shaman},
        {"creep Broodmother", Broodmother},
        {"creep Slime", Slime},
        {"creep Crossbowman", Crossbowman},
        {"creep Emberling", Emberling},
        {"creep Spiderling", Spiderling},
        {"creep Slimelet", Slimelet},
        {"creep Imp", Imp},
        {"creep Golem", Golem},
        {"tower Cannon", Cannon},
        {"tower Mortar", Mortar},
        {"tower Catapult", Catapult},
        {"tower Prism", Prism},
        {"tower Frost Spire", FrostSpire},
        {"tower Tesla Coil", Tesla},
        {"tower Pulse Tower", PulseTower},
        {"tower War Beacon", Beacon},
        {"tower Crystal Mint", Mint},
        {"tower Spike Trap", SpikeTrap},
        {"tower Blast Mine", BlastMine},
        {"tower Wall", Wall},
        {"tower Great Cannon", GreatCannon},
        {"tower Storm Spire", StormSpire},
        {"ability Fire Storm", FireStorm},
        {"ability Thunder", Thunder},
        {"ability Field Repair", FieldRepair},
        {"ability Frost Nova", FrostNova},
        {"ability Earthquake", Earthquake},
        {"perk Sharper Shells", SharperShells},
        {"perk Gold Rush", GoldRush},
        {"perk Siege Works", SiegeWorks},
        {"perk Lightning Call", LightningCall},
        {"perk Pyromancy", Pyromancy},
        {"perk Deep Frost", DeepFrost},
        {"perk Thrift", Thrift},
        {"perk Field Medic", FieldMedic},
        {"perk Stone Walls", StoneWalls},
        {"perk Mending", Mending},
        {"perk Second Wind", SecondWind},
        {"perk Tithe", Tithe},
        {"perk Prosperity", Prosperity},
        {"perk Bounty", Bounty},
        {"perk War Chest", WarChest},
        {"perk Deep Veins", DeepVeins},
        {"perk Reservoir", Reservoir},
        {"perk Attunement", Attunement},
        {"perk Spoils of War", SpoilsOfWar},
        {"perk Storm Theory", StormTheory},
        {"perk Long Sights", LongSights},
        {"perk Veteran Crews", VeteranCrews},
    };
    return rows;
}

class ContentBehaviour : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Components are registered anew for each fixture set-up, before the test body creates its
        // arena.
        RegisterGameComponents();
    }

    // Every template of the shipped databases, as "kind name".
    static std::vector<std::string> ShippedTemplates() {
        // Empty entries in the creep and tower lists are passed over, so they ask for no row.
        std::vector<std::string> names;
        for (auto& c : Creep_DB::GetList(true))
            if (c) names.push_back("creep " + c->unitName);
        for (auto& t : Tower_DB::GetList(true))
            if (t) names.push_back("tower " + t->unitName);
        for (const Ability& ab : Ability_DB::GetList()) names.push_back("ability " + ab.name);
        for (const Perk& p : Perk_DB::GetList()) names.push_back("perk " + p.name);
        return names;
    }
};

} // namespace

TEST_F(ContentBehaviour, EveryShippedTemplateDoesWhatItsDescriptionSays) {
    const std::vector<std::string> shipped = ShippedTemplates();
    // With 55 rows at least 27 templates must be there. Without this, empty databases would bring
    // one failure per row and hide the cause.
    ASSERT_GE(shipped.size(), Rows().size() / 2) << "the databases did not load";
    for (const auto& [name, row] : Rows())
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), name), shipped.end())
            << "a row without template: " << name;

    for (const std::string& name : shipped) {
        // Adds the template's name to each failure reported inside its row, as the shared helpers
        // don't say which one they were checking.
        SCOPED_TRACE(name);
        auto row = Rows().find(name);
        if (row == Rows().end()) {
            // Recorded without stopping, so the remaining templates are still played.
            ADD_FAILURE() << "no row for the shipped template " << name;
            continue;
        }
        // Gives each row a fresh fixture. GoogleTest has set up once before the body and tears
        // down once after it, so this pair in this order keeps the calls balanced.
        TearDown();
        SetUp();
        // Lives for one turn of the loop, so it is gone before the next TearDown runs.
        ContentArena arena;
        row->second(arena);
    }
}
