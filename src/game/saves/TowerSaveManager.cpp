#include "game/saves/TowerSaveManager.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <unistd.h> // Required for: access

namespace Zelvorn {

namespace Files = engine::Files;
namespace Log = engine::Log;

namespace {

// Limits on what a save file may hold; beyond them a record is refused.
constexpr float kMaxCoordinate = 1e5f; // world units
constexpr float kMaxAmount = 1e9f;     // hit points, shield
constexpr float kMaxSeconds = 1e6f;    // construction time, cooldown
constexpr int kMaxPerkPoints = 1000000000;
constexpr int kManagerWaitSteps = 10;   // steps a reloaded level has to show its managers
constexpr int kTargetModeCount = 5;     // Unit::_TargetMode
constexpr int kConstructStateCount = 3; // UnitTower::_ConstructState

constexpr int kMaxUses = 1000000; // an ability's uses in one level; its pool is held to kMaxPerkPoints

// The save directory last checked and why it cannot hold files ("" when it can).
std::string checkedDirectory;
std::string directoryProblem;
// Level folders found unusable, with the reason, so each is warned about once.
std::map<std::string, std::string> folderProblems;

std::string Num(int v) { return std::to_string(v); }

// One decimal; a value that rounds to zero reads "0.0", never "-0.0" (a spent cooldown runs a
// step below zero).
std::string Fixed1(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", std::abs(v) < 0.05f ? 0.0 : static_cast<double>(v));
    return buf;
}

std::string VectorText(const glm::vec3& v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string JoinInts(const std::vector<int>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + std::to_string(list[i]);
    return out;
}

// "yyyy-MM-dd HH:mm:ss" in local time.
std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "";
    char buf[32];
    return std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local) ? buf : "";
}

// The whole of `text` as a decimal integer without a sign.
bool ParseWholeInt(std::string_view text, int& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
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
    if (name.size() <= prefix.size() + suffix.size()) return -1;
    const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    int n = -1;
    if (!ParseWholeInt(digits, n) || n < 1 || n > TowerSaveManager::kMaxWaveNumber) return -1;
    return n;
}

bool Finite(const SaveVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool InWorld(const SaveVector3& v) {
    return Finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate &&
           std::fabs(v.z) <= kMaxCoordinate;
}
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
glm::vec3 ToVec(const SaveVector3& v) { return {v.x, v.y, v.z}; }
SaveVector3 ToSave(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Why a tower record cannot be used as it stands, or "".
std::string TowerRecordProblem(const TowerSaveData& t) {
    if (!InWorld(t.position)) return "position is not a finite point within " + Fixed1(kMaxCoordinate);
    if (!InRange(t.hp, 0, kMaxAmount) || !InRange(t.sh, 0, kMaxAmount))
        return "hit points or shield are not within 0.." + Fixed1(kMaxAmount);
    if (!InRange(t.constructRemained, -kMaxSeconds, kMaxSeconds) ||
        !InRange(t.constructDuration, 0, kMaxSeconds))
        return "construction time is not within 0.." + Fixed1(kMaxSeconds);
    if (t.constructState < 0 || t.constructState >= kConstructStateCount)
        return "construction state " + Num(t.constructState) + " is unknown";
    if (t.targetMode < 0 || t.targetMode >= kTargetModeCount)
        return "target mode " + Num(t.targetMode) + " is unknown";
    if (t.nodeID < 0) return "node " + Num(t.nodeID) + " names nothing";
    return "";
}

} // namespace

// ---- lifecycle ------------------------------------------------------------------------------------

void TowerSaveManager::Awake() {
    if (!ClaimInstance(instance, *this, IfTaken::DestroyObject)) return;
    engine::DontDestroyOnLoad(gameObject());
    Initialise();
}

void TowerSaveManager::OnEnable() {
    if (instance.get() != this || sceneLoadedHandler >= 0) return;
    sceneLoadedHandler = engine::SceneManager::AddSceneLoaded([this](engine::Scene&) { OnSceneLoaded(); });
}

void TowerSaveManager::OnDisable() {
    if (sceneLoadedHandler < 0) return;
    engine::SceneManager::RemoveSceneLoaded(sceneLoadedHandler);
    sceneLoadedHandler = -1;
}

void TowerSaveManager::OnDestroy() { ReleaseInstance(instance, *this); }

void TowerSaveManager::OnApplicationPause(bool paused) {
    if (!paused || instance.get() != this) return;
    engine::Prefs::Save(); // changes are written as they are made; this retries one that failed
    if (!GameControl::instance || GameControl::IsGameOver() || IsRestoring()) return;
    SaveGame();
}

void TowerSaveManager::Initialise() {
    saveDirectory = SaveDirectory();
    currentSaveData = GameSaveData{};
    currentSaveData.saveDateTime = LocalDateTime();
    currentSaveData.userLogin = UserLogin();
    if (!SaveDirectoryProblem().empty()) return; // warned once; the game plays without saves
    if (debugMode) Log::Info("TowerSaveManager initialized\nSave directory: " + saveDirectory);
}

// ---- directory ------------------------------------------------------------------------------------

std::string TowerSaveManager::SaveDirectory() { return Files::DataDir() + "/Brindlemoor"; }

std::string TowerSaveManager::SaveDirectoryProblem() {
    const std::string dir = SaveDirectory();
    if (dir == checkedDirectory) return directoryProblem;
    checkedDirectory = dir;
    std::string why;
    if (!Files::CreateDirectory(dir, &why)) // a link below the data folder is refused, not followed
        directoryProblem = "cannot be used: " + why;
    else if (::access(dir.c_str(), W_OK | X_OK) != 0)
        directoryProblem = std::string("cannot be written: ") + std::strerror(errno);
    else
        directoryProblem.clear();
    if (!directoryProblem.empty())
        Log::Warning("Error initializing TowerSaveManager: save directory '" + dir + "' " + directoryProblem +
                     "; the game plays without saving");
    return directoryProblem;
}

std::string TowerSaveManager::LevelFolderProblem(const std::string& folder) {
    if (std::string problem = SaveDirectoryProblem(); !problem.empty()) return problem; // warned there
    if (auto known = folderProblems.find(folder); known != folderProblems.end()) return known->second;
    std::string why;
    if (Files::CreateDirectory(folder, &why)) return "";
    Log::Warning("Save folder '" + folder + "' cannot be used: " + why +
                 "; the game plays on without saving there");
    return folderProblems[folder] = why;
}

std::string TowerSaveManager::LevelFolder(int levelNumber, int difficulty) {
    if (levelNumber < 1 || levelNumber > kMaxLevelNumber || !GameSettings::IsValidDifficulty(difficulty))
        return {};
    return SaveDirectory() + "/level_" + Num(levelNumber) + "/difficulty_" + Num(difficulty);
}

std::string TowerSaveManager::GetSaveFilePath(int levelNumber, int waveNumber, int difficulty) {
    const std::string folder = LevelFolder(levelNumber, difficulty);
    if (folder.empty() || waveNumber < 1 || waveNumber > kMaxWaveNumber) {
        Log::Warning("No save file for Level " + Num(levelNumber) + ", Wave " + Num(waveNumber) +
                     " on difficulty " + Num(difficulty) + ": a number is out of range");
        return {};
    }
    LevelFolderProblem(folder);
    return folder + "/wave_" + Num(waveNumber) + ".json";
}

std::vector<int> TowerSaveManager::GetAvailableWaveSaves(int levelNumber) {
    return GetAvailableWaveSaves(levelNumber, GameSettings::Difficulty);
}

std::vector<int> TowerSaveManager::GetAvailableWaveSaves(int levelNumber, int difficulty) {
    std::vector<int> waves;
    const std::string folder = LevelFolder(levelNumber, difficulty);
    if (folder.empty()) return waves;
    for (const std::string& path : Files::ListFiles(folder, "wave_*.json")) {
        const int n = WaveNumberOfFile(path);
        if (n < 0) continue;
        std::string why;
        // the load screen never offers a wave that cannot load
        if (ReadSaveFile(path, levelNumber, n, difficulty, why)) waves.push_back(n);
    }
    std::sort(waves.begin(), waves.end());
    return waves;
}

std::vector<int> TowerSaveManager::ListWaveSaveFiles(int levelNumber) {
    std::vector<int> waves;
    const std::string folder = LevelFolder(levelNumber, GameSettings::Difficulty);
    if (folder.empty()) return waves;
    for (const std::string& path : Files::ListFiles(folder, "wave_*.json"))
        if (const int n = WaveNumberOfFile(path); n >= 0) waves.push_back(n);
    std::sort(waves.begin(), waves.end());
    return waves;
}

int TowerSaveManager::GetTotalWavesForLevel(int levelNumber, int difficulty) {
    if (TowerSaveManager* m = Instance(); m && m->saveDirectory.empty()) m->Initialise();
    const std::string folder = LevelFolder(levelNumber, difficulty);
    if (folder.empty()) return 0;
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
        std::optional<std::string> text = Files::ReadText(c.path, &why, GameSaveData::MaxFileBytes);
        if (!text) continue;
        if (auto save = GameSaveData::Parse(*text, c.path, why);
            save && save->totalWaves >= 0 && save->totalWaves <= kMaxWaveNumber)
            return save->totalWaves;
    }
    return 0;
}

int TowerSaveManager::GetCurrentLevelNumber() {
    if (GameControl::instance && GameControl::instance->levelNumber > 0)
        return std::min(GameControl::instance->levelNumber, kMaxLevelNumber);
    const std::string& name = engine::SceneManager::GetActiveScene().name();
    constexpr std::string_view prefix = "level_";
    int n = 0;
    if (name.starts_with(prefix) && ParseWholeInt(std::string_view(name).substr(prefix.size()), n) &&
        n >= 1 && n <= kMaxLevelNumber)
        return n;
    return 1;
}

std::string TowerSaveManager::UserLogin() {
    return engine::Prefs::GetString(kUserLoginKey, kDefaultUserLogin);
}

std::optional<GameSaveData> TowerSaveManager::ReadSaveFile(const std::string& path, int levelNumber,
                                                           int waveNumber, int difficulty, std::string& why) {
    std::optional<std::string> text = Files::ReadText(path, &why, GameSaveData::MaxFileBytes);
    if (!text) {
        why = path + ": " + why;
        return std::nullopt;
    }
    std::optional<GameSaveData> save = GameSaveData::Parse(*text, path, why);
    if (!save) return std::nullopt;
    // The name and folder say what the file is; a content that disagrees is not that save.
    auto mismatch = [&](const char* field, int inFile, int expected) {
        why = path + ": " + field + " is " + Num(inFile) + ", the file's name says " + Num(expected);
    };
    if (save->levelNumber != levelNumber)
        return mismatch("levelNumber", save->levelNumber, levelNumber), std::nullopt;
    if (save->waveNumber != waveNumber)
        return mismatch("waveNumber", save->waveNumber, waveNumber), std::nullopt;
    if (save->difficulty != difficulty)
        return mismatch("difficulty", save->difficulty, difficulty), std::nullopt;
    if (save->totalWaves < 0 || save->totalWaves > kMaxWaveNumber) {
        why = path + ": totalWaves " + Num(save->totalWaves) + " is out of range";
        return std::nullopt;
    }
    return save;
}

namespace {
// A free-placement tower's own platform belongs to that tower alone.
bool IsTowersOwnPlatform(const BuildPlatform& p) {
    const engine::Transform* parent = p.transform().parent();
    return parent && parent->gameObject().GetComponent<UnitTower>();
}
} // namespace

BuildPlatform* TowerSaveManager::FindPlatformAtPosition(const glm::vec3& position) {
    const int layer = engine::LayerMask::NameToLayer("Platform");
    if (layer >= 0)
        for (engine::Collider* c : engine::Physics::OverlapSphere(position, 1.0f, 1 << layer)) {
            BuildPlatform* p = c->gameObject().GetComponent<BuildPlatform>();
            if (p && !IsTowersOwnPlatform(*p)) return p;
        }
    // A platform without a collider is still found by its grid: the one with a node under the point.
    const float reach = TowerManager::GetGridSize() * 0.5f;
    for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>()) {
        if (IsTowersOwnPlatform(*p)) continue;
        const NodeTD* node = p->GetNode(p->GetNearestNodeID(position, 0));
        if (node && glm::distance(node->GetPos(), position) < reach) return p;
    }
    return nullptr;
}

namespace {
// The folders below `dir` (links are not followed) whose names start with `prefix`.
std::vector<std::string> SubFolders(const std::string& dir, std::string_view prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == std::filesystem::file_type::directory &&
            it->path().filename().string().starts_with(prefix))
            out.push_back(it->path().string());
    return out;
}
} // namespace

int TowerSaveManager::RemoveStaleTemporaries() {
    int removed = 0;
    for (const std::string& level : SubFolders(SaveDirectory(), "level_"))
        for (const std::string& folder : SubFolders(level, "difficulty_"))
            removed += Files::RemoveStaleTemporaries(folder);
    return removed;
}

void TowerSaveManager::PruneEndlessSaves(const std::string& folder) {
    struct Save {
        std::chrono::system_clock::time_point written;
        int wave;
        std::string path;
    };
    std::vector<Save> saves;
    for (const std::string& path : Files::ListFiles(folder, "wave_*.json"))
        if (const int wave = WaveNumberOfFile(path); wave > 0)
            saves.push_back(
                {Files::LastWriteTime(path).value_or(std::chrono::system_clock::time_point{}), wave, path});
    // Latest first; saves of one clock tick go by wave, the higher first.
    std::sort(saves.begin(), saves.end(), [](const Save& a, const Save& b) {
        return a.written != b.written ? a.written > b.written : a.wave > b.wave;
    });
    for (std::size_t i = kEndlessKeepLatest; i < saves.size(); ++i)
        if (saves[i].wave % kEndlessKeepEvery != 0 && std::remove(saves[i].path.c_str()) != 0)
            Log::Warning("Endless save '" + saves[i].path +
                         "' could not be removed: " + std::strerror(errno));
}

// ---- saving ---------------------------------------------------------------------------------------

namespace {

std::vector<float> QuatToSave(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

EffectSaveData EffectToSave(const Effect& e) {
    EffectSaveData rec;
    rec.prefabID = e.prefabID;
    rec.ID = e.ID;
    rec.srcType = static_cast<int>(e.srcType);
    rec.srcPrefabID = e.srcPrefabID;
    rec.fromSupport = e.fromSupport;
    rec.stack = e.stack;
    rec.ignoreSource = e.ignoreSource;
    rec.stackable = e.stackable;
    rec.duration = e.duration;
    rec.durationRemain = e.durationRemain;
    rec.effType = static_cast<int>(e.effType);
    rec.stun = e.stun;
    rec.stats = e.stats;
    return rec;
}

UnitStateSaveData UnitStateToSave(const Unit& u) {
    UnitStateSaveData rec;
    rec.saved = true;
    rec.shStagger = u.shStagger;
    rec.cooldown = u.cooldown;
    rec.cooldownAOE = u.cooldownAOE;
    rec.cooldownMine = u.cooldownMine;
    rec.cooldownRsc = u.cooldownRsc;
    rec.aimed = u.aimed;
    rec.aimCD = u.aimCD;
    rec.turretShifted = u.turretShifted;
    if (const engine::Transform* t = u.turretPivot.get()) rec.turretRotation = QuatToSave(t->localRotation());
    if (const engine::Transform* t = u.barrelPivot.get()) rec.barrelRotation = QuatToSave(t->localRotation());
    for (const Effect& e : u.allEffectList) rec.effects.push_back(EffectToSave(e));
    return rec;
}

} // namespace

// What decides the game beyond the Part's fields, as it stands at the end of the step.
ResumeSaveData TowerSaveManager::ResumeStateToSave() {
    ResumeSaveData rec;
    rec.saved = true;
    const engine::Random::State random = engine::Random::GetState();
    rec.randomSeed = random.seed;
    rec.randomDraws = static_cast<long long>(random.draws);
    if (const SpawnManager* sm = SpawnManager::instance.get()) {
        rec.timeToNextWave = sm->timeToNextWave;
        rec.timeToNextWaveFull = sm->timeToNextWaveFull;
        rec.readyToSpawn = sm->readyToSpawn;
        rec.creepCount = sm->totalCreepCount;
        rec.settled = !sm->spawning && sm->activeUnitList.empty() && ShootObject::InFlightCount() == 0;
        for (const Wave& w : sm->waveList)
            if (!w.subWaveList.empty() && w.generatedFrom) // not yet let go of (as played waves are)
                rec.generatedWaves.push_back(
                    {w.waveIdx, w.generatedFrom->seed, static_cast<long long>(w.generatedFrom->draws)});
    }
    rec.gameStarted = GameControl::HasGameStarted();
    if (const GameControl* gc = GameControl::instance.get()) rec.lifeRegenCached = gc->lifeRegenCached;
    if (const RscManager* rm = RscManager::instance.get()) rec.rscRegenCached = rm->regenCachedList;
    if (const AbilityManager* am = AbilityManager::GetInstance())
        rec.abilityRscRegenCache = am->rscRegenCache;
    if (playerStateWriter) rec.player = playerStateWriter();
    return rec;
}

// The wave a resume starts with is the first one not yet cleared, so a wave started early but not
// cleared is played again with its creeps, rewards and unlocks. A level with every wave cleared
// gives the number after its last wave. A later wave cleared before an earlier one gives -1: no
// file can hold that state (its rewards would be paid again), and the file comes with the earlier
// wave's clearing.
int TowerSaveManager::ResumeWaveNumber() {
    const SpawnManager* sm = SpawnManager::instance.get();
    if (!sm) return SpawnManager::GetCurrentWaveIndex() + 2;
    int firstOpen = -1;
    int last = -1;
    for (const Wave& w : sm->waveList) {
        last = std::max(last, w.waveIdx);
        if (!w.cleared && (firstOpen < 0 || w.waveIdx < firstOpen)) firstOpen = w.waveIdx;
    }
    if (firstOpen < 0) return last + 2;
    for (const Wave& w : sm->waveList)
        if (w.cleared && w.waveIdx > firstOpen) return -1;
    return firstOpen + 1;
}

bool TowerSaveManager::SaveGame() {
    TowerSaveManager* m = Instance();
    return m && m->_SaveGame();
}

bool TowerSaveManager::_SaveGame() {
    const std::vector<engine::Ref<UnitTower>>* towers = TowerManager::GetActiveTowerList();
    if (!TowerManager::GetInstance() || !towers) return false;
    // A lost level has nothing to resume: its last wave would be offered with no life left.
    if (GameControl::IsGameOver() && GameControl::GetLife() <= 0) {
        if (debugMode) Log::Info("Game over with no life left: nothing saved");
        return false;
    }
    if (!SaveDirectoryProblem().empty()) return false;
    // A folder that cannot hold the file (a link, a file in its place) was warned about once.
    if (const std::string folder = LevelFolder(GetCurrentLevelNumber(), GameSettings::Difficulty);
        !folder.empty() && !LevelFolderProblem(folder).empty())
        return false;
    const int waveNumber = ResumeWaveNumber();
    if (waveNumber < 0) {
        if (debugMode) Log::Info("A wave is cleared while an earlier one still runs: saved once that one is");
        return false;
    }

    GameSaveData save;
    for (const engine::Ref<UnitTower>& ref : *towers) {
        UnitTower* t = ref.get();
        if (!t || t->IsDestroyed()) continue;
        TowerSaveData rec;
        rec.prefabID = t->prefabID;
        rec.position = ToSave(t->GetPos());
        rec.nodeID = t->nodeID;
        rec.instanceID = t->instanceID;
        rec.targetMode = static_cast<int>(t->targetMode);
        rec.constructRemained = t->constructRemained;
        rec.constructDuration = t->constructDuration;
        rec.constructState = static_cast<int>(t->constructState);
        rec.hp = t->hp;
        rec.sh = t->sh;
        rec.level = t->level;
        rec.rotation = ToSave(engine::Math::ToEuler(t->transform().rotation()));
        rec.targetingDir = t->targetingDir;
        rec.typeID = t->typeID;
        rec.unit = UnitStateToSave(*t);
        save.towers.push_back(rec);
        if (debugMode)
            Log::Info("Saved tower - PrefabID: " + Num(rec.prefabID) +
                      ", Position: " + VectorText(t->GetPos()) + ", HP: " + Fixed1(rec.hp) +
                      ", SH: " + Fixed1(rec.sh) + ", ConstructRemained: " + Fixed1(rec.constructRemained));
    }
    if (const std::vector<Ability>* abilities = AbilityManager::GetAbilityList())
        for (const Ability& a : *abilities) {
            save.abilities.push_back({a.instanceID, a.currentCD, a.useCount});
            if (debugMode)
                Log::Info("Saved ability - InstanceID: " + Num(a.instanceID) +
                          ", Cooldown: " + Fixed1(a.currentCD));
        }
    if (PerkManager* perks = PerkManager::instance.get()) {
        save.perkPoints = perks->rsc;
        save.purchasedPerks = perks->purchasedPrefabIDList;
    }
    if (AbilityManager::IsEnabled()) save.abilityRsc = AbilityManager::GetRsc();
    save.lives = GameControl::GetLife();
    save.resources = RscManager::GetResourceList();
    save.waveNumber = waveNumber;
    if (debugMode)
        Log::Info("Saved game state - Lives: " + Num(save.lives) + ", Wave: " + Num(save.waveNumber) +
                  ", Resources: " + JoinInts(save.resources));
    save.levelNumber = GetCurrentLevelNumber();
    save.difficulty = GameSettings::Difficulty;
    save.totalWaves = SpawnManager::GetTotalWaveCount();
    save.lastSaveTime = static_cast<float>(engine::Time::time);
    save.resume = ResumeStateToSave();
    save.saveDateTime = LocalDateTime();
    save.userLogin = UserLogin();

    const std::string path = GetSaveFilePath(save.levelNumber, save.waveNumber, save.difficulty);
    if (path.empty()) {
        Log::Error("Error saving game: no file for Level " + Num(save.levelNumber) + ", Wave " +
                   Num(save.waveNumber) + " on difficulty " + Num(save.difficulty));
        return false;
    }
    std::string text;
    try {
        text = save.ToJson();
    } catch (const std::exception& e) { // a string that is not UTF-8 cannot be written as JSON
        Log::Error(std::string("Error saving game: ") + e.what());
        return false;
    }
    // The previous file stays whole until the new one is complete on disk.
    if (!Files::WriteAtomic(path, text)) {
        Log::Error("Error saving game: could not write '" + path + "'; the previous file is kept");
        return false;
    }
    currentSaveData = std::move(save);
    if (SpawnManager::IsEndlessMode())
        PruneEndlessSaves(LevelFolder(currentSaveData.levelNumber, currentSaveData.difficulty));
    if (debugMode)
        Log::Info("Game saved successfully!\nLevel: " + Num(currentSaveData.levelNumber) + "\nWave: " +
                  Num(currentSaveData.waveNumber) + "\nDifficulty: " + Num(currentSaveData.difficulty) +
                  "\nTowers saved: " + Num(int(currentSaveData.towers.size())));
    return true;
}

// ---- loading --------------------------------------------------------------------------------------

bool TowerSaveManager::LoadGame(int levelNumber, int waveNumber) {
    TowerSaveManager* m = Instance();
    if (!m) {
        Log::Error("Error initiating game load: no TowerSaveManager in the scene");
        return false;
    }
    return m->_LoadGame(levelNumber, waveNumber);
}

bool TowerSaveManager::IsRestoring() {
    const TowerSaveManager* m = Instance();
    return m && (m->isLoadingGame || m->restoring);
}

bool TowerSaveManager::_LoadGame(int levelNumber, int waveNumber) {
    const int difficulty = GameSettings::Difficulty;
    // The running level is the one reloaded: another level's save is not applied to it.
    if (levelNumber != GetCurrentLevelNumber()) {
        Log::Error("Error initiating game load: Level " + Num(levelNumber) + " is not the level running (" +
                   Num(GetCurrentLevelNumber()) + ")");
        return false;
    }
    const std::string path = GetSaveFilePath(levelNumber, waveNumber, difficulty);
    if (path.empty()) {
        Log::Error("Error initiating game load: Level " + Num(levelNumber) + ", Wave " + Num(waveNumber) +
                   " on difficulty " + Num(difficulty) + " is out of range");
        return false;
    }
    if (!Files::Exists(path)) {
        Log::Info("No save file found for Level " + Num(levelNumber) + ", Wave " + Num(waveNumber) +
                  " on difficulty " + Num(difficulty) + ".");
        return false;
    }
    std::string why;
    std::optional<GameSaveData> save = ReadSaveFile(path, levelNumber, waveNumber, difficulty, why);
    if (save) why = WaveBeyondLevel(*save, path);
    if (!save || !why.empty()) {
        Log::Error("Error initiating game load: " + why);
        SetAside(path);
        return false;
    }
    currentSaveData = std::move(*save);
    levelToLoad = levelNumber;
    waveToLoad = waveNumber;
    isLoadingGame = true;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
    return true;
}

// Why the save, already known to match its file's name, cannot be the running level's ("" when it
// can): a wave the level does not have (after its last wave comes the won level's file, one past).
// Checked before anything is applied, so a file is taken whole or not at all.
std::string TowerSaveManager::WaveBeyondLevel(const GameSaveData& save, const std::string& path) {
    const int waves = SpawnManager::GetTotalWaveCount();
    if (!SpawnManager::instance || SpawnManager::IsEndlessMode() || save.waveNumber <= waves + 1) return "";
    return path + ": wave " + Num(save.waveNumber) + " is beyond the level's " + Num(waves) + " waves";
}

// Keeps a file that cannot be loaded out of the way of the wave list, never removing it; a name
// already taken by an earlier damaged copy leaves the file where it is.
void TowerSaveManager::SetAside(const std::string& path) {
    std::string why;
    if (!Files::ReadText(path, &why, GameSaveData::MaxFileBytes))
        return; // unreadable now, perhaps not later: left alone
    const std::string aside = path + ".damaged";
    if (!Files::Exists(aside) && Files::MoveAside(path, aside))
        Log::Warning("Save file '" + path + "' cannot be loaded; kept as '" + aside + "'");
}

void TowerSaveManager::OnSceneLoaded() {
    if (!isLoadingGame || levelToLoad == -1 || waveToLoad == -1) return;
    // Before the first frame of the reloaded level, so that no request can start a wave.
    if (SpawnManager* sm = SpawnManager::instance.get()) sm->readyToSpawn = false;
    StopAllRoutines(); // a restore still running belonged to the scene just left
    restoring = true;
    StartRoutine(LoadRoutine(levelToLoad, waveToLoad));
    isLoadingGame = false;
    levelToLoad = waveToLoad = -1;
}

engine::Routine TowerSaveManager::LoadRoutine(int levelNumber, int waveNumber) {
    engine::Time::timeScale = 1; // the load screen had paused the game
    co_await engine::NextStep{};

    // Nothing may start a wave until the restore has ended: the level's own start is called off.
    SpawnManager* sm = SpawnManager::instance.get();
    if (sm) {
        sm->StopAllRoutines();
        sm->readyToSpawn = false;
        sm->SetTimeToNextWave(-1);
        sm->SetEnabled(false);
    }

    for (int i = 0; i < kManagerWaitSteps && !TowerManager::GetInstance(); ++i) co_await engine::NextStep{};
    for (int i = 0; i < kManagerWaitSteps && !GameControl::instance; ++i) co_await engine::NextStep{};
    for (int i = 0; i < kManagerWaitSteps && !AbilityManager::IsEnabled(); ++i) co_await engine::NextStep{};

    // The level's own first-step set-up (abilities numbered and on cooldown, perks re-applied) runs
    // one step after its start-up; the restore comes after it, whole at the end of one step, as the
    // save was written: the next step plays on from the saved state.
    co_await engine::NextStep{};
    engine::Engine::AtStepEnd(
        [self = engine::Ref<TowerSaveManager>(this), save = currentSaveData, levelNumber, waveNumber] {
            if (TowerSaveManager* m = self.get()) m->Restore(save, levelNumber, waveNumber);
        });
}

// The save applied in one go (a copy: a save during the restore replaces currentSaveData).
void TowerSaveManager::Restore(const GameSaveData& save, int levelNumber, int waveNumber) {
    if (Tower_DB::GetList().empty()) {
        Log::Error("Cannot load: Tower database is empty");
        FinishRestore(SpawnManager::instance.get(), save);
        return;
    }
    if (debugMode)
        Log::Info("Starting to load game data for Level " + Num(levelNumber) + ", Wave " + Num(waveNumber));

    // Perks first, as a level applies its bought perks before anything is built: they may unlock
    // towers and abilities or change their stats, and life and resources are set after them.
    RestorePerks(save);
    RemoveScenePlacedTowers();
    // Each tower's cooldowns and effects once all stand: placing a support tower buffs its
    // neighbours, and the saved effect lists hold those buffs already.
    std::vector<std::pair<engine::Ref<UnitTower>, const UnitStateSaveData*>> placed;
    for (const TowerSaveData& rec : save.towers)
        if (UnitTower* tower = RestoreTower(rec)) placed.emplace_back(tower, &rec.unit);
    // A tower placed before its support tower was not linked to it: every pair in reach is now, so
    // the buffs end when either goes, as in the game saved.
    for (const auto& [tower, state] : placed)
        if (UnitTower* t = tower.get()) UnitTower::NewTower(*t);
    for (const auto& [tower, state] : placed)
        if (UnitTower* t = tower.get()) RestoreTowerState(*t, *state);
    RestoreAbilities(save);
    RestoreAbilityPool(save);
    RestoreLifeAndResources(save);
    RestoreWaves(save);
    FinishRestore(SpawnManager::instance.get(), save);
    Log::Info("Game loaded successfully!\nLevel: " + Num(save.levelNumber) + "\nWave: " +
              Num(save.waveNumber) + "\nTowers loaded: " + Num(static_cast<int>(save.towers.size())));
}

// The file holds every tower that stood; the level's own placed towers would come back or double.
void TowerSaveManager::RemoveScenePlacedTowers() {
    for (UnitTower* t : engine::FindObjectsOfType<UnitTower>(true)) {
        if (t->isPreview || t->isLoadedFromSave || t->IsDestroyed()) continue;
        t->Destroyed(false, false);
    }
}

UnitTower* TowerSaveManager::RestoreTower(const TowerSaveData& rec) {
    UnitTower* prefab = Tower_DB::GetPrefab(rec.prefabID);
    if (!prefab) {
        Log::Warning("No prefab found in database for tower ID: " + Num(rec.prefabID));
        return nullptr;
    }
    if (std::string problem = TowerRecordProblem(rec); !problem.empty()) {
        Log::Warning("Saved tower " + Num(rec.prefabID) + " refused: " + problem);
        return nullptr;
    }
    const glm::vec3 pos = ToVec(rec.position);
    BuildPlatform* platform = FindPlatformAtPosition(pos);
    if (platform) {
        const NodeTD* node = platform->GetNode(rec.nodeID);
        if (!node) {
            Log::Warning("Saved tower " + Num(rec.prefabID) + " refused: node " + Num(rec.nodeID) +
                         " names nothing on the platform at " + VectorText(pos));
            return nullptr;
        }
        if (node->IsOccupied()) {
            Log::Warning("Saved tower " + Num(rec.prefabID) + " refused: node " + Num(rec.nodeID) + " at " +
                         VectorText(pos) + " holds another tower");
            return nullptr;
        }
    }
    const glm::quat rot =
        Finite(rec.rotation) ? engine::Math::Euler(ToVec(rec.rotation)) : prefab->transform().rotation();
    UnitTower* tower = engine::Instantiate(*prefab, pos, rot);
    if (!tower) return nullptr;

    tower->isLoadedFromSave = true;
    tower->prefabID = rec.prefabID;
    tower->nodeID = rec.nodeID;
    tower->instanceID = rec.instanceID;
    tower->targetMode = static_cast<Unit::_TargetMode>(rec.targetMode);
    tower->constructRemained = rec.constructRemained;
    tower->constructDuration = rec.constructDuration;
    tower->constructState = static_cast<UnitTower::_ConstructState>(rec.constructState);
    tower->hp = rec.hp;
    tower->sh = rec.sh;
    const int levels = static_cast<int>(tower->statsList.size());
    if (rec.level < 0 || (levels > 0 && rec.level >= levels)) {
        Log::Warning("Saved tower " + Num(rec.prefabID) + ": level " + Num(rec.level) +
                     " is not one of its " + Num(levels) + " levels; level 0 restored");
        tower->level = 0;
    } else {
        tower->level = rec.level;
    }
    tower->targetingDir = std::isfinite(rec.targetingDir) ? rec.targetingDir : 0.0f;
    if (rec.typeID >= 0) tower->typeID = rec.typeID;

    if (tower->constructRemained > 0) {
        tower->isUpgrading = tower->constructState == UnitTower::_ConstructState::Upgrade;
        if (tower->constructState == UnitTower::_ConstructState::Sell)
            tower->AnimPlayDeconstruct();
        else
            tower->AnimPlayConstruct();
        Zelvorn::OnTowerConstructing(*tower);
    } else {
        tower->isUpgrading = false;
    }

    if (platform) {
        TowerManager::AddTower(*tower, platform, rec.nodeID, true);
    } else {
        // Stood on no grid (free placement): it gets a platform of its own, as built ones do, so it can
        // be selected and sold and nothing is built on top of it.
        Log::Warning("No platform found at position " + VectorText(pos) + " for tower " + Num(rec.prefabID));
        TowerManager::AddTower(
            *tower, TowerManager::CreatePlatformForTower(*tower, TowerManager::GetGridSize()), 0, true);
    }
    if (debugMode)
        Log::Info("Placed tower - PrefabID: " + Num(rec.prefabID) + ", Position: " + VectorText(pos) +
                  ", HP: " + Fixed1(tower->hp) + ", SH: " + Fixed1(tower->sh) +
                  ", ConstructRemained: " + Fixed1(tower->constructRemained));
    return tower;
}

namespace {
bool SavedQuat(const std::vector<float>& v, glm::quat& out) {
    if (v.size() != 4 || !std::all_of(v.begin(), v.end(), [](float f) { return InRange(f, -1.01f, 1.01f); }))
        return false;
    out = glm::quat(v[3], v[0], v[1], v[2]);
    return true;
}

// Durations may be infinite (a support tower's buff lasts while it stands), never NaN.
bool DurationUsable(float t) {
    return t == std::numeric_limits<float>::infinity() || InRange(t, -kMaxSeconds, kMaxSeconds);
}

bool EffectRecordUsable(const EffectSaveData& e) {
    return DurationUsable(e.duration) && DurationUsable(e.durationRemain) && e.srcType >= 0 &&
           e.srcType <= static_cast<int>(Effect::_SrcType::None) && e.effType >= 0 &&
           e.effType <= static_cast<int>(Effect::_EffType::Multiplier) && e.stack >= 0 && e.stack <= kMaxUses;
}

Effect EffectFromSave(const EffectSaveData& rec) {
    const Effect* item = Effect_DB::GetPrefab(rec.prefabID);
    Effect e = item ? *item : Effect();
    e.prefabID = rec.prefabID;
    e.ID = rec.ID;
    e.srcType = static_cast<Effect::_SrcType>(rec.srcType);
    e.srcPrefabID = rec.srcPrefabID;
    e.fromSupport = rec.fromSupport;
    e.stack = rec.stack;
    e.ignoreSource = rec.ignoreSource;
    e.stackable = rec.stackable;
    e.duration = rec.duration;
    e.durationRemain = rec.durationRemain;
    e.effType = static_cast<Effect::_EffType>(rec.effType);
    e.stun = rec.stun;
    e.stats = rec.stats;
    return e;
}
} // namespace

// Cooldowns, aim and effects as they stood; a file without them gives a resource tower a full
// cooldown, as a tower built now has.
void TowerSaveManager::RestoreTowerState(UnitTower& tower, const UnitStateSaveData& rec) {
    if (!rec.saved) {
        if (tower.isResource) tower.cooldownRsc = tower.GetCooldown_Rsc();
        return;
    }
    const float times[] = {rec.shStagger,    rec.cooldown,    rec.cooldownAOE,
                           rec.cooldownMine, rec.cooldownRsc, rec.aimCD};
    if (!std::all_of(std::begin(times), std::end(times),
                     [](float t) { return InRange(t, -kMaxSeconds, kMaxSeconds); })) {
        Log::Warning("Saved tower " + Num(tower.prefabID) +
                     ": cooldowns out of range; the tower starts its own");
        if (tower.isResource) tower.cooldownRsc = tower.GetCooldown_Rsc();
        return;
    }
    tower.shStagger = rec.shStagger;
    tower.cooldown = rec.cooldown;
    tower.cooldownAOE = rec.cooldownAOE;
    tower.cooldownMine = rec.cooldownMine;
    tower.cooldownRsc = rec.cooldownRsc;
    tower.aimed = rec.aimed;
    tower.aimCD = rec.aimCD;
    tower.turretShifted = rec.turretShifted;
    glm::quat q;
    if (engine::Transform* t = tower.turretPivot.get(); t && SavedQuat(rec.turretRotation, q))
        t->SetLocalRotation(q);
    if (engine::Transform* t = tower.barrelPivot.get(); t && SavedQuat(rec.barrelRotation, q))
        t->SetLocalRotation(q);
    // The saved list replaces what the build point gave the tower on placing: it holds those too.
    tower.allEffectList.clear();
    for (const EffectSaveData& e : rec.effects)
        if (EffectRecordUsable(e)) tower.allEffectList.push_back(EffectFromSave(e));
    tower.UpdateActiveEffect();
}

namespace {
// One line for any number of unknown perks: the first few are named, the rest counted.
void WarnUnknownPerks(const std::vector<int>& ids) {
    if (ids.empty()) return;
    constexpr std::size_t kNamed = 5;
    const std::vector<int> named(ids.begin(), ids.begin() + static_cast<long>(std::min(ids.size(), kNamed)));
    const std::string more =
        ids.size() > kNamed ? " and " + Num(static_cast<int>(ids.size() - kNamed)) + " more" : "";
    Log::Warning(std::string(ids.size() == 1 ? "Saved perk " : "Saved perks ") + JoinInts(named) + more +
                 " refused: the level has no such perk");
}
} // namespace

// Buys again, without paying, the saved perks the reloaded level has not bought itself, then sets the
// saved perk points (announced once). A file without perk fields leaves the perks as they are.
void TowerSaveManager::RestorePerks(const GameSaveData& save) {
    PerkManager* perks = PerkManager::instance.get();
    if (!perks || save.perkPoints < 0) return;
    std::vector<int> unknown;
    for (int id : save.purchasedPerks) {
        std::vector<Perk>& list = perks->perkList;
        auto it = std::find_if(list.begin(), list.end(), [id](const Perk& p) { return p.prefabID == id; });
        if (it == list.end()) {
            unknown.push_back(id);
            continue;
        }
        if (!it->IsPurchased()) perks->_PurchasePerk(static_cast<int>(it - list.begin()), false);
    }
    WarnUnknownPerks(unknown);
    if (save.perkPoints > kMaxPerkPoints) {
        Log::Warning("Saved perk points " + Num(save.perkPoints) + " refused: more than " +
                     Num(kMaxPerkPoints));
        return;
    }
    if (perks->rsc == save.perkPoints) return;
    perks->rsc = save.perkPoints;
    Zelvorn::OnPerkRscChanged(perks->rsc);
}

void TowerSaveManager::RestoreAbilities(const GameSaveData& save) {
    std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    if (!abilities) return;
    for (const AbilitySaveData& rec : save.abilities) {
        auto it = std::find_if(abilities->begin(), abilities->end(),
                               [&rec](const Ability& a) { return a.instanceID == rec.instanceID; });
        if (it == abilities->end()) continue; // an ability the level no longer has
        if (!InRange(rec.currentCD, -kMaxSeconds, kMaxSeconds)) {
            Log::Warning("Saved ability " + Num(rec.instanceID) + " refused: cooldown " +
                         Fixed1(rec.currentCD) + " is not within +-" + Fixed1(kMaxSeconds));
            continue;
        }
        it->currentCD = rec.currentCD;
        RestoreAbilityUses(*it, rec);
        if (debugMode)
            Log::Info("Loaded ability - InstanceID: " + Num(rec.instanceID) +
                      ", Cooldown: " + Fixed1(rec.currentCD));
    }
}

// A use-limited ability keeps the uses spent before the save; a file without them leaves the count.
void TowerSaveManager::RestoreAbilityUses(Ability& ability, const AbilitySaveData& rec) {
    if (rec.useCount < 0) return;
    if (rec.useCount > kMaxUses) {
        Log::Warning("Saved ability " + Num(rec.instanceID) + " uses " + Num(rec.useCount) +
                     " refused: more than " + Num(kMaxUses));
        return;
    }
    ability.useCount = rec.useCount;
}

// The ability pool as saved, announced once; a file without it leaves the pool as the level starts it.
void TowerSaveManager::RestoreAbilityPool(const GameSaveData& save) {
    AbilityManager* abilities = AbilityManager::GetInstance();
    if (!abilities || save.abilityRsc < 0) return;
    if (save.abilityRsc > kMaxPerkPoints) {
        Log::Warning("Saved ability pool " + Num(save.abilityRsc) + " refused: more than " +
                     Num(kMaxPerkPoints));
        return;
    }
    if (save.resume.saved && std::isfinite(save.resume.abilityRscRegenCache))
        abilities->rscRegenCache = save.resume.abilityRscRegenCache;
    if (abilities->rsc == save.abilityRsc) return;
    abilities->rsc = save.abilityRsc;
    Zelvorn::OnAbilityRscChanged(abilities->rsc);
}

void TowerSaveManager::RestoreLifeAndResources(const GameSaveData& save) {
    if (!GameControl::instance) {
        Log::Error("GameControl instance is null");
        return;
    }
    // Set as saved: gains would pass through the perks' gain modifiers, a loss would sound and could
    // end the level.
    if (save.lives >= 1)
        GameControl::SetLife(save.lives);
    else
        Log::Warning("Saved life " + Num(save.lives) + " refused: a resumed level needs life left");
    if (std::any_of(save.resources.begin(), save.resources.end(), [](int v) { return v < 0; }))
        Log::Warning("Saved resources " + JoinInts(save.resources) + " refused: an amount is negative");
    else
        RscManager::SetResourceList(save.resources);
    if (!save.resume.saved) return;
    if (save.resume.gameStarted) GameControl::StartGame();
    GameControl::instance->lifeRegenCached = save.resume.lifeRegenCached;
    if (RscManager* rm = RscManager::instance.get())
        for (std::size_t i = 0; i < rm->regenCachedList.size() && i < save.resume.rscRegenCached.size(); ++i)
            rm->regenCachedList[i] = save.resume.rscRegenCached[i];
}

void TowerSaveManager::RestoreWaves(const GameSaveData& save) {
    SpawnManager* sm = SpawnManager::instance.get();
    if (save.waveNumber > 0 && sm) {
        const int total = static_cast<int>(sm->waveList.size());
        const int nextIdx = save.waveNumber - 1; // 0-based index of the wave to start next
        if (sm->endlessMode) {
            // Generated waves: the list must hold the next one and the one after it; the waves played
            // before are kept as their number only, as the spawn manager keeps played waves.
            for (int i = 0; i <= nextIdx + 1; ++i)
                if (std::none_of(sm->waveList.begin(), sm->waveList.end(),
                                 [i](const Wave& w) { return w.waveIdx == i; }))
                    sm->waveList.push_back(i < nextIdx ? PlayedWave(i) : sm->generator.Generate(i));
            for (Wave& w : sm->waveList) // the level's own first waves among them
                if (w.waveIdx < nextIdx) w = PlayedWave(w.waveIdx);
            RegenerateSavedWaves(*sm, save);
        }
        if (!sm->endlessMode && nextIdx > total) {
            Log::Warning("Saved wave " + Num(save.waveNumber) + " refused: the level has " + Num(total) +
                         " waves");
        } else {
            for (Wave& w : sm->waveList)
                if (w.waveIdx < nextIdx) w.cleared = w.spawned = true; // as the game left them
            sm->currentWaveIdx = nextIdx - 1;
            if (save.resume.saved) sm->totalCreepCount = save.resume.creepCount;
            if (debugMode) Log::Info("Restored wave number: " + Num(save.waveNumber));
        }
    }
    if (debugMode)
        Log::Info("Restored game state - Lives: " + Num(GameControl::GetLife()) + ", Wave: " +
                  Num(save.waveNumber) + ", Resources: " + JoinInts(RscManager::GetResourceList()));
}

// A generated wave played before: its number only, as the spawn manager keeps such a wave.
Wave TowerSaveManager::PlayedWave(int waveIdx) {
    Wave wave(waveIdx);
    wave.subWaveList.clear();
    return wave;
}

// The generated waves ahead made again from where the random source stood when the game made them,
// so they are the waves the game would have played.
void TowerSaveManager::RegenerateSavedWaves(SpawnManager& sm, const GameSaveData& save) {
    for (const GeneratedWaveSaveData& rec : save.resume.generatedWaves) {
        if (rec.waveIdx < 0 || rec.waveIdx > kMaxWaveNumber || rec.randomDraws < 0) continue;
        engine::Random::Restore({rec.randomSeed, static_cast<std::uint64_t>(rec.randomDraws)});
        Wave wave = sm.generator.Generate(rec.waveIdx);
        auto it = std::find_if(sm.waveList.begin(), sm.waveList.end(),
                               [&rec](const Wave& w) { return w.waveIdx == rec.waveIdx; });
        if (it != sm.waveList.end())
            *it = std::move(wave);
        else
            sm.waveList.push_back(std::move(wave));
    }
    std::stable_sort(sm.waveList.begin(), sm.waveList.end(),
                     [](const Wave& a, const Wave& b) { return a.waveIdx < b.waveIdx; });
}

// Only now may a wave start: the count-down is armed and the spawn manager runs again.
void TowerSaveManager::FinishRestore(SpawnManager* sm, const GameSaveData& save) {
    restoring = false;
    if (!sm) return;
    sm->SetEnabled(true);
    if (save.resume.saved && playerStateReader) playerStateReader(save.resume.player);
    const bool allCleared =
        !sm->endlessMode && !sm->waveList.empty() &&
        std::all_of(sm->waveList.begin(), sm->waveList.end(), [](const Wave& w) { return w.cleared; });
    if (allCleared) {
        // The save after the last wave: the level is won. A file of the exact resume was written at
        // the end of the winning step, after the rewards of the win were paid: they are not paid again.
        GameControl::EndGame(!save.resume.saved);
    } else {
        if (save.resume.saved && save.resume.settled) {
            RestoreCountDown(*sm, save.resume);
        } else {
            sm->StartSpawnCountDown(sm->startTimer);
            sm->ReadyToSpawn();
        }
        if (UIHUD* hud = engine::FindObjectOfType<UIHUD>()) hud->UpdateWaveDisplay(save.waveNumber);
    }
    // Last: everything before may have drawn from it.
    if (save.resume.saved && save.resume.randomDraws >= 0)
        engine::Random::Restore(
            {save.resume.randomSeed, static_cast<std::uint64_t>(save.resume.randomDraws)});
}

// The count-down as it stood, running or not, and whether the next wave could be called.
void TowerSaveManager::RestoreCountDown(SpawnManager& sm, const ResumeSaveData& resume) {
    const bool finite = std::isfinite(resume.timeToNextWave) && std::isfinite(resume.timeToNextWaveFull);
    const bool inRange = finite && std::fabs(resume.timeToNextWave) <= kMaxSeconds &&
                         std::fabs(resume.timeToNextWaveFull) <= kMaxSeconds;
    if (!inRange) {
        Log::Warning("Saved count-down " + Fixed1(resume.timeToNextWave) +
                     " refused; the level's own is armed");
        sm.StartSpawnCountDown(sm.startTimer);
    } else if (resume.timeToNextWave > 0) {
        sm.StartSpawnCountDown(resume.timeToNextWaveFull);
        sm.timeToNextWave = resume.timeToNextWave;
    } else {
        sm.SetTimeToNextWave(resume.timeToNextWave);
    }
    if (resume.readyToSpawn)
        sm.ReadyToSpawn();
    else
        sm.readyToSpawn = false;
}

void TowerSaveManager::ResetForTests() {
    instance = nullptr;
    playerStateWriter = nullptr;
    playerStateReader = nullptr;
    checkedDirectory.clear();
    directoryProblem.clear();
    folderProblems.clear();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kTowerSaveManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::TowerSaveManager>};
static const Zelvorn::StaticReset kTowerSaveManagerReset{Zelvorn::TowerSaveManager::ResetForTests};
