// Hostile and damaged files through every loader: each is refused with one message naming the file
// (and what is wrong), and the process goes on. The files are generated small, as an attacker or a
// careless editor would write them.
#include "LoaderHarness.hpp"

#include "engine/io/JsonLimits.hpp"
#include "engine/io/SceneIO.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A value nested `depth` arrays deep, followed by another key in the same object (the shape that
// overflowed the parser's stack).
std::string DeepValue(int depth) {
    return R"({"objects":[],"x":)" + Repeat("[", depth) + Repeat("]", depth) + R"(,"y":1})";
}

std::string ManyKeys(std::size_t n) {
    std::string s = R"({"objects":[])";
    for (std::size_t i = 0; i < n; ++i) s += ",\"k" + std::to_string(i) + "\":0";
    return s + "}";
}

// Templates fuzz/Chain0 .. Chain<n-1>, each holding `copies` copies of the next; the last is empty.
void WriteTemplateChain(const std::string& stem, int n, int copies) {
    for (int i = 0; i < n; ++i) {
        std::string children;
        for (int c = 0; i + 1 < n && c < copies; ++c)
            children +=
                std::string(c ? "," : "") + R"({"prefab":"fuzz/)" + stem + std::to_string(i + 1) + R"("})";
        fuzz::WriteAsset("prefabs/fuzz/" + stem + std::to_string(i) + ".json",
                         R"({"name":"L)" + std::to_string(i) + R"(","children":[)" + children + "]}");
    }
}

struct Case {
    const char* what;
    const char* target;
    std::string text;
    std::vector<std::string> expected; // fragments of the one message
    void (*prepare)() = nullptr;       // extra files the input refers to
};

const std::string kTooBig = "1e400";

std::vector<Case> Cases() {
    return {
        {"number too big for a double, scene",
         "scene",
         R"({"objects":[],"x":1e400})",
         {"FuzzInput.json", kTooBig}},
        {"number too big for a double, template", "template", R"({"x":1e400})", {"Input.json", kTooBig}},
        {"number too big for a double, database",
         "db-TowerDB",
         R"({"towerList":[],"x":-1e400})",
         {"TowerDB.json", kTooBig}},
        {"number too big in preferences", "prefs", R"({"a":1e400})", {"prefs.json", "damaged"}},
        {"nesting 10000 deep, scene", "scene", DeepValue(10000), {"FuzzInput.json", "512 levels"}},
        {"nesting 100000 deep, database", "db-CreepDB", DeepValue(100000), {"CreepDB.json", "512 levels"}},
        {"nesting 100000 deep, preferences", "prefs", DeepValue(100000), {"prefs.json", "512 levels"}},
        {"nesting in a template",
         "template",
         "{\"children\":" + Repeat("[", 600),
         {"Input.json", "512 levels"}},
        {"too many keys in one object",
         "scene",
         ManyKeys(engine::JsonLimits::MaxKeys + 1),
         {"FuzzInput.json", "keys"}},
        {"a float past float's range",
         "scene",
         R"({"objects":[{"name":"A","position":[1e39,0,0]}]})",
         {"FuzzInput.json", "too large for a float"}},
        {"templates holding each other 300 deep",
         "scene",
         R"({"objects":[{"prefab":"fuzz/Chain0"}]})",
         {"Chain", "nested more than 256 levels"},
         [] { WriteTemplateChain("Chain", 300, 1); }},
        {"templates fanning out to millions",
         "scene",
         R"({"objects":[{"prefab":"fuzz/Fan0"}]})",
         {"Fan", "more than 100000 objects"},
         [] { WriteTemplateChain("Fan", 12, 4); }},
        {"a component index past int",
         "template",
         R"({"components":[{"type":"Image"},{"type":"Image"},)"
         R"({"type":"Button","targetGraphic":{"ref":"","c":4294967297}}]})",
         {"Input.json", "missing component"}},
        {"invalid UTF-8, scene",
         "scene",
         "{\"objects\":[{\"name\":\"\xFF\"}]}",
         {"FuzzInput.json", "malformed"}},
        {"invalid UTF-8, preferences", "prefs", "{\"name\":\"\xC3\"}", {"prefs.json", "damaged"}},
        {"NaN literal where a colour goes",
         "scene",
         R"({"objects":[{"name":"A","components":[{"type":"Image","color":[NaN,0,0,1]}]}]})",
         {"FuzzInput.json", "malformed"}},
        {"a key given twice",
         "prefs",
         R"({"volume":1,"volume":2})",
         {"prefs.json", "'volume' appears twice"}},
    };
}

TEST(HostileInputTest, EveryLoaderRefusesWithOneMessageNamingTheFileAndGoesOn) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const fuzz::Target* target = fuzz::FindTarget(c.target);
        ASSERT_NE(target, nullptr) << c.target;
        fuzz::Reset();
        if (c.prepare) c.prepare();
        const std::string message = fuzz::Load(*target, c.text);
        ASSERT_FALSE(message.empty()) << "accepted";
        for (const std::string& fragment : c.expected)
            EXPECT_NE(message.find(fragment), std::string::npos) << message;
        // Messages quote at most a short prefix of a value.
        EXPECT_LT(message.size(), 600u) << message.substr(0, 600);
    }
}

TEST(HostileInputTest, TheLoadersStillAcceptTheGamesOwnFilesAfterwards) {
    // Every refusal above left the loaders, caches and build limits as they were.
    for (const auto& [target, file] :
         std::vector<std::pair<std::string, std::string>>{{"db-TowerDB", "DB/TowerDB.json"},
                                                          {"db-CreepDB", "DB/CreepDB.json"},
                                                          {"template", "prefabs/towers/Cannon.json"}}) {
        SCOPED_TRACE(target);
        std::ifstream in(fuzz::AssetsDir() + "/" + file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(fuzz::Load(*fuzz::FindTarget(target), text), "");
    }
}

} // namespace
