// Claiming a class's instance: what a second component does for each IfTaken choice, that only
// the holder lets the instance go, and that a destroyed holder leaves the place free.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Serialize.hpp"
#include "game/util/SceneInstance.hpp"

using namespace Zelvorn;

namespace {

// The smallest component that can hold an instance: a static reference and a visitor with nothing
// to visit.
class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
public:
    template <class Ar> void Fields(Ar&) {}
    static inline engine::Ref<Holder> instance;
};

class SceneInstanceTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        // The reference is static and would outlive the test, so it is cleared here before the
        // fixture takes the scene down.
        Holder::instance.Reset();
        GameTest::TearDown();
    }
    // Adding the component claims nothing by itself, so the tests decide who claims the place and
    // when.
    static Holder& Make(const char* name) { return *engine::CreateObject(name)->AddComponent<Holder>(); }
};

} // namespace

// Yield, Warn and DestroyObject leave the place with the first component and differ in what else
// happens; Replace hands it to the second.
TEST_F(SceneInstanceTest, ASecondComponentDoesWhatItsChoiceSays) {
    struct Case {
        IfTaken ifTaken;
        bool secondHolds;      // the second one holds the instance afterwards
        int warnings;          // "Multiple Holder in scene! "
        bool secondObjectGoes; // its object is gone at the end of the frame
    };
    const Case cases[] = {
        {IfTaken::Yield, false, 0, false},
        {IfTaken::Warn, false, 1, false},
        {IfTaken::DestroyObject, false, 0, true},
        {IfTaken::Replace, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ifTaken));
        // A new scene for each case, so that the components of the previous one play no part.
        engine::SceneManager::CreateScene("Case");
        Holder& first = Make("First");
        Holder& second = Make("Second");
        ASSERT_TRUE(ClaimInstance(Holder::instance, first, c.ifTaken));
        EXPECT_TRUE(ClaimInstance(Holder::instance, first, c.ifTaken)) << "claiming again keeps it";

        // The capture starts after both claims by the first component, so a warning counted below
        // comes from the second one's claim.
        engine::LogCapture log;
        EXPECT_EQ(ClaimInstance(Holder::instance, second, c.ifTaken), c.secondHolds);
        EXPECT_EQ(Holder::instance.get(), c.secondHolds ? &second : &first);
        EXPECT_EQ(log.Count("Multiple Holder in scene! "), c.warnings);

        // The reference turns empty when the object is destroyed. That happens at the end of the
        // frame, so the frame has to run before it is checked.
        engine::Ref<engine::GameObject> secondObject = &second.gameObject();
        RunFrames(1);
        EXPECT_EQ(!secondObject, c.secondObjectGoes);
        EXPECT_TRUE(Holder::instance) << "the holder's object stays";
        // The place is static and survives the change of scene; without this the next case would
        // begin with it taken.
        Holder::instance.Reset();
    }
}

TEST_F(SceneInstanceTest, OnlyTheHolderLetsGoAndADestroyedHolderLeavesThePlaceFree) {
    Holder& first = Make("First");
    Holder& second = Make("Second");
    ASSERT_TRUE(ClaimInstance(Holder::instance, first));
    // Letting go is refused to a component that does not hold the place, so a late or second
    // component cannot clear the real holder.
    EXPECT_FALSE(ReleaseInstance(Holder::instance, second));
    EXPECT_EQ(Holder::instance.get(), &first);
    EXPECT_TRUE(ReleaseInstance(Holder::instance, first));
    EXPECT_FALSE(Holder::instance);

    ASSERT_TRUE(ClaimInstance(Holder::instance, first));
    // The holder goes without releasing its claim. The reference then reads as empty, so the
    // second component can claim without replacing anyone.
    engine::Destroy(&first.gameObject());
    RunFrames(1);
    EXPECT_TRUE(ClaimInstance(Holder::instance, second)) << "a destroyed holder reads as empty";
}

TEST_F(SceneInstanceTest, AStaticCallFindsTheScenesComponentOrMakesOne) {
    // Looking for an instance returns null when the scene has none, and does not create one.
    EXPECT_EQ(FindInstance(Holder::instance), nullptr);
    Holder& made = FindOrCreateInstance(Holder::instance, "Made");
    EXPECT_EQ(made.gameObject().name, "Made");
    // Making the component also fills the static reference, so later calls need no search.
    EXPECT_EQ(Holder::instance.get(), &made);

    engine::SceneManager::CreateScene("Next");
    // With the reference empty, the component placed below can be found only by searching the
    // scene.
    Holder::instance.Reset();
    Holder& placed = Make("Placed");
    EXPECT_EQ(&FindOrCreateInstance(Holder::instance, "Unused"), &placed) << "the scene's own one is taken";
    EXPECT_EQ(FindInstance(Holder::instance), &placed);
}
