// The event hub: handler lists (order, duplicates, removal, snapshots), layers, world scale.
#include "engine/core/Component.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/Zelvorn.hpp"
#include "support/LevelTest.hpp"

#include <string>
#include <vector>

using Hub = Zelvorn::Zelvorn;
using testing_support::LevelTest;

namespace {

// One log shared by all listeners and free functions, so the order of calls across different
// handlers can be compared. It outlives a single test and must be cleared before each one.
std::vector<std::string> calls;

// Each entry joins the listener's name and the argument, so "a2" means that listener a received
// wave 2.
struct Listener {
    std::string name;
    void OnNewWave(int wave) { calls.push_back(name + std::to_string(wave)); }
    void OnLifeChanged(int life) { calls.push_back(name + ".life" + std::to_string(life)); }
    void OnTextOverlay(const std::string& msg, const glm::vec3& pos) {
        // The x coordinate is cut to an int to keep the text short: 7.0 is logged as 7.
        calls.push_back(name + ":" + msg + "@" + std::to_string(static_cast<int>(pos.x)));
    }
};

// Two free functions with the same signature, so removing one has to tell them apart by address
// and not by type.
void FreeOnNewWave(int wave) { calls.push_back("free" + std::to_string(wave)); }
void OtherFreeOnNewWave(int wave) { calls.push_back("other" + std::to_string(wave)); }

// A component that subscribes and never unsubscribes.
struct Forgetful : engine::Component {
    ENGINE_COMPONENT(Forgetful)
    template <class Ar> void Fields(Ar&) {}
    // Instances log the same text, so tests tell them apart only by the number of entries.
    void OnNewWave(int wave) { calls.push_back("forgetful" + std::to_string(wave)); }
};

// Takes any handler parameters; used to fill every list of the hub.
struct AnyListener {
    // When the pack is given explicitly, the parameters match a list's signature exactly,
    // references included.
    template <class... A> void On(A...) {}
};

class ZelvornTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        calls.clear();
    }
};

} // namespace

// An empty list must be fired without effect. The empty log also shows that no logging handler
// from an earlier test is still subscribed.
TEST_F(ZelvornTest, FiringWithNoSubscriberDoesNothing) {
    Hub::PopupMessage("Insufficient Resources");
    Hub::TextOverlay("missed", glm::vec3(1, 2, 3));
    Hub::OnGameOver(true);
    Hub::OnRscChanged({1, 2});
    Hub::OnLifeChanged(3);
    Hub::OnEnableSpawn();
    Hub::OnNewWave(1);
    Hub::OnSpawnCountDown();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ZelvornTest, HandlersRunInSubscriptionOrderWithTheFiredArguments) {
    Listener a{"a"}, b{"b"};
    // b is added before a, against the order of their declaration, so the result can only follow
    // the order of subscription.
    Hub::onTextOverlayE.Add(&b, &Listener::OnTextOverlay);
    Hub::onTextOverlayE.Add(&a, &Listener::OnTextOverlay);
    Hub::TextOverlay("12", glm::vec3(7, 0, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"b:12@7", "a:12@7"}));
}

TEST_F(ZelvornTest, AHandlerAddedTwiceRunsTwiceAndEachRemovalTakesOneOut) {
    Listener a{"a"};
    Hub::onNewWaveE.Add(&a, &Listener::OnNewWave);
    Hub::onNewWaveE.Add(&a, &Listener::OnNewWave);
    // Both entries run for wave 1, one is left for wave 2 and none for wave 3, which gives a1, a1,
    // a2.
    Hub::OnNewWave(1);
    Hub::onNewWaveE.Remove(&a, &Listener::OnNewWave);
    Hub::OnNewWave(2);
    Hub::onNewWaveE.Remove(&a, &Listener::OnNewWave);
    Hub::onNewWaveE.Remove(&a, &Listener::OnNewWave); // not registered any more: ignored
    Hub::OnNewWave(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST_F(ZelvornTest, RemovalTakesTheMostRecentOccurrenceOfTheSameObjectAndFunction) {
    Listener a{"a"}, b{"b"};
    Hub::onNewWaveE.Add(&a, &Listener::OnNewWave);
    Hub::onNewWaveE.Add(&b, &Listener::OnNewWave);
    Hub::onNewWaveE.Add(&a, &Listener::OnNewWave);
    Hub::onNewWaveE.Add(&FreeOnNewWave);
    Hub::onNewWaveE.Add(&OtherFreeOnNewWave);

    // The list goes from a, b, a, free, other to a, b, other. Taking out the first "a" instead
    // would log b1 before a1.
    Hub::onNewWaveE.Remove(&a, &Listener::OnNewWave); // the later "a"; b is another object
    Hub::onNewWaveE.Remove(&FreeOnNewWave);           // not OtherFreeOnNewWave
    Hub::OnNewWave(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "other1"}));
}

TEST_F(ZelvornTest, ChangesDuringAFiringApplyFromTheNextFiring) {
    // Edits the handler list from inside a firing: it removes a later handler, adds a new one and
    // removes itself. A firing has to work on the list as it was when it began for this to be
    // harmless.
    struct Changer {
        Listener late{"late"};
        Listener* victim = nullptr;
        void OnNewWave(int wave) {
            calls.push_back("changer" + std::to_string(wave));
            // The edits are made for the first wave only.
            if (wave != 1) return;
            Hub::onNewWaveE.Remove(victim, &Listener::OnNewWave);
            Hub::onNewWaveE.Add(&late, &Listener::OnNewWave);
            Hub::onNewWaveE.Remove(this, &Changer::OnNewWave); // itself
        }
    };
    Listener victim{"victim"};
    Changer changer;
    changer.victim = &victim;
    Hub::onNewWaveE.Add(&changer, &Changer::OnNewWave);
    // The victim comes after the changer, so it is removed before its turn in the running firing.
    Hub::onNewWaveE.Add(&victim, &Listener::OnNewWave);

    Hub::OnNewWave(1);
    // The removed victim still gets wave 1 and the added listener does not; both changes show from
    // wave 2 on.
    EXPECT_EQ(calls, (std::vector<std::string>{"changer1", "victim1"}));
    calls.clear();
    Hub::OnNewWave(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

TEST_F(ZelvornTest, ResetEmptiesEveryHandlerList) {
    AnyListener any;
    auto fill = [&any](auto& list) {
        // The inner lambda is called at once just to deduce the parameter types from the list, so
        // one helper can fill lists of different signatures.
        [&]<class... A>(Zelvorn::EventList<void(A...)>& l) {
            l.Add(&any, &AnyListener::template On<A...>);
        }(list);
    };
    fill(Hub::onPopupMessageE);
    fill(Hub::onTextOverlayE);
    fill(Hub::onGameOverE);
    fill(Hub::onRscChangedE);
    fill(Hub::onLifeChangedE);
    fill(Hub::onAbilityRscChangedE);
    fill(Hub::onPerkRscChangedE);
    fill(Hub::onEnableSpawnE);
    fill(Hub::onNewWaveE);
    fill(Hub::onSpawnCountDownE);
    fill(Hub::onNewUnitE);
    fill(Hub::onTowerConstructingE);
    fill(Hub::onNewTowerE);
    fill(Hub::onNewBuildableE);
    fill(Hub::onReplaceBuildableE);
    fill(Hub::onNewAbilityE);
    fill(Hub::onActivateAbilityE);
    // Shows that filling really adds a handler; without it the zero counts below could pass on
    // lists that were never filled.
    ASSERT_EQ(Hub::onActivateAbilityE.Count(), 1);

    Hub::ResetForTests();
    // A handler list added to the hub needs both a fill call above and an entry here, since a
    // count of 0 means nothing for a list that was never filled.
    const int counts[] = {
        Hub::onPopupMessageE.Count(),   Hub::onTextOverlayE.Count(),     Hub::onGameOverE.Count(),
        Hub::onRscChangedE.Count(),     Hub::onLifeChangedE.Count(),     Hub::onAbilityRscChangedE.Count(),
        Hub::onPerkRscChangedE.Count(), Hub::onEnableSpawnE.Count(),     Hub::onNewWaveE.Count(),
        Hub::onSpawnCountDownE.Count(), Hub::onNewUnitE.Count(),         Hub::onTowerConstructingE.Count(),
        Hub::onNewTowerE.Count(),       Hub::onNewBuildableE.Count(),    Hub::onReplaceBuildableE.Count(),
        Hub::onNewAbilityE.Count(),     Hub::onActivateAbilityE.Count(),
    };
    for (int c : counts) EXPECT_EQ(c, 0);
}

TEST_F(ZelvornTest, LayerGettersMatchTheEngineLayerNames) {
    struct Case {
        int layer;
        const char* name;
    };
    const Case cases[] = {
        {Hub::GetLayerTerrain(), "Terrain"},   {Hub::GetLayerPath(), "Path"},
        {Hub::GetLayerPlatform(), "Platform"}, {Hub::GetLayerTower(), "Tower"},
        {Hub::GetLayerCreep(), "Creep"},       {Hub::GetLayerObstacle(), "Obstacle"},
        {Hub::GetLayerNoBuild(), "NoBuild"},   {Hub::GetLayerPlatformHeightOffset(), "PlatformHeightOffset"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.layer, engine::LayerMask::NameToLayer(c.name)) << c.name;
    // The loop compares two lookups, which would also agree if both gave the same wrong number.
    // This line ties one layer to its actual index.
    EXPECT_EQ(Hub::GetLayerPlatform(), 29);
}

TEST_F(ZelvornTest, WorldScaleMultipliesTheLocalScalesUpToTheRoot) {
    engine::GameObject* root = engine::CreateObject("Root");
    engine::GameObject* child = engine::CreateObject("Child", &root->transform());
    engine::GameObject* grandchild = engine::CreateObject("Grandchild", &child->transform());
    // The scales differ by axis to show that each is multiplied separately. The grandchild gets x
    // = 0.5 * 2 * 3 = 3, y = 2 * 1 * 3 = 6 and z = 3, all exact in float, so plain equality works.
    root->transform().SetLocalScale(glm::vec3(3, 3, 3));
    child->transform().SetLocalScale(glm::vec3(2, 1, 1));
    grandchild->transform().SetLocalScale(glm::vec3(0.5f, 2, 1));

    EXPECT_EQ(Hub::GetWorldScale(root->transform()), glm::vec3(3, 3, 3));
    EXPECT_EQ(Hub::GetWorldScale(child->transform()), glm::vec3(6, 3, 3));
    EXPECT_EQ(Hub::GetWorldScale(grandchild->transform()), glm::vec3(3, 6, 3));
}

TEST_F(ZelvornTest, AComponentDestroyedWithoutUnsubscribingIsSkippedAndDropped) {
    Listener a{"a"};
    auto* kept = engine::CreateObject("Kept")->AddComponent<Forgetful>();
    auto* gone = engine::CreateObject("Gone")->AddComponent<Forgetful>();
    // The component to be destroyed is first in the list, so the firing has to pass over it and
    // still reach the two handlers behind it.
    Hub::onNewWaveE.Add(gone, &Forgetful::OnNewWave);
    Hub::onNewWaveE.Add(kept, &Forgetful::OnNewWave);
    Hub::onNewWaveE.Add(&a, &Listener::OnNewWave);
    engine::Destroy(&gone->gameObject());
    RunFrames(1); // freed at the end of the frame

    Hub::OnNewWave(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"forgetful1", "a1"}));
    // The firing itself dropped the destroyed entry, taking the list from three to two.
    EXPECT_EQ(Hub::onNewWaveE.Count(), 2);

    // Here the game object stays and only its component goes, so the list must follow the
    // component's lifetime, not the object's.
    engine::Destroy(kept); // the component alone
    RunFrames(1);
    // There is no firing between the destruction and this removal. The count falls from two to
    // zero because the call takes out a and also drops the dead component's entry.
    Hub::onNewWaveE.Remove(&a, &Listener::OnNewWave); // any change drops the destroyed as well
    EXPECT_EQ(Hub::onNewWaveE.Count(), 0);
}
