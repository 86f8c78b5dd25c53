// Runs one file's text through one of the game's loaders in a private folder of assets and data,
// the way the game would meet it. Shared by the fuzzing programs and the test build, which replays
// every file under tests/fuzz-corpus/<target>/ through the same functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

enum class Loader { Scene, Template, Database, Prefs, Save };

struct Target {
    std::string name; // "scene", "template", "prefs", "save", "db-TowerDB", ...
    Loader loader;
    std::string database; // for Loader::Database: "TowerDB", ...
};

// Every target, in a fixed order.
const std::vector<Target>& Targets();
const Target* FindTarget(std::string_view name);

// Prepares the private folders (once per process: a copy of the game's assets and an empty data
// folder) and puts every engine static back to its start state.
void Reset();
// Writes `text` as the asset at `relativePath` ("prefabs/fuzz/Next.json") of the private copy.
void WriteAsset(const std::string& relativePath, std::string_view text);
std::string AssetsDir();
std::string DataDir();

// Writes `text` as the target's file and loads it. The loader's refusal, or "" when it accepted the
// file; for preferences, the warnings it logged (joined by newlines).
std::string Load(const Target& target, std::string_view text);

} // namespace fuzz
