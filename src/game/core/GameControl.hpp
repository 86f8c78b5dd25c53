// GameControl: the level controller - game state, the player's life and its regeneration, the win
// rewards, the end of the level and the scene changes. One per level scene, reached through `instance`.
// Start-up initialises, in this order, the object pool, the paths and the spawn manager; the tower
// manager joins between the pool and the paths when it exists. The perk manager, the audio manager
// and the load screen are reached through the private helpers below, each the one place for its call.
// A level may start each difficulty with its own life (lifeByDifficulty); the cap stays as set.
// Choice: a lost level shows the game-over screen, which offers the load screen; only a level without
// a game-over screen opens the load screen at once.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <string>
#include <vector>

namespace Zelvorn {

class GameControl : public engine::Component {
    ENGINE_COMPONENT(GameControl)
public:
    enum class _GameState { Init = 0, Playing = 1, Paused = 2, Over = 3 };

    _GameState gameState = _GameState::Init;
    bool playerWon = false;

    int levelID = -1;
    int levelNumber = 0; // the level's number for its wave save files; 0 or less: read from the scene name
    static inline int highestLevelID = 0; // highest levelID started in this process

    // life
    bool capLife = false;
    int life = 10;
    std::vector<int> lifeByDifficulty; // starting life on Easy, Medium, Hard; absent or 0 or less: life
    int lifeCap = 10;
    bool regenLife = false;
    float lifeRegen = 0; // per second of game time
    float lifeRegenMul = 1;
    float lifeRegenCached = 0; // regenerated fraction not yet granted

    // win rewards
    std::vector<float> rscGainOnWin; // one entry per resource type once the level runs
    int perkRscGainOnWin = 0;

    static inline engine::Ref<GameControl> instance;

    std::string nextLevelName;
    std::string mainMenuName;

    template <class Ar> void Fields(Ar& ar) {
        ar("gameState", gameState);
        ar("playerWon", playerWon);
        ar("levelID", levelID);
        ar("levelNumber", levelNumber);
        ar("capLife", capLife);
        ar("life", life);
        ar("lifeByDifficulty", lifeByDifficulty);
        ar("lifeCap", lifeCap);
        ar("regenLife", regenLife);
        ar("lifeRegen", lifeRegen);
        ar("lifeRegenMul", lifeRegenMul);
        ar("lifeRegenCached", lifeRegenCached);
        ar("rscGainOnWin", rscGainOnWin);
        ar("perkRscGainOnWin", perkRscGainOnWin);
        ar("nextLevelName", nextLevelName);
        ar("mainMenuName", mainMenuName);
    }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;

    // state
    static bool HasGameStarted();
    static bool IsGamePlaying();
    static bool IsGamePaused();
    static bool IsGameOver();
    static bool HasPlayerWon();
    static int GetHighestLevelID() { return highestLevelID; }
    static void StartGame();

    // life
    static int GetLife();
    static int GetLifeCap();
    static bool CapLife();
    static void GainLife(int value);
    static void LostLife(int value);
    static void ModifyLifeCap(int value);
    // Sets life as it is, clamped to 0 and (with capLife) the cap, and announces it once: no sound,
    // no end of the level (a resumed save's life).
    static void SetLife(int value);
    static void ModifyLifeRegen(float value);
    static void ModifyLifeRegenMultiplier(float value);

    // Ends the level once: a win pays the rewards, caches progress, stores it in the preference
    // store and requests the "Menu" scene.
    // `payWinRewards` false: a level resumed from the file written after its win, which holds the
    // rewards already.
    static void EndGame(bool payWinRewards = true);

    // scene changes
    static void RestartLevel();
    static void NextLevel();
    static void MainMenu();

    // A refused player action: the popup message and the invalid-action sound.
    static void InvalidAction(const std::string& msg);

    // No controller, highest level 0: the start state of the process.
    static void ResetForTests();

private:
    enum class Sound { LostLife, PlayerLost, PlayerWon, InvalidAction };

    engine::Routine FirstFrame();
    void RegenerateLife();
    void _EndGame(bool payWinRewards);

    // optional collaborators, not in the game yet
    static void PlaySound(Sound sound);
    void GainPerkRscOnWin();
    void CachePerkProgress();
    void ShowLoadScreen();
};

} // namespace Zelvorn
