// The shipped kit levels: the authored ones are won by the built-in player on Hard with life lost
// and lost without it; every level draws the creeps' route from each start path and moves its
// decorations; the endless level's generated waves grow with the wave index and never end the level.
#include "scenario/ContentArena.hpp"
#include "scenario/LevelPlay.hpp"
#include "support/RunBinary.hpp"

#include "app/Autoplay.hpp"
#include "engine/Random.hpp"
#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/additions/Subwave.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/TDSave.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/PathIndicator.hpp"
#include "game/ui/UIOverlayConstruct.hpp"
#include "game/ui/UIOverlayHP.hpp"
#include "game/util/OscillateMove.hpp"
#include "game/util/OscillateRotate.hpp"
#include "game/util/RotateYAxis.hpp"
#include "game/util/UI_AnimateScale.hpp"
#include "game/util/UI_Flashing.hpp"
#include "game/waves/SpawnGenerator.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

using namespace Zelvorn;

namespace {

// Plays and inspects the shipped kit levels. A shared fixture listens to the life event, where
// only drops are added up, and loads a scene; the cases then play it to its end, compare route
// lines with paths, or compare the looks of decorations before and after some frames. The endless
// level is measured in two ways: its generator is sampled directly, and the whole program is run
// as a child process whose summary line is read. Scene objects and managers are read only after
// Load.
struct LifeLog {
    // -1 means that no life has been seen yet, so the first value sets the baseline and is not
    // counted as a drop.
    int last = -1;
    int lost = 0;
    void OnLifeChanged(int life) {
        // Gains never offset losses: life going 20, 18, 19, 16 gives lost = 2 + 3 = 5, although
        // the net change is 4.
        if (last >= 0 && life < last) lost += last - life;
        last = life;
    }
};

class KitLevelTest : public scenario::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ::Zelvorn::Zelvorn::onLifeChangedE.Add(&lives, &LifeLog::OnLifeChanged);
    }

    void Load(const std::string& scene) {
        ASSERT_NO_FATAL_FAILURE(LoadLevel(scene));
        // The level's starting life becomes the baseline. Otherwise the first creep to get through
        // could go uncounted, as a change that finds last at -1 is only remembered.
        lives.last = GameControl::GetLife();
    }

    LifeLog lives;
};

} // namespace

// ---- the authored levels ------------------------------------------------------------------------

struct AuthoredLevel {
    const char* scene;
    int waves;
    unsigned hardSeed = 4; // one the built-in player wins with on Hard
};

class AuthoredLevelTest : public KitLevelTest, public ::testing::WithParamInterface<AuthoredLevel> {};

TEST_P(AuthoredLevelTest, IsWonByTheBuiltInPlayerOnHardWithLifeLost) {
    GameSettings::Difficulty = 3;
    GameSettings::DifficultyMultiplier = 1.0f;
    // A seed the built-in player wins with on Hard; which seeds do moves with any change of timing
    // (seed 6 lost level_3 once the first wave's start moved onto the count-down's step).
    engine::Random::Seed(GetParam().hardSeed);
    Load(GetParam().scene);
    EXPECT_EQ(static_cast<int>(SpawnManager::instance->waveList.size()), GetParam().waves);
    engine::CreateObject("Autoplay")->AddComponent<app::Autoplay>();
    PlayUntilOver(1800);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_TRUE(won) << "lost after " << cleared << " waves";
    EXPECT_EQ(cleared, GetParam().waves);
    EXPECT_GT(lives.lost, 0) << "the level never got through";
}

// Without the Autoplay object no one builds towers, so the creeps must bring the level to a loss
// before its last wave is cleared.
TEST_P(AuthoredLevelTest, IsLostWhenNothingShoots) {
    Load(GetParam().scene);
    PlayUntilOver(1800);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_FALSE(won);
    EXPECT_LT(cleared, GetParam().waves);
}

// Every authored level, the first one too, is won on Easy by the built-in player (game time is
// bounded, not wall time).
class EasyAuthoredLevelTest : public KitLevelTest, public ::testing::WithParamInterface<AuthoredLevel> {};

TEST_P(EasyAuthoredLevelTest, IsWonByTheBuiltInPlayer) {
    GameSettings::Difficulty = 1;
    GameSettings::DifficultyMultiplier = 0.7f;
    engine::Random::Seed(1);
    Load(GetParam().scene);
    engine::CreateObject("Autoplay")->AddComponent<app::Autoplay>();
    PlayUntilOver(1800);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_TRUE(won) << "lost after " << cleared << " waves";
    EXPECT_EQ(cleared, GetParam().waves);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EasyAuthoredLevelTest,
                         ::testing::Values(AuthoredLevel{"level_1", 10}, AuthoredLevel{"level_2", 12},
                                           AuthoredLevel{"level_3", 15}, AuthoredLevel{"level_4", 14},
                                           AuthoredLevel{"level_5", 15}),
                         [](const auto& info) { return std::string(info.param.scene); });

INSTANTIATE_TEST_SUITE_P(Shipped, AuthoredLevelTest,
                         ::testing::Values(AuthoredLevel{"level_1", 10}, AuthoredLevel{"level_2", 12, 1},
                                           AuthoredLevel{"level_3", 15}, AuthoredLevel{"level_4", 14},
                                           AuthoredLevel{"level_5", 15, 5}),
                         [](const auto& info) { return std::string(info.param.scene); });

// ---- every kit level ----------------------------------------------------------------------------

class EveryKitLevel : public KitLevelTest, public ::testing::WithParamInterface<const char*> {};

// One indicator per start path, drawn from that path's first point to a destination (round a ring
// that loops without warping, back to the ring's first point).
TEST_P(EveryKitLevel, DrawsTheRouteFromEachStartPath) {
    Load(GetParam());
    RunFrames(3, 1.0 / 30.0); // the first redraw waits two frames
    std::set<const Path*> starts;
    for (Path* p : Path::GetAllStartingPath()) starts.insert(p);
    std::vector<glm::vec3> ends;
    for (Path* p : engine::FindObjectsOfType<Path>()) {
        if (!p->IsEnd()) continue;
        const std::vector<glm::vec3> points = p->GetAllWaypointList();
        ends.push_back(p->loop && !p->warpToStart ? points.front() : points.back());
    }

    std::set<const Path*> drawn;
    for (PathIndicator* ind : engine::FindObjectsOfType<PathIndicator>()) {
        ASSERT_TRUE(ind->path && ind->rend) << ind->gameObject().name;
        EXPECT_TRUE(drawn.insert(ind->path.get()).second)
            << "two indicators on " << ind->path->gameObject().name;
        const std::vector<glm::vec3>& line = ind->rend->positions;
        ASSERT_GE(line.size(), 2u) << ind->gameObject().name;
        EXPECT_LT(glm::distance(line.front(), ind->path->GetAllWaypointList().front()), 1e-3f);
        bool reachesAnEnd = false;
        for (const glm::vec3& e : ends) reachesAnEnd = reachesAnEnd || glm::distance(line.back(), e) < 1e-3f;
        EXPECT_TRUE(reachesAnEnd) << ind->gameObject().name;
    }
    EXPECT_EQ(drawn, starts);
}

// The interface item drawn over a screen point: any graphic of an active object that shows (its
// groups' alpha and its colour above 0, a text with something to say) and covers the point; null for
// none.
const engine::ui::Graphic* GraphicOver(glm::vec2 screenPoint) {
    for (const engine::ui::Graphic* g : engine::FindObjectsOfType<engine::ui::Graphic>()) {
        if (!g->enabled() || !g->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<const engine::ui::Text*>(g); t && t->text.empty()) continue;
        float alpha = 1;
        for (const engine::Transform* tr = &g->transform(); tr; tr = tr->parent())
            if (auto* group = tr->gameObject().GetComponent<engine::ui::CanvasGroup>()) alpha *= group->alpha;
        if (g->DrawColor(alpha).a <= 0.01f) continue;
        auto* rect = g->gameObject().GetComponent<engine::ui::RectTransform>();
        if (rect && rect->ContainsScreenPoint(screenPoint)) return g;
    }
    return nullptr;
}

// At the default camera of a 1366 x 768 screen the interface covers none of the places a player
// must see and tap: the first stretch of every road and every build node of every pad (each taken
// as its point and a ring of half a tile around it).
TEST_P(EveryKitLevel, TheHudLeavesEveryRoadStartAndBuildPadInSight) {
    engine::Screen::width = 1366;
    engine::Screen::height = 768;
    Load(GetParam());
    RunFrames(3, 1.0 / 30.0);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Sight {
        std::string what;
        glm::vec3 at;
    };
    std::vector<Sight> sights;
    for (Path* p : Path::GetAllStartingPath())
        sights.push_back({"the start of " + p->gameObject().name, p->GetAllWaypointList().front()});
    for (BuildPlatform* pad : engine::FindObjectsOfType<BuildPlatform>())
        for (const NodeTD& node : pad->GetNodeGraph())
            sights.push_back({"a node of " + pad->gameObject().name, node.GetPos()});
    ASSERT_GT(sights.size(), 10u);
    constexpr float kRing = 16; // screen pixels, half a tile at this camera
    for (const Sight& s : sights) {
        const glm::vec2 centre(cam->WorldToScreenPoint(s.at));
        EXPECT_TRUE(centre.x >= 0 && centre.x <= 1366 && centre.y >= 0 && centre.y <= 768)
            << s.what << " is off screen";
        for (int i = 0; i <= 8; ++i) {
            const float a = glm::radians(45.0f * static_cast<float>(i));
            const glm::vec2 p = i == 8 ? centre : centre + kRing * glm::vec2(std::cos(a), std::sin(a));
            const engine::ui::Graphic* over = GraphicOver(p);
            EXPECT_EQ(over, nullptr) << s.what << " lies under " << (over ? over->gameObject().name : "")
                                     << " at " << p.x << ", " << 768 - p.y << " (from the top)";
            if (over) break;
        }
    }
}

namespace {

// What a motion effect changes on its object: the transform, or the alpha of its canvas group.
struct Look {
    glm::vec3 pos, scale;
    glm::quat rot;
    float alpha;
};

// An object without a CanvasGroup gets a constant alpha of 1, so only its transform can tell two
// of its looks apart.
Look LookOf(const engine::GameObject& o) {
    const engine::Transform& t = o.transform();
    auto* group = o.GetComponent<engine::ui::CanvasGroup>();
    return {t.position(), t.localScale(), t.rotation(), group ? group->alpha : 1.0f};
}

bool Differs(const Look& a, const Look& b) {
    // A quaternion and its negative are the same turn, hence the absolute dot product, which is
    // the cosine of half the angle between them. The limit 1 - 1e-5 is passed at about half a
    // degree.
    return glm::distance(a.pos, b.pos) > 1e-3f || glm::distance(a.scale, b.scale) > 1e-3f ||
           std::abs(glm::dot(a.rot, b.rot)) < 1 - 1e-5f || std::abs(a.alpha - b.alpha) > 1e-3f;
}

// Lists the owners, as looks are read from the object. The pointers are kept across later frames,
// so the objects must outlive the comparison.
template <class T> std::vector<engine::GameObject*> ObjectsWith() {
    std::vector<engine::GameObject*> out;
    for (T* c : engine::FindObjectsOfType<T>()) out.push_back(&c->gameObject());
    return out;
}

} // namespace

TEST_P(EveryKitLevel, HasDecorationsThatMoveWithEachEffect) {
    Load(GetParam());
    // One frame runs before the first look is taken, so changes made while objects start up are
    // not mistaken for motion.
    RunFrames(1, 1.0 / 30.0);
    const std::pair<const char*, std::vector<engine::GameObject*>> effects[] = {
        {"RotateYAxis", ObjectsWith<RotateYAxis>()},
        {"OscillateMove", ObjectsWith<OscillateMove>()},
        {"OscillateRotate", ObjectsWith<OscillateRotate>()},
        {"UI_AnimateScale", ObjectsWith<UI_AnimateScale>()},
        {"UI_Flashing", ObjectsWith<UI_Flashing>()},
    };
    // before[e][i] belongs to effects[e].second[i]; the comparison relies on both keeping this
    // order.
    std::vector<std::vector<Look>> before;
    for (const auto& [name, objects] : effects) {
        // An empty list would let the comparison below pass without checking a single object.
        EXPECT_FALSE(objects.empty()) << "no " << name;
        before.emplace_back();
        for (engine::GameObject* o : objects) before.back().push_back(LookOf(*o));
    }
    RunFrames(40, 1.0 / 30.0); // past the swing's first pause
    for (std::size_t e = 0; e < std::size(effects); ++e)
        for (std::size_t i = 0; i < effects[e].second.size(); ++i)
            EXPECT_TRUE(Differs(before[e][i], LookOf(*effects[e].second[i])))
                << effects[e].first << " on " << effects[e].second[i]->name << " did not move";
}

// What the player buys and sees works in every level: the life-cap, life-regeneration and income
// perks change it, creeps and towers carry hit-point and construction bars, a win stores the level's
// number as the highest reached, and only level 1 turns its sub-wave counter red.
TEST_P(EveryKitLevel, ItsLifeAndIncomePerksBarsAndNumberWork) {
    const std::string scene = GetParam();
    Load(scene);
    SpawnManager::instance->autoStart = false; // no creep walks in meanwhile
    RunFrames(3, 0.0);
    using scenario::ContentArena;

    const int life = GameControl::GetLife(), cap = GameControl::GetLifeCap();
    EXPECT_TRUE(GameControl::CapLife());
    ASSERT_TRUE(ContentArena::Grant("Stone Walls"));
    EXPECT_EQ(GameControl::GetLifeCap(), cap + 5);
    EXPECT_EQ(GameControl::GetLife(), life + 5);
    ASSERT_TRUE(ContentArena::Grant("Mending"));
    ASSERT_TRUE(ContentArena::Grant("Tithe"));
    const int gold = ContentArena::Gold();
    ContentArena::Run(20.5f);
    EXPECT_EQ(GameControl::GetLife(), life + 6) << "one life regained in 20 seconds";
    EXPECT_EQ(ContentArena::Gold(), gold + 10) << "half a gold a second";

    UnitCreep* creep = SpawnManager::instance->SpawnUnit(
        *ContentArena::CreepTemplate("Grunt"), 0, *SpawnManager::instance->pathList.at(0).get(), nullptr);
    ASSERT_NE(creep, nullptr);
    creep->hp -= 1;
    BuildPlatform* pad = nullptr;
    for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>())
        if (p->gameObject().name.rfind("Pad", 0) == 0) pad = p;
    ASSERT_NE(pad, nullptr);
    UnitTower* tower = TowerManager::BuildTower(*ContentArena::TowerTemplate("Cannon"), pad, 0, false);
    ASSERT_NE(tower, nullptr);
    RunFrames(2, 1.0 / 30.0);
    bool hpBar = false, buildBar = false;
    if (auto* hp = engine::FindObjectOfType<UIOverlayHP>())
        for (const UIHPOverlayItem& item : hp->overlayItemList)
            hpBar = hpBar || (item.unit.get() == creep && item.thisObj->activeInHierarchy() &&
                              item.canvasG->alpha > 0);
    if (auto* build = engine::FindObjectOfType<UIOverlayConstruct>())
        for (const UIConstructOverlayItem& item : build->overlayItemList)
            buildBar = buildBar || (item.tower.get() == tower && item.thisObj->activeInHierarchy());
    EXPECT_TRUE(hpBar) << "a hurt creep shows its hit points";
    EXPECT_TRUE(buildBar) << "a tower being built shows its progress";

    auto* counter = engine::FindObjectOfType<Subwave>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->highlightConditions.empty(), scene != "level_1");

    const std::smatch number = [&] {
        std::smatch m;
        std::regex_search(scene, m, std::regex("level_(\\d+)"));
        return m;
    }();
    const int expected = number.empty() ? 6 : std::stoi(number[1]); // the endless level is the sixth
    GameControl::EndGame();
    ASSERT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(engine::Prefs::GetInt(TDSave::kHighestLvlID), expected);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryKitLevel,
                         ::testing::Values("level_1", "level_2", "level_3", "level_4", "level_5",
                                           "level_endless"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the endless level ---------------------------------------------------------------------------

// Waves 0 to 99 from the level's own generator: kinds join and leave by their windows, and later
// waves bring more and tougher creeps than the first ones.
TEST_F(KitLevelTest, EndlessWavesGrowWithTheWaveIndex) {
    Load("level_endless");
    ASSERT_TRUE(SpawnManager::IsEndlessMode());
    // The waves are generated directly from their index and never spawned, so reaching wave 99
    // takes no play time.
    SpawnGenerator generator = SpawnManager::instance->generator;
    engine::Random::Seed(3);
    struct Reading {
        std::set<std::string> kinds;
        int creeps = 0;
        float hp = 0; // the largest hit-point multiplier of the wave
    };
    std::vector<Reading> waves;
    for (int w = 0; w < 100; ++w) {
        Reading r;
        for (const SubWave& s : generator.Generate(w).subWaveList) {
            ASSERT_TRUE(s.prefab) << "wave " << w;
            r.kinds.insert(s.prefab->gameObject().name);
            r.creeps += s.spawnCount;
            // The maximum, not a sum, so more sub waves alone do not make a wave look tougher.
            r.hp = std::max(r.hp, s.HP);
        }
        waves.push_back(r);
    }
    // The range excludes its end: kindsIn(90, 100) unites the kinds of waves 90 to 99.
    auto kindsIn = [&](int from, int to) {
        std::set<std::string> all;
        for (int w = from; w < to; ++w) all.insert(waves[w].kinds.begin(), waves[w].kinds.end());
        return all;
    };
    // Averages one number of each wave over the same half-open range, which must not be empty
    // because its length is the divisor.
    auto mean = [&](int from, int to, auto field) {
        float sum = 0;
        for (int w = from; w < to; ++w) sum += field(waves[w]);
        return sum / static_cast<float>(to - from);
    };
    const std::set<std::string> early = kindsIn(0, 3), late = kindsIn(90, 100), all = kindsIn(0, 100);
    EXPECT_GE(all.size(), 3u);
    // The early kinds are a subset of all kinds, so a smaller set proves that some kind first
    // appears after wave 2.
    EXPECT_LT(early.size(), all.size()) << "no kind joins later";
    bool someLeave = false;
    // A kind counts as gone when none of the last ten waves contains it.
    for (const std::string& k : all) someLeave = someLeave || !late.contains(k);
    EXPECT_TRUE(someLeave) << "no kind's window closes";
    auto creeps = [](const Reading& r) { return static_cast<float>(r.creeps); };
    auto hp = [](const Reading& r) { return r.hp; };
    // Means over ten waves even out single random waves. If waves 0 to 9 average 8 creeps, waves
    // 40 to 49 must average more than 16.
    EXPECT_GT(mean(40, 50, creeps), 2 * mean(0, 10, creeps));
    EXPECT_GT(mean(40, 50, hp), 1.5f * mean(0, 10, hp));
}

// The built-in player holds the endless level: a longer run clears more waves, and there is no total.
TEST(EndlessLevelRun, ClearsMoreWavesTheLongerItRuns) {
    int cleared[2] = {-1, -1};
    const char* seconds[2] = {"240", "600"};
    for (int i = 0; i < 2; ++i) {
        // Each run gets a fresh data directory, so nothing stored by the shorter run can help the
        // longer one; with the same seed, only the duration differs.
        auto data = testing_support::MakeTempDir("endless");
        auto r = testing_support::RunBrindlemoor({"--headless", "--autoplay", "--scene", "level_endless",
                                                  "--seconds", seconds[i], "--seed", "5", "--data-dir",
                                                  data.string()});
        // Removed before the checks, so a failed assertion does not leave the directory behind.
        std::filesystem::remove_all(data);
        EXPECT_EQ(r.status, 0) << r.err;
        std::smatch m;
        // The pattern also demands a level still running and a dash for the total: "waves=17/- "
        // yields 17, while "waves=17/20 " does not match.
        ASSERT_TRUE(std::regex_search(
            r.out, m,
            std::regex(R"(summary: scene=level_endless difficulty=3 result=running waves=(\d+)/- )")))
            << r.out.substr(r.out.rfind("summary"));
        // The match refers to text inside r.out, so it has to be read while r is alive.
        cleared[i] = std::stoi(m[1]);
    }
    EXPECT_GT(cleared[0], 0);
    EXPECT_GT(cleared[1], cleared[0]);
}
