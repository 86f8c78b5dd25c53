/*
 * Feeds one text to one loader of the game, inside a temporary folder that belongs to this
 * process. Load first calls Reset, which clears the engine's statics and points the engine at the
 * private folders, then writes the text where the chosen loader looks for it, runs that loader and
 * returns its complaint or an empty string. The target list and the loader map are built once, and
 * a database target finds its loader by the map key stored in it. Folders and engine statics are
 * shared by the whole process, so inputs have to run one after another.
 */
#include "LoaderHarness.hpp"

#include "engine/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/SceneIO.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/DamageTable_DB.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Tower_DB.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSceneName = "FuzzInput";
constexpr const char* kTemplatePath = "fuzz/Input";

// Made on first use, removed when the process ends.
struct Folders {
    fs::path root, assets, data;
    // The process id keeps fuzzers that run side by side out of each other's folders.
    Folders() : root(fs::temp_directory_path() / ("brindlemoor-fuzz-" + std::to_string(::getpid()))) {
        // A killed process with the same id may have left files behind, and the copy below fails
        // on a file that already exists.
        fs::remove_all(root);
        assets = root / "assets";
        data = root / "data";
        // This also makes the root, which must exist before the copy can create the assets folder
        // in it.
        fs::create_directories(data);
        fs::copy(BRINDLEMOOR_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    }
    ~Folders() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;
};

const Folders& PrivateFolders() {
    static const Folders folders;
    return folders;
}

// The harness never throws: libFuzzer's timer signals interrupt file calls now and then.
void WriteFile(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Truncating matters when a short input follows a long one: no tail of the old text may
    // remain. Binary mode keeps the bytes as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A file of the game's assets as shipped, read once.
const std::string& ShippedText(const std::string& relativePath) {
    static std::map<std::string, std::string> texts;
    // Only a newly added key reads the disk. Map entries never move, so the returned reference
    // stays valid as more files are added.
    auto [it, added] = texts.try_emplace(relativePath);
    if (added) {
        std::ifstream in(fs::path(BRINDLEMOOR_SOURCE_ASSETS) / relativePath, std::ios::binary);
        it->second.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return it->second;
}

template <class DB> std::string LoadDatabase() {
    std::string why;
    return DB::LoadDB(&why) ? "" : why;
}

const std::map<std::string, std::function<std::string()>, std::less<>>& DatabaseLoaders() {
    static const std::map<std::string, std::function<std::string()>, std::less<>> loaders{
        {"AbilityDB", LoadDatabase<Zelvorn::Ability_DB>},
        {"CreepDB", LoadDatabase<Zelvorn::Creep_DB>},
        {"DamageTableDB", LoadDatabase<Zelvorn::DamageTable_DB>},
        {"EffectDB", LoadDatabase<Zelvorn::Effect_DB>},
        {"PerkDB", LoadDatabase<Zelvorn::Perk_DB>},
        {"RscDB", LoadDatabase<Zelvorn::Rsc_DB>},
        {"TowerDB", LoadDatabase<Zelvorn::Tower_DB>}};
    return loaders;
}

std::string LoadPrefs(std::string_view text) {
    const fs::path file = engine::Prefs::FilePath();
    // Copies kept aside from earlier inputs would pile up over a long run.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(PrivateFolders().data, ec))
        fs::remove_all(entry.path(), ec);
    WriteFile(file, text);
    // Capturing starts before the reload, so warnings about the input itself are included.
    engine::LogCapture log;
    engine::Prefs::Reload();
    engine::Prefs::GetInt("Zelvorn_HighestLvlID");
    engine::Prefs::GetFloat("Zelvorn_Volume_SFX");
    engine::Prefs::GetString("name");
    engine::Prefs::SetInt("Zelvorn_PerkCount", 1);
    engine::Prefs::Reload(); // what was written must read back
    std::string warnings;
    // Two warnings "a" and "b" come back as "a", a newline, then "b"; lines below warning level
    // are dropped.
    for (const auto& line : log.lines())
        if (line.level >= engine::LogLevel::Warning) warnings += (warnings.empty() ? "" : "\n") + line.text;
    return warnings;
}
// The file as the load screen, the star rating and a resume meet it.
std::string LoadSave(std::string_view text) {
    using Zelvorn::TowerSaveManager;
    // The same three numbers go to ReadSaveFile below, so the file is read as the save it was
    // stored as.
    const std::string path = TowerSaveManager::GetSaveFilePath(1, 2, 3);
    std::error_code ec;
    fs::remove_all(TowerSaveManager::SaveDirectory(), ec); // files set aside by earlier inputs
    WriteFile(path, text);
    // The results of these two calls are dropped; they run so that the input passes through their
    // code too.
    TowerSaveManager::GetAvailableWaveSaves(1, 3);
    TowerSaveManager::GetTotalWavesForLevel(1, 3);
    std::string why;
    return TowerSaveManager::ReadSaveFile(path, 1, 2, 3, why) ? "" : why;
}
} // namespace

const std::vector<Target>& Targets() {
    // Built once and never changed, so pointers from FindTarget stay valid until the process ends.
    static const std::vector<Target> targets = [] {
        std::vector<Target> t{{"scene", Loader::Scene, ""},
                              {"template", Loader::Template, ""},
                              {"prefs", Loader::Prefs, ""},
                              {"save", Loader::Save, ""}};
        // Follows the map's sorted keys, so "AbilityDB" becomes "db-AbilityDB", the fifth target.
        for (const auto& [name, _] : DatabaseLoaders()) t.push_back({"db-" + name, Loader::Database, name});
        return t;
    }();
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const auto& t : Targets())
        if (t.name == name) return &t;
    // An unknown name gives null, which the caller has to check.
    return nullptr;
}

void Reset() {
    const Folders& folders = PrivateFolders();
    engine::ResetAllForTests();
    // The folders are set after the statics are reset, so that the reset cannot undo them.
    engine::Resources::SetAssetsDir(folders.assets.string());
    engine::Files::SetDataDir(folders.data.string());
}

void WriteAsset(const std::string& relativePath, std::string_view text) {
    WriteFile(PrivateFolders().assets / relativePath, text);
}

std::string AssetsDir() { return PrivateFolders().assets.string(); }
std::string DataDir() { return PrivateFolders().data.string(); }

std::string Load(const Target& target, std::string_view text) {
    Reset();
    switch (target.loader) {
    case Loader::Scene: {
        // The name is fixed, so each scene input replaces the one before.
        WriteAsset(std::string("scenes/") + kSceneName + ".json", text);
        std::string why;
        return engine::SceneIO::BuildScene(kSceneName, why) ? "" : why;
    }
    case Loader::Template: {
        WriteAsset(std::string("prefabs/") + kTemplatePath + ".json", text);
        std::string why;
        return engine::Resources::LoadPrefab(kTemplatePath, &why) ? "" : why;
    }
    case Loader::Database: {
        const auto& loaders = DatabaseLoaders();
        auto it = loaders.find(target.database);
        // Leaves before anything is written, so an unknown name adds no file.
        if (it == loaders.end()) return "no database " + target.database;
        WriteAsset("DB/" + target.database + ".json", text);
        std::string why = it->second();
        // The next input of another database must find this one as the game ships it.
        WriteAsset("DB/" + target.database + ".json", ShippedText("DB/" + target.database + ".json"));
        return why;
    }
    case Loader::Prefs: return LoadPrefs(text);
    case Loader::Save: return LoadSave(text);
    }
    // Reached only when the loader holds a value outside the enum, as every case returns.
    return "";
}

} // namespace fuzz
