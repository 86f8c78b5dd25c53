/*
 * Finds, names and reads the wave save files, which lie under the data directory as
 * level_{l}/difficulty_{d}/wave_{n}.json. LevelFolder checks the level and difficulty and answers
 * an empty string when either is out of range, and its callers test for that before they touch the
 * disk. The queries go to the files on each call and keep no cache, so a file that no longer
 * parses drops out of the answer. The first manager to awake holds the shared instance and stays
 * across scene loads.
 */
#include "game/frontend/TowerSaveManager.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "game/frontend/GameSettings.hpp"
#include "game/paths/BuildPlatform.hpp"

#include <algorithm>
#include <charconv>

namespace Zelvorn {

namespace Files = engine::Files;

namespace {

// The whole of `text` as a decimal integer without sign or leading '+'.
bool ParseWholeInt(std::string_view text, int& out) {
    // from_chars accepts a leading minus by itself, so signs are refused first.
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: overflow sets ec, while "12a" parses as 12 without an error and is
    // caught only because end stops short of the text's end.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The wave number of "wave_{n}.json", or -1.
int WaveNumberOfFile(const std::string& path) {
    const std::string name = FileName(path);
    constexpr std::string_view prefix = "wave_", suffix = ".json";
    // At least one character must remain between prefix and suffix; the test also keeps the
    // unsigned subtraction below from wrapping. For "wave_12.json", 12 characters less 5 and 5
    // leave the two digits at offset 5.
    if (name.size() <= prefix.size() + suffix.size()) return -1;
    int n = -1;
    const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!ParseWholeInt(digits, n) || n < 1 || n > TowerSaveManager::kMaxWaveNumber) return -1;
    return n;
}

std::optional<GameSaveData> ReadSave(const std::string& path, std::string& why) {
    std::optional<std::string> text = Files::ReadText(path, &why);
    if (!text) {
        why = path + ": " + why;
        return std::nullopt;
    }
    return GameSaveData::Parse(*text, path, why);
}

} // namespace

void TowerSaveManager::Awake() {
    // A second manager removes its whole object and returns before Initialise, so the first keeps
    // its state.
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    Initialise();
}

void TowerSaveManager::OnEnable() {}
void TowerSaveManager::OnDisable() {}

void TowerSaveManager::OnDestroy() {
    // A duplicate destroyed by Awake passes here too and must leave the surviving instance in
    // place.
    if (instance.get() == this) instance = nullptr;
}

void TowerSaveManager::Initialise() {
    saveDirectory = SaveDirectory();
    Files::CreateDirectory(saveDirectory);
    currentSaveData = GameSaveData{};
    if (debugMode) engine::Log::Info("TowerSaveManager initialized\nSave directory: " + saveDirectory);
}

bool TowerSaveManager::SaveGame() { return false; }

bool TowerSaveManager::LoadGame(int, int) { return false; }

std::string TowerSaveManager::SaveDirectory() { return Files::DataDir() + "/Brindlemoor"; }

std::string TowerSaveManager::LevelFolder(int levelNumber, int difficulty) {
    if (levelNumber < 1 || levelNumber > kMaxLevelNumber || !GameSettings::IsValidDifficulty(difficulty))
        return {};
    return SaveDirectory() + "/level_" + std::to_string(levelNumber) + "/difficulty_" +
           std::to_string(difficulty);
}

std::string TowerSaveManager::GetSaveFilePath(int levelNumber, int waveNumber, int difficulty) {
    const std::string folder = LevelFolder(levelNumber, difficulty);
    if (folder.empty() || waveNumber < 1 || waveNumber > kMaxWaveNumber) {
        engine::Log::Warning("No save file path for Level " + std::to_string(levelNumber) + ", Wave " +
                             std::to_string(waveNumber) + " on difficulty " + std::to_string(difficulty) +
                             ": out of range");
        return {};
    }
    Files::CreateDirectory(folder);
    return folder + "/wave_" + std::to_string(waveNumber) + ".json";
}

std::vector<int> TowerSaveManager::GetAvailableWaveSaves(int levelNumber) {
    std::vector<int> waves;
    // The difficulty comes from the global setting, so a caller asking about another one must
    // change it first, as Stars does.
    const std::string folder = LevelFolder(levelNumber, GameSettings::Difficulty);
    if (folder.empty()) return waves;
    for (const std::string& path : Files::ListFiles(folder, "wave_*.json")) {
        const int n = WaveNumberOfFile(path);
        if (n < 0) continue;
        std::string why;
        if (!ReadSave(path, why)) continue; // the load screen never offers a wave that cannot load
        waves.push_back(n);
    }
    // Sorted by number, since by name wave_10 would come before wave_2.
    std::sort(waves.begin(), waves.end());
    return waves;
}

int TowerSaveManager::GetTotalWavesForLevel(int levelNumber, int difficulty) {
    if (TowerSaveManager* m = Instance(); m && m->saveDirectory.empty()) m->Initialise();
    const std::string folder = LevelFolder(levelNumber, difficulty);
    if (folder.empty()) return 0;
    // Times are read once, before sorting, so the comparison can't shift while the sort runs; a
    // file without a readable time is left out.
    struct Candidate {
        std::chrono::system_clock::time_point written;
        std::string path;
    };
    std::vector<Candidate> files;
    for (const std::string& path : Files::ListFiles(folder, "wave_*.json"))
        if (auto t = Files::LastWriteTime(path)) files.push_back({*t, path});
    // Latest first; a file that does not read gives way to the next-latest.
    std::stable_sort(files.begin(), files.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    for (const Candidate& c : files) {
        std::string why;
        // The first save that parses decides, even when its total is 0; a negative total counts as
        // 0.
        if (auto save = ReadSave(c.path, why)) return std::max(0, save->totalWaves);
    }
    return 0;
}

// Gives 7 for a scene named "level_7"; "level_0", "level_7b" and names without the prefix all give
// 1.
int TowerSaveManager::GetCurrentLevelNumber() {
    const std::string& name = engine::SceneManager::GetActiveScene().name();
    constexpr std::string_view prefix = "level_";
    int n = 0;
    if (name.rfind(prefix, 0) == 0 && ParseWholeInt(std::string_view(name).substr(prefix.size()), n) &&
        n >= 1)
        return n;
    return 1;
}

BuildPlatform* TowerSaveManager::FindPlatformAtPosition(const glm::vec3& position) {
    const int layer = engine::LayerMask::NameToLayer("Platform");
    // A negative layer can't be used as a shift count below.
    if (layer < 0) return nullptr;
    for (engine::Collider* c : engine::Physics::OverlapSphere(position, 1.0f, 1 << layer))
        if (BuildPlatform* p = c->gameObject().GetComponent<BuildPlatform>()) return p;
    return nullptr;
}

void TowerSaveManager::ResetForTests() { instance = nullptr; }

} // namespace Zelvorn
