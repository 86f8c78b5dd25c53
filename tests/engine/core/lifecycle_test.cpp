// Hook order of components: load, Start before the first Update, deactivation, destruction.
#include "support/EngineTest.hpp"

#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Trace shared by every Recorder hook, in call order. It is global so that a test can still read
// it once the components that wrote it are destroyed.
std::vector<std::string> lifecycleCalls;

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    // The scene load test expects the labels first and second already at Awake, so a load has to
    // fill this field before it runs the hooks.
    template <class Ar> void Fields(Ar& ar) { ar("label", label); }

    void Awake() override { lifecycleCalls.push_back(label + ".Awake"); }
    void OnEnable() override { lifecycleCalls.push_back(label + ".OnEnable"); }
    void Start() override { lifecycleCalls.push_back(label + ".Start"); }
    // Counted instead of traced, so fixed steps stay out of the exact sequences the tests compare.
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        lifecycleCalls.push_back(label + ".Update");
        // Called after the trace entry, so whatever the callback adds or destroys shows up behind
        // this Update.
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { lifecycleCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { lifecycleCalls.push_back(label + ".OnDestroy"); }

    int fixedUpdates = 0;
    std::function<void(Recorder&)> onUpdate;
};

Recorder* AddRecorder(GameObject& go, const std::string& label) {
    // AddComponent runs Awake at once; name the recorder before that.
    auto r = std::make_unique<Recorder>();
    r->label = label;
    // The cast holds because the component handed over is the Recorder made above. Ownership moves
    // into the call, so callers get a plain pointer they must not delete.
    return static_cast<Recorder*>(go.AddComponent(std::move(r)));
}

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Recorder>();
        // Entries of an earlier test in the same process would otherwise lead the trace and break
        // every exact comparison.
        lifecycleCalls.clear();
    }
};

} // namespace

TEST_F(LifecycleTest, AwakeAndEnableRunOnAddStartRunsBeforeTheFirstUpdate) {
    GameObject* go = CreateObject("A");
    AddRecorder(*go, "a");
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    RunFrames(2);
    EXPECT_EQ(lifecycleCalls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsBeforeItsOwnFirstUpdate) {
    GameObject* go = CreateObject("A");
    Recorder* a = AddRecorder(*go, "a");
    // The flag lives in the closure, so only the first Update makes B; without it each frame would
    // add another object.
    a->onUpdate = [added = false](Recorder&) mutable {
        if (added) return;
        added = true;
        AddRecorder(*CreateObject("B"), "b");
    };
    RunFrames(2);
    // b gets Awake and OnEnable inside a's first Update but no Update in that frame. Its Start
    // comes even before a's second Update.
    std::vector<std::string> expected = {"a.Awake",    "a.OnEnable", "a.Start",  "a.Update", "b.Awake",
                                         "b.OnEnable", "b.Start",    "a.Update", "b.Update"};
    EXPECT_EQ(lifecycleCalls, expected);
}

TEST_F(LifecycleTest, SceneLoadRunsAwakeThenOnEnableOnEveryObject) {
    Resources::SetAssetsDir(testing_support::TestAssetsDir());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    // Each object gets its pair of hooks before the next object's turn. Start is absent because no
    // frame has run.
    EXPECT_EQ(lifecycleCalls,
              (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lifecycle");
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsRoutinesReactivationDoesNotAwakeAgain) {
    GameObject* parent = CreateObject("P");
    GameObject* child = CreateObject("C", &parent->transform());
    Recorder* r = AddRecorder(*child, "c");
    int ticks = 0;
    // The lambda captures nothing and takes the counter as a parameter: the coroutine frame keeps
    // its parameters, but the closure object is gone once this statement ends.
    r->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(ticks));
    RunFrames(1);
    lifecycleCalls.clear();
    // The recorder sits on the child, so its hook shows that the parent's state reaches down.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"c.OnDisable"}));
    int before = ticks;
    RunFrames(3);
    EXPECT_EQ(ticks, before);
    parent->SetActive(true);
    EXPECT_EQ(lifecycleCalls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyRunsOnDestroyAtTheEndOfTheFrame) {
    GameObject* go = CreateObject("A");
    Recorder* a = AddRecorder(*go, "a");
    // Turns false once the object is gone, which a raw pointer cannot tell.
    Ref<GameObject> ref(go);
    a->onUpdate = [](Recorder& self) {
        Destroy(&self.gameObject());
        lifecycleCalls.push_back("after Destroy");
    };
    RunFrames(1);
    EXPECT_FALSE(ref);
    // The last four of seven entries, leaving out Awake, OnEnable and Start.
    std::vector<std::string> tail(lifecycleCalls.end() - 4, lifecycleCalls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a.Update", "after Destroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = CreateObject("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 0.45 s falls short of the 0.5 s delay; the later 0.1 s brings the total to 0.55 s.
    RunSeconds(0.45);
    EXPECT_TRUE(ref);
    RunSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = CreateObject("P");
    GameObject* child = CreateObject("C", &parent->transform());
    AddRecorder(*child, "c");
    Ref<GameObject> childRef(child);
    Destroy(parent);
    RunFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_NE(std::find(lifecycleCalls.begin(), lifecycleCalls.end(), "c.OnDestroy"), lifecycleCalls.end());
    EXPECT_TRUE(SceneManager::GetActiveScene().objects().empty());
}

TEST_F(LifecycleTest, DeferredSceneLoadReplacesTheSceneAndKeepsDontDestroyOnLoadObjects) {
    Resources::SetAssetsDir(testing_support::TestAssetsDir());
    GameObject* kept = CreateObject("Kept");
    GameObject* dropped = CreateObject("Dropped");
    Ref<GameObject> keptRef(kept), droppedRef(dropped);
    DontDestroyOnLoad(*kept);
    std::string loaded;
    SceneManager::AddSceneLoaded([&](Scene& s) { loaded = s.name(); });
    SceneManager::LoadScene("Lifecycle");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Test"); // not before the end of the frame
    RunFrames(1);
    EXPECT_EQ(loaded, "Lifecycle");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    // The same pointer comes back: the object itself is carried over, not a copy.
    EXPECT_EQ(FindObject("Kept"), kept);
}
