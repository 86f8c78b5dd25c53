// The tower manager: build points from the pointer, what a node offers, count limits, drag and
// drop, towers placed in the scene, cached build points and instance ids.
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/Tower_DB.hpp"
#include "support/TowerFixture.hpp"

#include <string>

using Zelvorn::BuildPlatform;
using Zelvorn::RscManager;
using Zelvorn::SelectInfo;
using Zelvorn::TowerManager;
using Zelvorn::UnitTower;

namespace {

// Adds a camera and terrain to the tower fixture, because build points are looked up from a screen
// position. A typical test makes templates, hands them to a manager, projects a world point to the
// pointer with Pointer, and then checks what SelectInfo offers or what a drop did to the towers
// and the gold.
class TowerManagerTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        cam = MakeCamera();
        MakeTerrain();
    }

    // A template: an active preview copy that never acts, standing far away.
    UnitTower* Template(int prefabID, const Configure& configure = {}) {
        return NewTower(
            [&](UnitTower& u) {
                u.prefabID = prefabID;
                u.isPreview = true;
                u.statsList[0].cost = {10};
                // The test's own settings come last, so they can override the defaults above.
                // Calling an empty std::function would throw, hence the check.
                if (configure) configure(u);
            },
            {100, 0, 100});
    }

    TowerManager* Manager(std::vector<UnitTower*> buildable, bool raycastForTerrain = true) {
        TowerManager* tm =
            MakeManager([raycastForTerrain](TowerManager& m) { m.raycastForTerrain = raycastForTerrain; });
        RunFrames(1, 0.0);
        // Replaced only after the manager has had its first frame, so whatever its start-up put in
        // the list gives way to exactly the templates the test names.
        tm->buildableList.clear();
        for (UnitTower* t : buildable) tm->buildableList.emplace_back(t);
        return tm;
    }

    glm::vec3 Pointer(const glm::vec3& world) const {
        // Only the screen x and y are kept; the depth that the projection also returns is not part
        // of a pointer position.
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y, 0};
    }

    // Keeps the order of the list, so tests can compare ids directly with an expected vector.
    static std::vector<int> Offered(const SelectInfo& info) {
        std::vector<int> ids;
        for (const auto& t : info.GetBuildableList()) ids.push_back(t->prefabID);
        return ids;
    }

    engine::Camera* cam = nullptr;
};

TEST_F(TowerManagerTest, OpenTerrainIsNoPlatformWithAWorldPointOnlyWhenTerrainStopsTheRay) {
    struct Case {
        bool raycastForTerrain;
        bool hasWorldPoint;
    };
    // In both cases the pointer is off the platform, so there is never a valid point; they differ
    // only in whether the terrain gives the ray somewhere to end.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        TowerManager* tm = Manager({}, c.raycastForTerrain);
        MakeSolidPlatform({0, 0, 0}, 2, 2);
        RunFrames(1, 0.0);
        std::shared_ptr<SelectInfo> info = TowerManager::GetSelectInfo(Pointer({6, 0, 6}));
        EXPECT_FALSE(info->HasValidPoint());
        EXPECT_EQ(info->invalidText, "No platform has been found");
        EXPECT_EQ(info->HasWorldPoint(), c.hasWorldPoint) << c.raycastForTerrain;
        if (c.hasWorldPoint) {
            EXPECT_NEAR(glm::distance(info->GetPos(), glm::vec3(6, 0, 6)), 0, 1e-3f);
        }

        // A 2 by 2 platform around the origin has its nodes at 0.5 either side of it on each axis,
        // so a pointer at (0.4, 0.4) snaps to (0.5, 0.5).
        std::shared_ptr<SelectInfo> onPlatform = TowerManager::GetSelectInfo(Pointer({0.4f, 0, 0.4f}));
        EXPECT_TRUE(onPlatform->HasValidPoint());
        EXPECT_GE(onPlatform->nodeID, 0);
        EXPECT_NEAR(glm::distance(onPlatform->GetPos(), glm::vec3(0.5f, 0, 0.5f)), 0, 1e-3f);
        // The manager is destroyed, given a frame to go, and its static state is reset, so the
        // next case starts with a manager of its own.
        engine::Destroy(&tm->gameObject());
        RunFrames(1, 0.0);
        TowerManager::ResetForTests();
    }
}

// The path crosses the one-row platform, so a tower on its middle node, 1, would close the only
// way through; that leaves the mine, id 2. No path crosses the side platform, whose list loses
// only the id 3 it excludes itself.
TEST_F(TowerManagerTest, ANodeTheCreepsNeedOffersOnlyMinesAndAPlatformsOwnListIsLeftOut) {
    UnitTower* turret = Template(1);
    UnitTower* mine = Template(2, [](UnitTower& u) { u.isMine = true; });
    UnitTower* other = Template(3);
    Manager({turret, mine, other});
    BuildPlatform* narrow = MakeSolidPlatform({0, 0, 0}, 3, 1, "Narrow");
    BuildPlatform* side = MakeSolidPlatform({0, 0, 10}, 3, 3, "Side");
    side->unavailablePrefabIDList = {3};
    MakePath("Across", {glm::vec3(-5, 0, 0), narrow, glm::vec3(5, 0, 0)});
    TowerManager::Init(); // as the level's start-up does: platforms first, then the paths
    Zelvorn::Path::Init();

    EXPECT_EQ(Offered(SelectInfo(narrow, 1)), (std::vector<int>{2}));
    EXPECT_EQ(Offered(SelectInfo(side, 4)), (std::vector<int>{1, 2}));
}

// Both towers stand on nodes 0 and 1 while the list is read at the empty node 4, so only the count
// limit of 2 can shorten it.
TEST_F(TowerManagerTest, ATypeAtItsCountLimitLeavesTheNodesListUntilOneOfItsTowersGoes) {
    UnitTower* limited = Template(1, [](UnitTower& u) { u.limitInScene = 2; });
    Manager({limited});
    BuildPlatform* p = MakeSolidPlatform({0, 0, 0}, 3, 3);
    RunFrames(1, 0.0);
    UnitTower* a = TowerManager::BuildTower(*limited, p, 0, true);
    EXPECT_EQ(Offered(SelectInfo(p, 4)), (std::vector<int>{1}));
    TowerManager::BuildTower(*limited, p, 1, true);
    EXPECT_TRUE(Offered(SelectInfo(p, 4)).empty());
    // Two towers at 10 each leave 80 of a starting 100.
    EXPECT_EQ(RscManager::GetResourceList()[0], 80);
    // The place under the limit is free as soon as this returns; no frame has to pass.
    a->Destroyed(false, true);
    EXPECT_EQ(Offered(SelectInfo(p, 4)), (std::vector<int>{1}));
    // The limit has room again here, so the empty list comes from the tower still standing on node
    // 1.
    EXPECT_TRUE(SelectInfo(p, 1).GetBuildableList().empty()) << "occupied";
}

TEST_F(TowerManagerTest, ADropOnAnOccupiedNodeSpendsNothingAndDestroysTheDraggedCopy) {
    UnitTower* turret = Template(1);
    Manager({turret});
    BuildPlatform* p = MakeSolidPlatform({0, 0, 0}, 3, 3);
    RunFrames(1, 0.0);
    // Node 4 is the centre of the 3 by 3 platform, at the origin, which is where the first case
    // drops. The second case drops on a free corner.
    UnitTower* standing = TowerManager::BuildTower(*turret, p, 4, false);
    std::vector<std::string> popups;
    auto onPopup = [&popups](const std::string& m) { popups.push_back(m); };
    // The event is given an object and a member function, so this struct carries the lambda for
    // it.
    struct Listener {
        std::function<void(const std::string&)> f;
        void On(const std::string& m) { f(m); }
    } listener{onPopup};
    Zelvorn::Zelvorn::onPopupMessageE.Add(&listener, &Listener::On);

    struct Case {
        glm::vec3 at;
        const char* popup; // none: built
    };
    for (const Case c : {Case{{0, 0, 0}, "Invalid Build Point"}, Case{{1, 0, 1}, nullptr}}) {
        popups.clear();
        const int gold = RscManager::GetResourceList()[0];
        // Held as a Ref so the test can tell whether the copy survived the drop.
        engine::Ref<UnitTower> dragged(TowerManager::CreateDragNDropTower(*turret));
        ASSERT_TRUE(TowerManager::InDragNDropPhase());
        const glm::vec2 at(Pointer(c.at));
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
        RunFrames(12); // past the pause after the drag starts
        // No press is queued anywhere: CreateDragNDropTower begins the drag, and releasing the
        // button ends it where the pointer was last moved.
        engine::Input::QueueFrame(engine::Input::NextFrameBase().ReleaseMouse(0));
        RunFrames(2);
        EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
        if (c.popup) {
            EXPECT_EQ(popups, std::vector<std::string>{c.popup});
            EXPECT_EQ(RscManager::GetResourceList()[0], gold);
            EXPECT_FALSE(dragged);
        } else {
            EXPECT_TRUE(popups.empty());
            EXPECT_EQ(RscManager::GetResourceList()[0], gold - 10);
            // On a good drop the dragged copy itself becomes the tower: it stops being a preview
            // and takes its place on the node.
            ASSERT_TRUE(dragged);
            EXPECT_FALSE(dragged->isPreview);
            EXPECT_EQ(dragged->buildPlatform.get(), p);
            EXPECT_EQ(p->GetNode(dragged->nodeID)->GetTower(), dragged.get());
        }
    }
    EXPECT_EQ(p->GetNode(4)->GetTower(), standing);
    // The listener lives on this function's stack, so it has to be taken off the static event
    // before it goes out of scope.
    Zelvorn::Zelvorn::onPopupMessageE.Remove(&listener, &Listener::On);
}

TEST_F(TowerManagerTest, ATowerPlacedInTheSceneSnapsToANearNodeOrGetsItsOwnPlatform) {
    Manager({});
    BuildPlatform* p = MakeSolidPlatform({0, 0, 0}, 2, 2);
    RunFrames(1, 0.0);
    // The nearest node is at (0.5, 0.5), about 0.28 away, so this tower moves onto it. The one at
    // (6, 6) has no node near and keeps its position.
    UnitTower* nearTower = NewTower({}, {0.7f, 0, 0.3f});
    UnitTower* farTower = NewTower({}, {6, 0, 6});
    RunStartUp();

    EXPECT_EQ(nearTower->buildPlatform.get(), p);
    EXPECT_NEAR(glm::distance(nearTower->GetPos(), glm::vec3(0.5f, 0, 0.5f)), 0, 1e-4f);
    EXPECT_EQ(p->GetNode(nearTower->nodeID)->GetTower(), nearTower);

    BuildPlatform* own = farTower->buildPlatform.get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, p);
    EXPECT_EQ(own->gameObject().name, "platform");
    // The made platform is a child of the tower, not the other way round, so it follows the tower
    // wherever that goes.
    EXPECT_EQ(own->transform().parent(), &farTower->transform());
    EXPECT_EQ(own->GetNode(0)->GetTower(), farTower);
    EXPECT_NEAR(glm::distance(farTower->GetPos(), glm::vec3(6, 0, 6)), 0, 1e-4f);

    EXPECT_EQ(nearTower->instanceID, 0);
    EXPECT_EQ(farTower->instanceID, 1);
    // The tower from the scene serves as the template here. Ids 0 and 1 went to the two scene
    // towers, so the built one gets 2.
    UnitTower* built = TowerManager::BuildTower(*farTower, p, 0, false);
    EXPECT_EQ(built->instanceID, 2) << "ids in order of registration, whoever registers";
}

TEST_F(TowerManagerTest, FreePlacementDropsATowerOnItsOwnPlatformWhereNothingElseStands) {
    UnitTower* turret = Template(1, [](UnitTower& u) { u.radius = 0.6f; });
    TowerManager* tm = Manager({turret});
    tm->freeFormMode = true;
    std::vector<std::string> popups;
    struct Listener {
        std::vector<std::string>* out;
        void On(const std::string& m) { out->push_back(m); }
    } listener{&popups};
    Zelvorn::Zelvorn::onPopupMessageE.Add(&listener, &Listener::On);

    struct Case {
        glm::vec3 at;
        bool built;
    };
    std::vector<engine::Ref<UnitTower>> built;
    // The second drop is 0.5 from the first tower, inside its radius of 0.6, and is refused. The
    // third is 3 away from it and succeeds.
    for (const Case c : {Case{{3, 0, 3}, true}, Case{{3.5f, 0, 3}, false}, Case{{6, 0, 3}, true}}) {
        popups.clear();
        engine::Ref<UnitTower> dragged(TowerManager::CreateDragNDropTower(*turret));
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(glm::vec2(Pointer(c.at))));
        RunFrames(12);
        // The position is judged while the tower is still being dragged, before the button is
        // released.
        EXPECT_EQ(TowerManager::DnDHasValidPos(), c.built) << c.at.x;
        if (!c.built) {
            EXPECT_EQ(TowerManager::sInfo->invalidText, "Invalid build-point!");
        }
        engine::Input::QueueFrame(engine::Input::NextFrameBase().ReleaseMouse(0));
        RunFrames(2);
        EXPECT_EQ(popups.empty(), c.built) << c.at.x;
        // A refused copy is destroyed, which empties the Ref.
        ASSERT_EQ(static_cast<bool>(dragged), c.built) << c.at.x;
        if (!c.built) continue;
        built.push_back(dragged);
        BuildPlatform* own = dragged->buildPlatform.get();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->transform().parent(), &dragged->transform());
        EXPECT_EQ(dragged->nodeID, 0);
        EXPECT_NEAR(glm::distance(dragged->GetPos(), c.at), 0, 1e-3f);
    }
    // Only the two successful drops are paid for: 100 less 2 x 10.
    EXPECT_EQ(RscManager::GetResourceList()[0], 80);
    EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 2u);

    // sold, its own platform goes with it
    engine::Ref<BuildPlatform> own(built[0]->buildPlatform.get());
    built[0]->Sell();
    RunSeconds(1.5);
    EXPECT_FALSE(built[0]);
    EXPECT_FALSE(own);
    Zelvorn::Zelvorn::onPopupMessageE.Remove(&listener, &Listener::On);
}

TEST_F(TowerManagerTest, TheBuildableListFollowsTheDatabaseWithAnInactivePreviewCopyOfEach) {
    UnitTower* shown = Template(1);
    UnitTower* unavailable = Template(2);
    UnitTower* hidden = Template(3, [](UnitTower& u) { u.hideInInspector = true; });
    UnitTower* unlocked = Template(4);
    Zelvorn::Tower_DB db;
    for (UnitTower* t : {shown, unavailable, hidden, unlocked}) db.towerList.emplace_back(t);
    // The database has to be in place before the manager is made, because the manager builds its
    // list from it at start-up.
    Zelvorn::Tower_DB::SetDBForTests(db);
    MakeManager([](TowerManager& m) {
        m.unavailablePrefabIDList = {2};
        m.greyedOutPrefabIDList = {4};
    });
    BuildPlatform* p = MakeSolidPlatform({0, 0, 0}, 3, 3);
    RunFrames(1, 0.0);

    // A reference to the manager's own list, so the later AddBuildable calls show up in it.
    std::vector<engine::Ref<UnitTower>>& buildable = *TowerManager::GetBuildableList();
    // Of the four towers, id 2 is ruled out by the manager and id 3 by its hidden flag. Being
    // greyed out does not remove a tower, so 1 and 4 remain.
    ASSERT_EQ(buildable.size(), 2u);
    EXPECT_EQ(buildable[0].get(), shown);
    EXPECT_EQ(buildable[1].get(), unlocked);
    EXPECT_TRUE(TowerManager::IsTowerGreyedOut(4));
    EXPECT_FALSE(TowerManager::IsTowerGreyedOut(1));
    TowerManager* tm = TowerManager::GetInstance();
    ASSERT_EQ(tm->sampleList.size(), 2u);
    // Samples stand in the same order as the buildable list, so index 0 is the copy of id 1.
    UnitTower* sample = tm->sampleList[0].get();
    EXPECT_TRUE(sample->isPreview);
    EXPECT_FALSE(sample->gameObject().activeSelf());

    const SelectInfo node(p, 8);
    // Takes a prefab id, not an index: id 1 is entry 0. Showing the sample also selects it, and
    // hiding it clears the selection.
    TowerManager::ShowSampleTower(1, node);
    EXPECT_TRUE(sample->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(sample->GetPos(), node.GetPos()), 0, 1e-4f);
    EXPECT_EQ(Zelvorn::SelectControl::GetSelectedUnit(), sample);
    RunSteps(100);
    EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty()) << "a preview never registers";
    TowerManager::HideSampleTower();
    EXPECT_FALSE(sample->gameObject().activeSelf());
    EXPECT_EQ(Zelvorn::SelectControl::GetSelectedUnit(), nullptr);

    engine::LogCapture log;
    TowerManager::AddBuildable(99);
    EXPECT_TRUE(log.Contains("Invalid prefabID?"));
    // The second argument is the prefab id to replace. Id 1 sits at index 0, so 2 takes that slot
    // in both the list and the samples, although start-up had left it out as unavailable.
    TowerManager::AddBuildable(2, 1);
    EXPECT_EQ(buildable[0].get(), unavailable) << "replaces in place";
    EXPECT_EQ(tm->sampleList[0]->prefabID, 2);
    TowerManager::AddBuildable(3);
    // Two entries at the start, none added by the unknown id 99, one swapped for another and one
    // appended make three.
    EXPECT_EQ(buildable.size(), 3u);
}

TEST_F(TowerManagerTest, LookUpsWithTheSamePositiveCallerIdOverOneNodeShareTheirBuildPoint) {
    Manager({});
    MakeSolidPlatform({0, 0, 0}, 3, 3);
    RunFrames(1, 0.0);
    // The first two points lie on either side of the origin yet within the centre node, which
    // reaches 0.5 each way; the third is over a corner node.
    const glm::vec3 a = Pointer({0.2f, 0, 0.1f}), b = Pointer({-0.2f, 0, -0.1f}), other = Pointer({1, 0, 1});
    std::shared_ptr<SelectInfo> first = TowerManager::GetSelectInfo(a, 5);
    EXPECT_EQ(TowerManager::GetSelectInfo(b, 5), first) << "same caller, same node";
    EXPECT_NE(TowerManager::GetSelectInfo(b, 6), first) << "another caller";
    // With an id of -1 nothing is shared, so even two identical look-ups give separate objects.
    EXPECT_NE(TowerManager::GetSelectInfo(a, -1), TowerManager::GetSelectInfo(a, -1)) << "no caller id";
    EXPECT_NE(TowerManager::GetSelectInfo(other, 6)->nodeID, first->nodeID);
}

} // namespace
