// One frame's passes in order, and destroying a single component.
#include "support/EngineTest.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Records every hook, and what it was asked to do from Update, into one shared journal.
class Journal : public Component {
    ENGINE_COMPONENT(Journal)
public:
    std::vector<std::string>* log = nullptr;
    std::string label = "j";
    std::function<void(Journal&)> onUpdate;
    bool noteFrames = true; // false: only Start and the ending hooks are noted
    int phase = 0;
    std::function<void(Journal&)> onFixedUpdate;

    int StepPhase() const override { return phase; }

    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        NoteFrame("FixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void Update() override {
        NoteFrame("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { NoteFrame("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        if (log) log->push_back(label + "." + what);
    }
    void NoteFrame(const std::string& what) {
        if (noteFrames) Note(what);
    }
};

// The coroutine keeps a reference to the journal component, which must therefore outlive it. Here
// the routine is started on that same component. It waits before it notes anything, so starting it
// writes nothing.
Routine NoteEachFrame(Journal& j) {
    for (;;) {
        co_await NextFrame{};
        j.Note("routine");
    }
}

class FrameTest : public EngineTest {
protected:
    // The log and label are set only after AddComponent returns. No note is lost, because Journal
    // does not override the hooks that run during the add, Awake and OnEnable.
    Journal* AddJournal(GameObject& go, const std::string& label) {
        auto* j = go.AddComponent<Journal>();
        j->log = &journal;
        j->label = label;
        return j;
    }
    std::vector<std::string> journal;
};

} // namespace

TEST_F(FrameTest, OneFrameRunsItsPassesInOrder) {
    Resources::SetAssetsDir(testing_support::TestAssetsDir());
    Journal* a = AddJournal(*CreateObject("A"), "a");
    Journal* doomed = AddJournal(*CreateObject("Doomed"), "doomed");
    // Muting hides its Start and fixed steps. The callback of a, which is earlier in object order,
    // turns the log on again, so the first entry from doomed is its Update in the same frame.
    doomed->log = nullptr; // only its end is of interest
    a->StartRoutine(NoteEachFrame(*a));
    a->onUpdate = [&](Journal&) {
        doomed->log = &journal;
        Destroy(&doomed->gameObject());
        SceneManager::LoadScene("Headless");
    };
    // The render hook and the scene listener write to the same journal as the components, so one
    // comparison covers the order of them all.
    Engine::SetRenderHook([&] { journal.push_back("render"); });
    SceneManager::AddSceneLoaded([&](Scene& s) { journal.push_back("loaded " + s.name()); });

    RunFrames(1, 0.05); // two fixed steps of 0.02 s

    // The doomed object still runs the rest of the frame after Destroy; the load comes last.
    const std::vector<std::string> expected = {
        "a.Start",          "a.FixedUpdate", "a.FixedUpdate",     "a.Update",       "doomed.Update",
        "a.routine",        "a.LateUpdate",  "doomed.LateUpdate", "render",         "doomed.OnDisable",
        "doomed.OnDestroy", "a.OnDisable",   "a.OnDestroy",       "loaded Headless"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameTest, DestroyingOneComponentEndsItAloneAtTheEndOfTheFrame) {
    struct Case {
        bool enabledBefore;
        std::vector<std::string> ending; // what the doomed component hears
    };
    // A disabled component has had its OnDisable already, from SetEnabled, and that entry is
    // cleared before Destroy. Only OnDestroy is left for it to hear.
    const Case cases[] = {{true, {"b.OnDisable", "b.OnDestroy"}}, {false, {"b.OnDestroy"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabledBefore ? "enabled" : "disabled");
        journal.clear();
        GameObject* go = CreateObject("Holder");
        Journal* keep = AddJournal(*go, "a");
        Journal* doomed = AddJournal(*go, "b");
        // One frame gets both Start calls over with, so they do not turn up in the later
        // comparisons.
        RunFrames(1);
        int routineSteps = 0;
        // The counter is passed as a parameter because parameters are kept in the coroutine's
        // frame. The lambda itself is a temporary that is gone after this statement, so a captured
        // reference would dangle when the routine resumes.
        doomed->StartRoutine([](int& steps) -> Routine {
            for (;;) {
                co_await NextFrame{};
                ++steps;
            }
        }(routineSteps));
        doomed->SetEnabled(c.enabledBefore);
        Ref<Journal> doomedRef(doomed);
        doomed->noteFrames = false;
        journal.clear();

        Destroy(doomed);
        EXPECT_TRUE(doomedRef) << "nothing happens before the end of the frame";
        // The survivor is muted for this frame, which leaves only the doomed component's entries
        // in the journal.
        keep->log = nullptr;
        RunFrames(1);
        EXPECT_EQ(journal, c.ending);
        EXPECT_FALSE(doomedRef);
        const int stepsAtDestroy = routineSteps;
        EXPECT_EQ(go->GetComponent<Journal>(), keep);
        EXPECT_EQ(go->components().size(), 2u); // the transform and the survivor

        keep->log = &journal;
        journal.clear();
        RunFrames(1, 0); // no fixed step
        EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
        EXPECT_EQ(routineSteps, stepsAtDestroy) << "the destroyed component's routine was stopped";
        // Without this the first case's survivor would go on writing "a." entries during the
        // second case.
        Destroy(go);
        RunFrames(1);
    }
}

TEST_F(FrameTest, ATransformIsNeverDestroyedAlone) {
    GameObject* go = CreateObject("Holder");
    Ref<GameObject> ref(go);
    LogCapture log;
    // The request is refused with a log line and nothing is queued: the object, its transform and
    // its place in the scene all survive the frame.
    Destroy(&go->transform());
    RunFrames(1);
    EXPECT_EQ(log.Count("Cannot destroy the Transform of 'Holder'"), 1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(go->transform().IsDestroyed());
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(FindObject("Holder"), go);
}

// Within a step the FixedUpdate hooks run phase by phase, scene order within a phase; work queued for
// the step's end runs after its routine pass, and outside a step at once.
TEST_F(FrameTest, AStepRunsItsPhasesInOrderAndEndsWithTheWorkQueuedForItsEnd) {
    Journal* late = AddJournal(*CreateObject("Late"), "late");
    Journal* middle = AddJournal(*CreateObject("Middle"), "middle");
    AddJournal(*CreateObject("First"), "first"); // phase 0
    late->phase = 2;
    middle->phase = 1;
    RunFrames(1, 0); // Start hooks
    late->StartRoutine([](Journal& j) -> Routine {
        co_await NextStep{};
        j.Note("routine");
    }(*late));
    middle->onFixedUpdate = [&](Journal&) { Engine::AtStepEnd([&] { journal.push_back("step end"); }); };
    journal.clear();

    RunFrames(1, 0.02); // one fixed step
    // the frame's other passes go by scene order alone
    const std::vector<std::string> expected = {"first.FixedUpdate", "middle.FixedUpdate", "late.FixedUpdate",
                                               "late.routine",      "step end",           "late.Update",
                                               "middle.Update",     "first.Update",       "late.LateUpdate",
                                               "middle.LateUpdate", "first.LateUpdate"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    Engine::AtStepEnd([&] { journal.push_back("at once"); });
    EXPECT_EQ(journal, std::vector<std::string>{"at once"});
}

// An object switched on during a step, as a pool hands one out again, acts from the next step on,
// as a copy made in its place does: where an object comes from does not change what it does.
TEST_F(FrameTest, AnObjectSwitchedOnDuringAStepJoinsAtTheNextLikeANewOne) {
    Journal* reused = AddJournal(*CreateObject("Reused"), "reused");
    Journal* spawner = AddJournal(*CreateObject("Spawner"), "spawner");
    spawner->noteFrames = false;
    reused->phase = 1; // after the spawner, so that it would be reached in the same pass
    RunFrames(1, 0);   // both started
    reused->gameObject().SetActive(false);
    bool handedOut = false;
    spawner->onFixedUpdate = [&](Journal&) {
        if (std::exchange(handedOut, true)) return;
        reused->gameObject().SetActive(true);
        AddJournal(*CreateObject("Fresh"), "fresh")->phase = 1;
    };
    journal.clear();

    RunFrames(1, 0.02);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reused.FixedUpdate"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fresh.FixedUpdate"), 0);
    journal.clear();
    RunFrames(1, 0.02);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "reused.FixedUpdate"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fresh.FixedUpdate"), 1);
}
