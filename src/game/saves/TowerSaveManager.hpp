// TowerSaveManager: writes the state of the running level to
// <data dir>/Brindlemoor/level_{n}/difficulty_{d}/wave_{w}.json each time a wave is cleared, and
// resumes a level from such a file. The first instance survives scene loads; later ones remove their
// object. The directory readers are static and need no instance (the menu has none).
// Choices:
// - Files are written through Files::WriteAtomic (temporary file synced, renamed over the target,
//   folder synced); a failed write logs "Error saving game: ..." and the previous file stays.
// - saveDateTime is the local time of the save ("yyyy-MM-dd HH:mm:ss"); userLogin is read from the
//   preference key "Brindlemoor_UserLogin", default "corvaneth2".
// - Resources and life are restored directly (RscManager::SetResourceList, GameControl::SetLife,
//   clamped to the cap), so perk gain modifiers, the lost-life sound and the end of the level never
//   take part; each change event fires once.
// - The perks bought and the perk points are saved after the original fields and restored before
//   the towers (bought again without paying); a file without them leaves the perks as they are. The
//   ability pool and each ability's uses follow them and are restored with the cooldowns.
// - A file that does not parse: LoadGame logs "Error initiating game load: ..." naming the file and
//   leaves the level as it is; the file is renamed aside to "<name>.damaged" (never removed).
//   GetTotalWavesForLevel takes the latest readable file; GetAvailableWaveSaves lists only files
//   that parse.
// - Save contents are input: a tower record with an unknown template, a node that does not exist or
//   is taken, non-finite or huge positions, hit points or times, an unknown state or target mode, or
//   an ability cooldown out of range is dropped with a warning; life below 1 and negative resources
//   are not restored; a file whose level, difficulty or wave disagrees with its name, or whose
//   totalWaves is out of range, is refused. A tower level the template does not have restores
//   level 0. Unknown perks are one warning line however many.
// - Before anything is applied, a file must fit the running level: LoadGame of another level is
//   refused, and a wave past the level's waves + 1 (not for endless levels) is refused and the file
//   set aside as "<name>.damaged".
// - A level folder that cannot be used (a link, which is never followed, or a file in its place)
//   is one warning; its saves are skipped. Temporary files of saves a kill cut off are removed at
//   start-up (RemoveStaleTemporaries). An endless level keeps the files of the kEndlessKeepLatest
//   waves saved last and of every kEndlessKeepEvery-th wave (PruneEndlessSaves).
// - Towers placed by the scene are removed before the saved ones are restored (the file holds every
//   active tower); a tower without a build platform gets a platform of its own. A platform without
//   a collider is found by its grid.
// - A save is written at the end of the step its wave is cleared in, and the restore is applied
//   whole at the end of one step once the reloaded level's first-step set-up has run (abilities
//   numbered, perks re-applied), not a tower a frame: the next step plays on from the saved state.
//   From the reload on no request starts a wave, and the count-down is armed and the spawn manager
//   enabled only after the restore has ended: the saved count-down when the file was written with no
//   creep on the field and no shot in flight (`settled`), else (creeps and shots are not saved) the
//   level's start timer.
//   A file written after the last wave resumes as a won level; when it was written with the exact
//   resume's fields, the win's rewards it holds already are not paid again. Endless levels get their generated
//   waves up to the next two, the saved ones made again from the random state they came from.
// - Errors are logged with their message; C++ gives no stack trace to append.
// - Nothing is saved once the game is over with no life left.
// - A save is numbered by the first wave not yet cleared, so waves called early are never skipped by
//   a resume and each wave cleared in order leaves its file; a wave cleared while an earlier one
//   still runs is saved with that one, in the file written when it clears.
// - The level number is GameControl's levelNumber when above 0, else the number after "level_" in
//   the scene name, else 1.
// - A data dir that cannot be written gives one warning at start-up; the game plays without saves.
// - Going to the background saves a level that is playing or not yet started (a save of the wave
//   it is on, as SaveGame numbers it, over the one written when the wave before was cleared); not a
//   level that is over or still being restored.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor
#include "game/saves/GameSaveData.hpp"

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Zelvorn {

struct Ability;
class BuildPlatform;
class SpawnManager;
struct Wave;
class UnitTower;

class TowerSaveManager : public engine::Component {
    ENGINE_COMPONENT(TowerSaveManager)
public:
    static constexpr const char* kUserLoginKey = "Brindlemoor_UserLogin";
    static constexpr const char* kDefaultUserLogin = "corvaneth2";
    static constexpr int kMaxLevelNumber = 9999;
    static constexpr int kMaxWaveNumber = 10000;
    static constexpr int kEndlessKeepLatest = 20;
    static constexpr int kEndlessKeepEvery = 10;

    std::string saveDirectory;
    GameSaveData currentSaveData;
    bool isLoadingGame = false;
    int levelToLoad = -1;
    int waveToLoad = -1;
    bool debugMode = true;

    static inline engine::Ref<TowerSaveManager> instance;
    static TowerSaveManager* Instance() { return instance.get(); }
    static void SetInstance(TowerSaveManager* manager) { instance = manager; }

    template <class Ar> void Fields(Ar& ar) { ar("debugMode", debugMode); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Going to the background, where a phone may end the app without another word: the preference
    // store is written again and a running level saved as the wave it is on (SaveGame).
    void OnApplicationPause(bool paused) override;

    // Writes the running level's state; called by the spawn manager once a wave is cleared and paid.
    // False when nothing was written (no tower manager, no writable save directory, game lost, a later
    // wave cleared before an earlier one, or a failed write).
    static bool SaveGame();
    // Starts resuming the level from its file for `waveNumber` on the current difficulty: the file is
    // read now, the scene reloaded, and the restore runs over the frames after the reload. False
    // (with the log line) when there is no file, it cannot be read, or no manager is live.
    static bool LoadGame(int levelNumber, int waveNumber);
    // A load was started and the level is not yet standing as saved (no wave may start meanwhile).
    static bool IsRestoring();

    // Wave numbers with a readable save file for the level on GameSettings::Difficulty, ascending.
    static std::vector<int> GetAvailableWaveSaves(int levelNumber);
    // The same for a given difficulty, leaving GameSettings alone.
    static std::vector<int> GetAvailableWaveSaves(int levelNumber, int difficulty);
    // Wave numbers with a save file on GameSettings::Difficulty by the file names alone, ascending:
    // nothing is read (an endless level keeps over a hundred files). A file that turns out not to
    // load is set aside when its wave is loaded, and drops out of the list.
    static std::vector<int> ListWaveSaveFiles(int levelNumber);
    // totalWaves of the most recently written readable file of that level and difficulty, or 0.
    static int GetTotalWavesForLevel(int levelNumber, int difficulty);
    // The file path for the level, wave and difficulty, creating the level and difficulty folders;
    // empty (with a warning) when a number is out of range.
    static std::string GetSaveFilePath(int levelNumber, int waveNumber, int difficulty);
    static int GetCurrentLevelNumber();

    // The 1-based number of the wave a resume from a save made now starts with (the first wave not
    // yet cleared), or -1 when a wave after that one is already cleared and nothing can be saved.
    static int ResumeWaveNumber();

    // <data dir>/Brindlemoor
    static std::string SaveDirectory();
    // Why the save directory cannot hold files ("" when it can); warns once per directory.
    static std::string SaveDirectoryProblem();
    // Why saves cannot go into a level's folder ("" when they can): it is made when missing, and a
    // link or a file on its way is refused, not followed. Warns once per folder.
    static std::string LevelFolderProblem(const std::string& folder);
    // Removes the temporary files that saves cut off in earlier runs left in the level folders
    // (Files::RemoveStaleTemporaries); called once at start-up. Answers how many went.
    static int RemoveStaleTemporaries();
    // An endless level keeps the saves of the kEndlessKeepLatest waves written last and of every
    // kEndlessKeepEvery-th wave; the others in `folder` are removed. Called after each endless save.
    static void PruneEndlessSaves(const std::string& folder);
    // The save at `path`, read and checked against the level, wave and difficulty its name and folder
    // give; nothing (with the reason, naming the file, in `why`) when it does not parse or disagrees.
    static std::optional<GameSaveData> ReadSaveFile(const std::string& path, int levelNumber, int waveNumber,
                                                    int difficulty, std::string& why);
    // The login written into saves: the preference kUserLoginKey, kDefaultUserLogin when unset.
    static std::string UserLogin();
    // The folder of a level and difficulty, without creating it; empty when a number is out of range.
    static std::string LevelFolder(int levelNumber, int difficulty);
    // The build platform with a collider within 1 unit of `position` on the "Platform" layer; failing
    // that, the platform with a node within half a grid of it. A tower's own platform is never offered.
    static BuildPlatform* FindPlatformAtPosition(const glm::vec3& position);

    // The built-in player keeps state the scene cannot give back (when it decides next, what it
    // builds next): it sets the writer to have that state go into each save, and the reader to get
    // it back when a save is restored. Empty: no such player.
    static inline std::function<engine::Json()> playerStateWriter;
    static inline std::function<void(const engine::Json&)> playerStateReader;

    static void ResetForTests();

private:
    void Initialise();
    bool _SaveGame();
    bool _LoadGame(int levelNumber, int waveNumber);
    void OnSceneLoaded();
    static std::string WaveBeyondLevel(const GameSaveData& save, const std::string& path);
    void SetAside(const std::string& path);
    engine::Routine LoadRoutine(int levelNumber, int waveNumber);
    void RemoveScenePlacedTowers();
    UnitTower* RestoreTower(const TowerSaveData& rec); // the tower placed, or none
    void RestorePerks(const GameSaveData& save);
    void RestoreAbilities(const GameSaveData& save);
    void RestoreAbilityUses(Ability& ability, const AbilitySaveData& rec);
    void RestoreAbilityPool(const GameSaveData& save);
    void Restore(const GameSaveData& save, int levelNumber, int waveNumber);
    void RestoreTowerState(UnitTower& tower, const UnitStateSaveData& rec);
    void RestoreLifeAndResources(const GameSaveData& save);
    void RestoreWaves(const GameSaveData& save);
    static void RegenerateSavedWaves(SpawnManager& sm, const GameSaveData& save);
    static Wave PlayedWave(int waveIdx);
    static void RestoreCountDown(SpawnManager& sm, const ResumeSaveData& resume);
    void FinishRestore(SpawnManager* sm, const GameSaveData& save);
    static ResumeSaveData ResumeStateToSave();

    int sceneLoadedHandler = -1;
    bool restoring = false; // the load routine runs
};

} // namespace Zelvorn
