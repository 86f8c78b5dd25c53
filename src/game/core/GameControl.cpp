#include "game/core/GameControl.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/TDSave.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/Path.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/util/SaturatingInt.hpp"
#include "game/util/SceneInstance.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

// ---- start-up -----------------------------------------------------------------------------------

void GameControl::Awake() {
    ClaimInstance(instance, *this, IfTaken::Replace);
    if (const int* start = GameSettings::ForDifficulty(lifeByDifficulty); start && *start > 0) life = *start;
    ObjectPoolManager::Init();
    TowerManager::Init(); // before the paths, which read its grid size
    Path::Init();
    SpawnManager::Init();
    highestLevelID = std::max(highestLevelID, levelID);
}

// The next scene's manager must not find this one in its place.
void GameControl::OnDestroy() { ReleaseInstance(instance, *this); }

void GameControl::Start() { StartRoutine(FirstFrame()); }

engine::Routine GameControl::FirstFrame() {
    RscManager::MatchRscList(rscGainOnWin, 0.0f);
    co_await engine::NextFrame{};
    engine::Time::timeScale = 1;
}

// ---- state --------------------------------------------------------------------------------------

bool GameControl::HasGameStarted() { return instance && instance->gameState != _GameState::Init; }
bool GameControl::IsGamePlaying() { return instance && instance->gameState == _GameState::Playing; }
bool GameControl::IsGamePaused() { return instance && instance->gameState == _GameState::Paused; }
bool GameControl::IsGameOver() { return instance && instance->gameState == _GameState::Over; }
bool GameControl::HasPlayerWon() { return instance && instance->playerWon; }

void GameControl::StartGame() {
    if (instance) instance->gameState = _GameState::Playing;
}

// ---- life ---------------------------------------------------------------------------------------

int GameControl::GetLife() { return instance ? instance->life : 0; }
int GameControl::GetLifeCap() { return instance ? instance->lifeCap : 0; }
bool GameControl::CapLife() { return instance && instance->capLife; }

// A negative gain is a loss: it must not take life below 0 without ending the level.
void GameControl::GainLife(int value) {
    GameControl* gc = instance.get();
    if (!gc || value == 0) return;
    if (value < 0) return LostLife(SaturatingInt::Negate(value));
    if (gc->capLife) {
        if (gc->life >= gc->lifeCap) return;
        value = std::min(value, SaturatingInt::Sub(gc->lifeCap, gc->life));
    }
    gc->life = SaturatingInt::Add(gc->life, value);
    Zelvorn::OnLifeChanged(gc->life);
}

void GameControl::LostLife(int value) {
    GameControl* gc = instance.get();
    if (!gc || value == 0) return;
    gc->life = std::max(0, SaturatingInt::Sub(gc->life, value));
    Zelvorn::OnLifeChanged(gc->life);
    if (gc->life <= 0)
        EndGame();
    else
        PlaySound(Sound::LostLife);
}

void GameControl::SetLife(int value) {
    GameControl* gc = instance.get();
    if (!gc) return;
    value = std::max(0, value);
    if (gc->capLife) value = std::min(value, gc->lifeCap);
    gc->life = value;
    Zelvorn::OnLifeChanged(gc->life);
}

void GameControl::ModifyLifeCap(int value) {
    GameControl* gc = instance.get();
    if (!gc || value == 0 || !gc->capLife) return;
    gc->lifeCap = SaturatingInt::Add(gc->lifeCap, value);
    if (value > 0) gc->life = SaturatingInt::Add(gc->life, value); // raising the cap heals by as much
    gc->life = std::max(0, std::min(gc->life, gc->lifeCap)); // a cap below 0 must not make life negative
    Zelvorn::OnLifeChanged(gc->life);
}

void GameControl::ModifyLifeRegen(float value) {
    if (instance) instance->lifeRegen += value;
}

void GameControl::ModifyLifeRegenMultiplier(float value) {
    if (instance) instance->lifeRegenMul += value;
}

void GameControl::FixedUpdate() { RegenerateLife(); }

void GameControl::RegenerateLife() {
    if (!regenLife || lifeRegen == 0 || (capLife && life >= lifeCap)) return;
    lifeRegenCached += lifeRegen * lifeRegenMul * engine::Time::fixedDeltaTime;
    if (!(lifeRegenCached > 1)) return; // exactly 1 waits for the next step; NaN never grants
    float whole = std::floor(lifeRegenCached);
    GainLife(SaturatingInt::Floor(whole));
    lifeRegenCached = std::isfinite(whole) ? lifeRegenCached - whole : 0; // inf - inf would be NaN
}

// ---- end of the level ---------------------------------------------------------------------------

void GameControl::EndGame(bool payWinRewards) {
    if (instance) instance->_EndGame(payWinRewards);
}

void GameControl::_EndGame(bool payWinRewards) {
    if (gameState == _GameState::Over) return;
    gameState = _GameState::Over;
    playerWon = life > 0;
    if (!playerWon) {
        PlaySound(Sound::PlayerLost);
    } else {
        if (payWinRewards) {
            RscManager::GainRsc(rscGainOnWin, RscManager::_GainType::Generic);
            GainPerkRscOnWin();
        }
        RscManager::CachedRsc(); // after the rewards, so that they are carried too
        CachePerkProgress();
        TDSave::SaveGeneralProgress(); // what was just cached survives a restart of the game
        PlaySound(Sound::PlayerWon);
    }
    Zelvorn::OnGameOver(playerWon);
    // Once the game-over screen shows, the player leaves a won level through its buttons.
    if (playerWon && UIGameOverScreen::IsShowing()) return;
    if (playerWon) engine::SceneManager::LoadScene("Menu");
    ShowLoadScreen();
}

// ---- scene changes ------------------------------------------------------------------------------

void GameControl::RestartLevel() {
    engine::Log::Info("Restart level");
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
    engine::Time::timeScale = 1;
}

void GameControl::NextLevel() {
    engine::Log::Info("load next level");
    if (instance) engine::SceneManager::LoadScene(instance->nextLevelName);
    engine::Time::timeScale = 1;
}

void GameControl::MainMenu() {
    engine::Log::Info("load main menu");
    if (instance) engine::SceneManager::LoadScene(instance->mainMenuName);
    engine::Time::timeScale = 1;
}

void GameControl::InvalidAction(const std::string& msg) {
    Zelvorn::PopupMessage(msg);
    PlaySound(Sound::InvalidAction);
}

// ---- optional collaborators ---------------------------------------------------------------------
// Each body is the one place where its collaborator is called once it exists; until then (as in a
// scene without that collaborator) the step is skipped.

// The audio manager plays the cue (nothing without one).
void GameControl::PlaySound(Sound sound) {
    switch (sound) {
    case Sound::LostLife: AudioManager::OnLostLife(); break;
    case Sound::PlayerLost: AudioManager::OnPlayerLost(); break;
    case Sound::PlayerWon: AudioManager::OnPlayerWon(); break;
    case Sound::InvalidAction: AudioManager::OnInvalidAction(); break;
    }
}

// The perk manager gains perkRscGainOnWin perk points (nothing without one).
void GameControl::GainPerkRscOnWin() { PerkManager::GainRsc(perkRscGainOnWin); }

// The perk manager caches its progress for the next level (nothing without one).
void GameControl::CachePerkProgress() { PerkManager::CachedProgress(); }

// The load screen refreshes its button colours and shows itself (nothing without one). A won level has
// already asked for the menu: opening the screen would freeze the time the menu starts with. After a
// loss the game-over screen, when the level has one, says so first and opens the load screen itself.
void GameControl::ShowLoadScreen() {
    if (playerWon || UIGameOverScreen::IsShowing()) return;
    UILoadScreen::RefreshButtonColors();
    UILoadScreen::Show();
}

// ---- process state ------------------------------------------------------------------------------

void GameControl::ResetForTests() {
    instance.Reset();
    highestLevelID = 0;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kGameControlRegistration{
    engine::ComponentRegistry::Register<Zelvorn::GameControl>};
static const Zelvorn::StaticReset kGameControlReset{Zelvorn::GameControl::ResetForTests};
