// Reading and writing scenes through the field visitor.
#include "support/EngineTest.hpp"

#include "engine/io/Resources.hpp"
#include "engine/io/SceneIO.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A plain value type, not a component: the vector in Settings is read element by element through
// this Fields. A key absent from the JSON leaves the member at its initialiser, so {"count": 9}
// yields count 9 and spacing 0.5.
struct Wave {
    int count = 3;
    float spacing = 0.5f;
    std::vector<int> ids;
    template <class Ar> void Fields(Ar& ar) {
        ar("count", count);
        ar("spacing", spacing);
        ar("ids", ids);
    }
};

enum class _Mode { First = 0, Second = 1 };

// The key strings below are part of what the tests check: they are the keys in the JSON and the
// field names in the expected error messages. The initialisers matter too, since the first test
// expects gridSize 7, flag true and offset (1, 2, 3) when their keys are left out.
class Settings : public Component {
    ENGINE_COMPONENT(Settings)
public:
    int gridSize = 7;
    float speed = 2.5f;
    bool flag = true;
    std::string label = "default";
    glm::vec3 offset{1, 2, 3};
    glm::vec4 tint{1, 1, 1, 1};
    _Mode mode = _Mode::First;
    float immune = 0;
    std::vector<Wave> waves;
    // Both references are given in JSON as an object path, such as {"ref": "B"}. For a
    // Ref<Transform> the path still names the object, and the reference ends up at that object's
    // transform.
    Ref<GameObject> target;
    Ref<Transform> anchor;
    template <class Ar> void Fields(Ar& ar) {
        ar("gridSize", gridSize);
        ar("speed", speed);
        ar("flag", flag);
        ar("label", label);
        ar("offset", offset);
        ar("tint", tint);
        ar("mode", mode);
        ar("immune", immune);
        ar("waves", waves);
        ar("target", target);
        ar("anchor", anchor);
    }
};

class SerializeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Component types are looked up by the name in "type", so this must come before any Build
        // that uses "Settings"; an unregistered name is an error, as the 'Nope' case shows.
        ComponentRegistry::Register<Settings>();
    }

    // Builds a scene from text; answers the error message, or "" when it loaded.
    std::string Build(const std::string& text) {
        // Only SerializeError becomes text; any other exception leaves Build and fails the test.
        // When BuildScene throws, the assignment never happens, so `scene` still holds whatever an
        // earlier call put there.
        try {
            scene = SceneIO::BuildScene(Json::parse(text), "T", "t.json");
            return "";
        } catch (const SerializeError& e) {
            return e.what();
        }
    }

    // Owned by the fixture; the next successful Build destroys the scene held before.
    std::unique_ptr<Scene> scene;
};

} // namespace

TEST_F(SerializeTest, MissingKeysKeepDefaultsGivenKeysAreRead) {
    // A refers to B and B/C, which come later in the text, so references can only be resolved once
    // all the objects exist.
    ASSERT_EQ(Build(R"({"objects": [
        {"name": "A", "layer": 29, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Settings", "speed": 4, "label": "x", "tint": "#ff800080", "mode": 1,
                         "immune": "Infinity", "waves": [{"count": 9}], "target": {"ref": "B/C"}, "anchor": {"ref": "B"}}]},
        {"name": "B", "children": [{"name": "C"}]}]})"),
              "");
    GameObject* a = scene->FindPath("A");
    ASSERT_NE(a, nullptr);
    auto* s = a->GetComponent<Settings>();
    EXPECT_EQ(a->layer, 29);
    EXPECT_EQ(s->gridSize, 7);
    EXPECT_FLOAT_EQ(s->speed, 4);
    EXPECT_EQ(s->label, "x");
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->offset, glm::vec3(1, 2, 3));
    // The green byte of "#ff800080" is 0x80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(s->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(s->mode, _Mode::Second);
    // JSON has no literal for infinity, so the text carries it as the string "Infinity", which a
    // float field accepts.
    EXPECT_TRUE(std::isinf(s->immune));
    ASSERT_EQ(s->waves.size(), 1u);
    EXPECT_EQ(s->waves[0].count, 9);
    EXPECT_FLOAT_EQ(s->waves[0].spacing, 0.5f);
    EXPECT_EQ(s->target.get(), scene->FindPath("B/C"));
    EXPECT_EQ(s->anchor.get(), &scene->FindPath("B")->transform());
    // Three numbers in "rotation" are Euler angles in degrees. A yaw of 90 turns the forward axis
    // from +z to +x.
    glm::vec3 fwd = a->transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-5f);
    EXPECT_NEAR(fwd.z, 0, 1e-5f);
}

TEST_F(SerializeTest, BadInputIsAnErrorNamingFileObjectComponentAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The colour strings have the right length for their form, so a length check alone would
    // accept them. Number parsers such as strtol take a sign, a leading blank or "0x", hence "-1",
    // " 1" and "0x" as digit pairs. In the waves case the empty first element is valid, so the
    // error must name index 1. Four numbers in "rotation" are a quaternion, and one of zero length
    // cannot be normalised.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: object 'A', component 'Nope': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "speed": "fast"}]}]})",
         "t.json: object 'A', component 'Settings', field 'speed': expected a number, got the string "
         "\"fast\""},
        {R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "Settings", "waves": [{}, {"count": 1.5}]}]}]}]})",
         "t.json: object 'P/A', component 'Settings', field 'waves[1].count': expected an integer, got a "
         "number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "target": {"ref": "Missing"}}]}]})",
         "t.json: object 'A', component 'Settings', field 'target': reference \"Missing\" not found"},
        {R"({"objects": [{"name": "A", "layer": 40}]})",
         "t.json: object 'A', field 'layer': layer must be 0..31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "target": {"prefab": "../etc/passwd"}}]}]})",
         "refused template path '../etc/passwd'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "tint": "#-1-1-1"}]}]})",
         "field 'tint': expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#-1-1-1\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "tint": "#0x1234"}]}]})",
         "field 'tint': expected a colour"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Settings", "tint": "# 1 2 3 4"}]}]})",
         "field 'tint': expected a colour"},
        {R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})",
         "t.json: object 'A', field 'rotation': quaternion [0,0,0,0] is not a rotation"},
    };
    for (const Case& c : cases) {
        std::string error = Build(c.json);
        // `expected` is searched for as a fragment, so a case may leave out the file and object
        // prefix when it is only about the wording.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nfor: " << c.json;
    }
}

TEST_F(SerializeTest, ASceneRoundTripsThroughTheVisitorWithoutLoss) {
    ASSERT_EQ(Build(R"({"objects": [
        {"name": "A", "tag": "MainCamera", "rotation": [10, 20, 30], "scale": [2, 1, 1], "active": false,
         "components": [{"type": "Settings", "speed": 0.1, "enabled": false, "target": {"ref": "A/Kid"},
                         "waves": [{"ids": [1, 2]}]}],
         "children": [{"name": "Kid", "position": [0.3, 0, 0]}]}]})"),
              "");
    Json first = SceneIO::WriteScene(*scene);
    auto reread = SceneIO::BuildScene(first, "T", "first.json");
    Json second = SceneIO::WriteScene(*reread);
    // Two equal writes do not prove that nothing was lost, because a field dropped by the first
    // write would be missing from both. The checks below therefore look at single values too.
    EXPECT_EQ(first, second);
    // The float nearest 0.1 prints as 0.10000000149011612 when simply widened to double, so the
    // writer has to choose the short decimal that reads back as the same float.
    EXPECT_EQ(first["objects"][0]["components"][0]["speed"].dump(), "0.1");
    EXPECT_EQ(first["objects"][0]["components"][0]["target"], (Json{{"ref", "A/Kid"}}));
    // "enabled" is not listed in Settings::Fields, so it has to be carried by the component
    // handling around the visitor.
    EXPECT_FALSE(reread->FindPath("A")->GetComponent<Settings>()->enabled());
}

TEST_F(SerializeTest, SceneFilesAreLoadedByNameOnly) {
    Resources::SetAssetsDir(testing_support::TestAssetsDir());
    struct Case {
        const char* name;
        const char* expected;
    };
    // Each name fails at a later stage than the one before: the name itself is refused, then no
    // such file exists, then the file is there but does not parse. The last case needs a
    // Malformed.json in the test assets.
    for (Case c : {Case{"../secret", "is not valid"}, Case{"NoSuchScene", "not found"},
                   Case{"Malformed", "Malformed.json: malformed JSON"}}) {
        std::string error;
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.name, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A failed load must leave the active scene in place.
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Test");
    }
}

TEST_F(SerializeTest, NamesAndTemplatePathsAreCheckedWithoutRecursingPerCharacter) {
    struct Case {
        std::string path;
        bool safe;
    };
    // Long enough that a matcher using a stack frame per character, as some std::regex
    // implementations do, would run out of stack.
    const std::string longName(300000, 'a');
    const Case cases[] = {{"towers/Cannon", true},
                          {"x-y_z/9", true},
                          {longName, true},
                          {longName + "/" + longName, true},
                          {"", false},
                          {"/abs", false},
                          {"dir/", false},
                          {"a//b", false},
                          {"a/../b", false},
                          {"a b", false},
                          {"a\\b", false},
                          {longName + "!", false}};
    // The path is cut to 40 characters to keep a failure message readable.
    for (const Case& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path.substr(0, 40);

    EXPECT_TRUE(SceneManager::IsValidSceneName(longName));
    // Scene names are stricter than template paths: '-' passes in "x-y_z/9" but not here. As the
    // last character, it is reached only after the whole name has been scanned.
    EXPECT_FALSE(SceneManager::IsValidSceneName(longName + "-"));
    EXPECT_FALSE(SceneManager::IsValidSceneName(""));
    std::string error;
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow(longName, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos); // a name too long for the system
}

namespace {
// One member for each kind of limit: signed and unsigned 32-bit, 64-bit, and an enumeration stored
// in one byte.
struct Counts {
    enum class Small : std::uint8_t { Zero };
    int signedCount = 1;
    unsigned mask = 2;
    long long big = 3;
    Small small = Small::Zero;
    template <class Ar> void Fields(Ar& ar) {
        ar("signedCount", signedCount);
        ar("mask", mask);
        ar("big", big);
        ar("small", small);
    }
};
} // namespace

TEST_F(SerializeTest, AnIntegerTheFieldCannotHoldIsAnError) {
    struct Case {
        const char* json;
        const char* expected; // "" when the read succeeds
    };
    // Values sit on each limit and one step beyond it. A number with a decimal point is accepted
    // if it is whole and fits. 9223372036854775808.0 is 2^63, one more than a long long holds; the
    // largest long long rounds to that same double, so a plain `<=` in floating point would let it
    // through. An enumeration is held to its underlying type, not its named values: 255 is read
    // although only Zero is declared.
    const Case cases[] = {
        {R"({"signedCount": -2147483648, "mask": 4294967295, "big": -9223372036854775808, "small": 255})",
         ""},
        {R"({"signedCount": 2147483647.0, "big": 4611686018427387904.0})", ""},
        {R"({"signedCount": 2147483648})", "field 'signedCount': integer 2147483648 is out of range"},
        {R"({"signedCount": -2147483649})", "field 'signedCount': integer -2147483649 is out of range"},
        {R"({"signedCount": 1e30})", "field 'signedCount': integer 1e+30 is out of range"},
        {R"({"mask": -1})", "field 'mask': integer -1 is out of range"},
        {R"({"mask": 4294967296})", "field 'mask': integer 4294967296 is out of range"},
        {R"({"big": 18446744073709551615})", "field 'big': integer 18446744073709551615 is out of range"},
        {R"({"big": 9223372036854775808.0})", "field 'big': integer 9.223372036854776e+18 is out of range"},
        {R"({"small": 256})", "field 'small': enumeration value 256 is out of range"},
        {R"({"small": -1})", "field 'small': enumeration value -1 is out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            FromJson<Counts>(Json::parse(c.json), "counts.json");
        } catch (const SerializeError& e) {
            error = e.what();
        }
        // The empty case needs its own branch, since find("") succeeds in every string and would
        // hide an unexpected error.
        if (*c.expected == '\0')
            EXPECT_EQ(error, "") << c.json;
        else
            EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nfor: " << c.json;
    }
    // Relies on the first entry of `cases` being the one with the limits. The loop only showed
    // that it raises no error; this checks that the values arrive unchanged.
    Counts limits = FromJson<Counts>(Json::parse(cases[0].json));
    EXPECT_EQ(limits.signedCount, std::numeric_limits<int>::min());
    EXPECT_EQ(limits.mask, std::numeric_limits<unsigned>::max());
    EXPECT_EQ(limits.big, std::numeric_limits<long long>::min());
    EXPECT_EQ(static_cast<int>(limits.small), 255);
}

TEST_F(SerializeTest, TwoComponentsOfOneTypeRoundTripAsTwo) {
    ASSERT_EQ(Build(R"({"objects": [{"name": "A", "components": [
        {"type": "Settings", "gridSize": 1}, {"type": "Settings", "gridSize": 2, "enabled": false}]}]})"),
              "");
    auto settings = scene->FindPath("A")->GetComponents<Settings>();
    ASSERT_EQ(settings.size(), 2u);
    // The components come back in the order of the JSON array.
    EXPECT_EQ(settings[0]->gridSize, 1);
    EXPECT_EQ(settings[1]->gridSize, 2);
    Json first = SceneIO::WriteScene(*scene);
    EXPECT_EQ(SceneIO::WriteScene(*SceneIO::BuildScene(first, "T", "first.json")), first);
}

TEST_F(SerializeTest, ObjectsNestedTooDeeplyAreAnErrorNotAStackOverflow) {
    // Builds a chain of single children: nested(2) is an object "a" holding one child "a" whose
    // own list is empty.
    auto nested = [](int levels) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) text += R"({"name": "a", "children": [)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text + "]}";
    };
    // 256 levels is the last depth accepted and 257 the first refused. The 100000-level text must
    // also end in an ordinary error, with the object path at its start.
    EXPECT_EQ(Build(nested(256)), "");
    EXPECT_NE(Build(nested(100000)).find("t.json: object 'a/a/"), std::string::npos);
    EXPECT_NE(Build(nested(257)).find("objects are nested more than 256 levels deep"), std::string::npos);
}
