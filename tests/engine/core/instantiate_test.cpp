// Ref handles and deep copies of object trees.
#include "support/EngineTest.hpp"

#include "engine/io/Resources.hpp"

#include <fstream>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Checks that Ref handles go empty with their targets and that Instantiate copies whole object
// trees, from the scene or from prefab templates. Linker holds references in the places a copy has
// to handle: plain members, a reference to a component, and this struct inside a vector. The
// Fields templates hand those members by name to whatever archive visits them. A reference to
// something inside the copied tree must end up at its counterpart in the copy, and one to anything
// outside must stay as it was.
struct Link {
    Ref<GameObject> target;
    int weight = 1;
    template <class Ar> void Fields(Ar& ar) {
        ar("target", target);
        ar("weight", weight);
    }
};

class Linker : public Component {
    ENGINE_COMPONENT(Linker)
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Linker> peer;
    std::vector<Link> links;
    float value = 1;
    int awakeCount = 0;
    // awakeCount is left out on purpose of what is visited: it counts the Awake calls of this one
    // instance, so a copy has to start again from zero.
    template <class Ar> void Fields(Ar& ar) {
        ar("inside", inside);
        ar("outside", outside);
        ar("peer", peer);
        ar("links", links);
        ar("value", value);
    }
    void Awake() override { ++awakeCount; }
};

class InstantiateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Prefab files name their components as text, so "Linker" must be registered before a
        // template that uses it is loaded.
        ComponentRegistry::Register<Linker>();
    }
};

} // namespace

TEST_F(InstantiateTest, ARefReadsEmptyOnceItsTargetIsDestroyed) {
    GameObject* go = CreateObject("A");
    Linker* l = go->AddComponent<Linker>();
    Ref<GameObject> objRef(go);
    Ref<Linker> compRef(l);
    // A handle to a derived component converts to one of its base type, and it must go empty
    // together with the others.
    Ref<Component> baseRef = compRef;
    EXPECT_TRUE(objRef && compRef && baseRef);
    Destroy(go);
    EXPECT_TRUE(objRef); // until the end of the frame
    RunFrames(1);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(compRef.get(), nullptr);
}

TEST_F(InstantiateTest, ReferencesInsideTheCopiedTreePointToTheCopyOthersAreUnchanged) {
    GameObject* outsideObj = CreateObject("Outside");
    GameObject* root = CreateObject("Root");
    GameObject* child = CreateObject("Child", &root->transform());
    GameObject* grandchild = CreateObject("Grand", &child->transform());
    Linker* rl = root->AddComponent<Linker>();
    Linker* cl = child->AddComponent<Linker>();
    rl->inside = grandchild;
    rl->outside = outsideObj;
    rl->peer = cl;
    // The first link points into the tree and the second out of it, so the choice between
    // redirecting and keeping has to be made for each element of the vector.
    rl->links = {{child, 3}, {outsideObj, 4}};
    rl->value = 2.5f;

    // glm::quat takes w first, so 1, 0, 0, 0 means no rotation.
    GameObject* copy = Instantiate(*root, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, root);
    auto* copyLinker = copy->GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    Transform* copyChild = copy->transform().Find("Child");
    // Find accepts a path with slashes, counted from the transform it is called on.
    Transform* copyGrand = copy->transform().Find("Child/Grand");
    ASSERT_TRUE(copyChild && copyGrand);

    EXPECT_EQ(copyLinker->inside.get(), &copyGrand->gameObject());
    EXPECT_EQ(copyLinker->outside.get(), outsideObj);
    EXPECT_EQ(copyLinker->peer.get(), copyChild->gameObject().GetComponent<Linker>());
    ASSERT_EQ(copyLinker->links.size(), 2u);
    EXPECT_EQ(copyLinker->links[0].target.get(), &copyChild->gameObject());
    EXPECT_EQ(copyLinker->links[0].weight, 3);
    EXPECT_EQ(copyLinker->links[1].target.get(), outsideObj);
    EXPECT_FLOAT_EQ(copyLinker->value, 2.5f);
    EXPECT_EQ(copy->transform().position(), glm::vec3(5, 0, 0));
    // The original had already counted one Awake when it was copied; had the count been copied
    // too, this would read 2.
    EXPECT_EQ(copyLinker->awakeCount, 1);
    // the original is untouched
    EXPECT_EQ(rl->inside.get(), grandchild);
}

TEST_F(InstantiateTest, TemplatesLoadOnceRunNoHooksAndCopyIntoTheScene) {
    Resources::SetAssetsDir(testing_support::TestAssetsDir());
    GameObject* tpl = Resources::LoadPrefab("Pair");
    ASSERT_NE(tpl, nullptr);
    // The second load answers with the same object, so a change made to a template would show in
    // later copies of it.
    EXPECT_EQ(Resources::LoadPrefab("Pair"), tpl);
    auto* tplLinker = tpl->GetComponent<Linker>();
    ASSERT_NE(tplLinker, nullptr);
    // Loading a template builds its components and fills their references, but Awake waits for a
    // copy in the scene.
    EXPECT_EQ(tplLinker->awakeCount, 0);
    EXPECT_EQ(tplLinker->inside.get(), &tpl->transform().Find("Part")->gameObject());
    EXPECT_EQ(tplLinker->outside.get(), tpl); // a template may refer to itself by path

    GameObject* copy = Instantiate(*tpl);
    EXPECT_EQ(copy->scene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(copy->GetComponent<Linker>()->awakeCount, 1);
    EXPECT_EQ(copy->GetComponent<Linker>()->inside.get(), &copy->transform().Find("Part")->gameObject());
    // Two Linkers exist by now, the template's and the copy's, and the search finds only the
    // copy's.
    EXPECT_EQ(FindObjectsOfType<Linker>().size(), 1u); // templates are not part of the scene
}

TEST_F(InstantiateTest, ABadTemplateFileIsRefusedWithItsReasonNotACrash) {
    const auto assets = testing_support::MakeTempDir("assets");
    std::filesystem::create_directories(assets / "prefabs");
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Self contains itself directly, while Ping and Pong do so through each other. The last two
    // have an idx that names no object: "zero" is not a number, and 99999999999 does not fit in 32
    // bits. Both must be reported as a reference that is not found.
    const Case cases[] = {
        {"Self", R"({"name": "Self", "children": [{"prefab": "Self"}]})", "contains a copy of itself"},
        {"Ping", R"({"name": "Ping", "children": [{"prefab": "Pong"}]})", "contains a copy of itself"},
        {"Pong", R"({"name": "Pong", "children": [{"prefab": "Ping"}]})", "contains a copy of itself"},
        {"Word", R"({"name": "Word", "components": [{"type": "Linker", "inside": {"idx": "zero"}}]})",
         "not found"},
        {"Huge", R"({"name": "Huge", "components": [{"type": "Linker", "inside": {"idx": "99999999999"}}]})",
         "not found"},
    };
    // All files are written before the first load, since loading Ping also needs Pong to be there.
    for (const Case& c : cases) {
        std::ofstream(assets / "prefabs" / (std::string(c.name) + ".json")) << c.text;
    }
    Resources::SetAssetsDir(assets.string());
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Resources::LoadPrefab(c.name, &why), nullptr) << c.name;
        EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
    }
    // The checks above are EXPECTs, which do not leave the test, so the folder is removed even
    // when a case fails.
    std::filesystem::remove_all(assets);
}

namespace {
// Copies its template from its OnDestroy hook, after other components were destroyed in the same pass.
class CopyOnDestroy : public Component {
    ENGINE_COMPONENT(CopyOnDestroy)
public:
    // Not owned; it must still be alive when OnDestroy runs.
    Linker* original = nullptr;
    static inline Linker* copied = nullptr; // outlives this component, which is freed after the pass
    // Given a component, Instantiate copies its whole object and returns the matching component of
    // the copy.
    void OnDestroy() override { copied = Instantiate(*original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }
};
} // namespace

TEST_F(InstantiateTest, ACopyMadeWhileAComponentIsBeingDestroyedSkipsItAndKeepsItsReferences) {
    GameObject* go = CreateObject("O");
    Linker* first = go->AddComponent<Linker>();
    Linker* doomed = go->AddComponent<Linker>();
    Linker* last = go->AddComponent<Linker>();
    first->value = 1;
    last->value = 3;
    // The two outer Linkers refer to each other across the one that will be destroyed, so both
    // directions have to survive the copy.
    first->peer = Ref<Linker>(last);
    last->peer = Ref<Linker>(first);
    auto* trigger = CreateObject("Trigger")->AddComponent<CopyOnDestroy>();
    trigger->original = last;
    CopyOnDestroy::copied = nullptr;

    // The order of these two calls matters: doomed has to be destroyed first, so that it is
    // already gone from the living when the trigger's OnDestroy makes the copy.
    Destroy(doomed);
    Destroy(&trigger->gameObject());
    RunFrames(1);

    Linker* copied = CopyOnDestroy::copied;
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 3);
    auto linkers = copied->gameObject().GetComponents<Linker>();
    // The copy has two Linkers, not three. The one copied from last was at index 2 and is now at
    // index 1, so pairing originals with copies by plain index would connect the wrong ones.
    ASSERT_EQ(linkers.size(), 2u);
    EXPECT_EQ(linkers[1], copied);
    EXPECT_EQ(linkers[0]->peer.get(), linkers[1]);
    EXPECT_EQ(linkers[1]->peer.get(), linkers[0]);
}

TEST_F(InstantiateTest, ACopyTakesEveryHeaderFieldOfEachObjectInTheTree) {
    GameObject* root = CreateObject("Tower");
    // Every header value is set on the child rather than the root, to show that the copy takes
    // them at each level of the tree.
    GameObject* child = CreateObject("Barrel", &root->transform());
    child->tag = "Weapon";
    child->layer = 9;
    child->SetActive(false);
    child->transform().SetLocalPose({1, 2, 3}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), {2, 2, 0.5f});

    GameObject* copy = Instantiate(*root);
    ASSERT_EQ(copy->transform().children().size(), 1u);
    const GameObject& c = copy->transform().children()[0]->gameObject();
    EXPECT_EQ(copy->name, "Tower");
    EXPECT_EQ(c.name, "Barrel");
    EXPECT_EQ(c.tag, "Weapon");
    EXPECT_EQ(c.layer, 9);
    EXPECT_FALSE(c.activeSelf());
    EXPECT_EQ(c.transform().localPosition(), glm::vec3(1, 2, 3));
    // The rotation is compared exactly, so it has to be carried over as it is and not worked out
    // again.
    EXPECT_EQ(c.transform().localRotation(), child->transform().localRotation());
    EXPECT_EQ(c.transform().localScale(), glm::vec3(2, 2, 0.5f));
}
