/*
 * Drives a grid of wave buttons from the level's wave count and the list of save files. Start
 * wires the scene's buttons, and a routine finishes the set-up two frames later.
 * UpdateButtonColors is the central refresh: it adds missing buttons, lists the saves, lays out
 * the visible rows and then colours each button. Showing, a load attempt and RefreshButtonColors
 * all lead to it, while scrolling only repeats the layout. The static calls act on the shared
 * instance and do nothing when there is none.
 */
#include "game/ui/UILoadScreen.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameControl.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>

namespace Zelvorn {

namespace {

// The graphic that shows a button's colour: the button's target, else the image the wrapper found.
engine::ui::Graphic* ColourOf(const UIButton& b) {
    if (engine::ui::Button* button = b.button.get())
        if (engine::ui::Graphic* g = button->target()) return g;
    return b.image.get();
}

} // namespace

// ---- start-up -----------------------------------------------------------------------------------

void UILoadScreen::Awake() {
    UIScreen::Awake();
    ClaimInstance(instance, *this, IfTaken::Replace);
}

void UILoadScreen::Start() {
    started_ = true;
    buttonResume = Wire(buttonResumeObj.get(), "resume", [this] { OnResumeButton(); });
    buttonRestart = Wire(buttonRestartObj.get(), "restart", [this] { OnRestartButton(); });
    buttonClose = Wire(buttonCloseObj.get(), "close", [this] { OnbuttonCloseButton(); });
    if (auto* up = buttonScrollUpObj ? buttonScrollUpObj->GetComponent<engine::ui::Button>() : nullptr)
        up->onClick.AddListener([this] { Scroll(-1); });
    if (auto* down = buttonScrollDownObj ? buttonScrollDownObj->GetComponent<engine::ui::Button>() : nullptr)
        down->onClick.AddListener([this] { Scroll(1); });

    // The first button's place is the origin of the whole grid, so it is read before LayOut moves
    // anything.
    if (engine::GameObject* first = buttonWaveObj[0].get())
        if (auto* rect = first->GetComponent<engine::ui::RectTransform>())
            gridOrigin_ = rect->anchoredPosition;
    // All scene slots exist from here on, even those without an object, so waveButtons[0] is
    // always a valid index after this.
    waveButtons.assign(kSceneWaveButtons, UIButton());
    for (int i = 0; i < kSceneWaveButtons; ++i)
        if (engine::GameObject* obj = buttonWaveObj[i].get()) SetWaveButton(i + 1, obj);

    towerSaveManager = TowerSaveManager::Instance();
    if (!towerSaveManager) towerSaveManager = engine::FindObjectOfType<TowerSaveManager>();
    if (!towerSaveManager) engine::Log::Error("TowerSaveManager not found in scene!");
    StartRoutine(DelayedSetUp());
}

engine::Routine UILoadScreen::DelayedSetUp() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // Must come before the refresh, which writes originalColor to the buttons: read afterwards, it
    // would only return the default white.
    if (engine::ui::Graphic* g = ColourOf(waveButtons[0])) originalColor = g->color;
    UpdateButtonColors();
    if (!shown_) gameObject().SetActive(false); // opened in the meantime: it stays
}

// waveNumber counts from 1 and its slot must already exist, as the index is not checked. The
// listener keeps the number rather than a pointer to the wrapper, because the vector may move its
// elements when it grows.
void UILoadScreen::SetWaveButton(int waveNumber, engine::GameObject* obj) {
    UIButton b(obj);
    if (b.button) b.button->onClick.AddListener([this, waveNumber] { OnWaveButton(waveNumber); });
    waveButtons[waveNumber - 1] = std::move(b);
}

// A wave without a button of its own gets a copy of the first, made when the wave count needs it.
void UILoadScreen::EnsureWaveButtons(int count) {
    // The list only grows: 45 waves extend the 30 scene slots to 45, while 20 waves leave 30, and
    // LayOut hides the surplus.
    if (static_cast<int>(waveButtons.size()) < count) waveButtons.resize(count);
    engine::GameObject* first = buttonWaveObj[0].get();
    if (!first) return;
    for (int n = 2; n <= count; ++n) {
        // A slot that has its object is kept, so repeated refreshes make no second copy.
        if (waveButtons[n - 1].rootObj) continue;
        SetWaveButton(n, UI::Clone(*first, "buttonWave" + std::to_string(n)));
        // The copy comes from wave 1's button, so its label needs its own number.
        if (engine::ui::Text* label = waveButtons[n - 1].label.get()) label->text = std::to_string(n);
    }
}

void UILoadScreen::OnDestroy() {
    UIScreen::OnDestroy();
    ReleaseInstance(instance, *this);
}

// ---- showing and hiding ---------------------------------------------------------------------------

void UILoadScreen::Show() {
    if (UILoadScreen* s = instance.get()) s->_Show(kFade);
}

void UILoadScreen::Hide() {
    if (UILoadScreen* s = instance.get()) s->_Hide(kFade);
}

bool UILoadScreen::IsShowing() {
    UILoadScreen* s = instance.get();
    return s && s->shown_;
}

void UILoadScreen::RefreshButtonColors() {
    if (UILoadScreen* s = instance.get()) s->UpdateButtonColors();
}

void UILoadScreen::_Show(float) {
    // Read before Freeze, so that it is the speed from before this screen's own freeze. The
    // duration parameter is ignored here and in _Hide; both use kFade.
    cachedTimeScale = GetGameSpeed(); // the speed the shared freeze gives back
    Freeze(*this);
    UIControl::BlurFadeIn();
    shown_ = true;
    UIScreen::_Show(false, kFade);
    // A level that is over has nothing to resume.
    if (engine::ui::Button* resume = buttonResume.button.get())
        resume->interactable = !GameControl::IsGameOver();
    UpdateButtonColors();
}

void UILoadScreen::_Hide(float) {
    shown_ = false;
    Unfreeze(*this);
    UIScreen::_Hide(false, kFade);
}

// ---- buttons --------------------------------------------------------------------------------------

void UILoadScreen::OnResumeButton() { Hide(); }

void UILoadScreen::OnRestartButton() { GameControl::RestartLevel(); }

// Back to the pause screen it was opened from; after a loss the game-over screen underneath stays,
// as there is nothing to resume.
void UILoadScreen::OnbuttonCloseButton() {
    _Hide(kFade); // gives back the time scale found when the screen opened
    // This screen gives up its freeze before the pause screen is shown.
    if (!GameControl::IsGameOver()) UIPauseScreen::Show();
}

void UILoadScreen::OnWaveButton(int waveNumber) {
    if (waveNumber == 1)
        GameControl::RestartLevel();
    else
        LoadWave(waveNumber);
}

void UILoadScreen::LoadWave(int waveNumber) {
    // Without the manager nothing is loaded and the screen stays as it is.
    if (!towerSaveManager) {
        engine::Log::Error("Cannot load game: TowerSaveManager not found");
        return;
    }
    const int level = GetCurrentLevelNumber();
    const bool loading = TowerSaveManager::LoadGame(level, waveNumber);
    engine::Log::Info("Loading Level " + std::to_string(level) + ", Wave " + std::to_string(waveNumber));
    if (loading) {
        // The game stays frozen: the reloaded level's restore gives the time back.
        shown_ = false;
        // Calls the base class directly, because this class's own _Hide would also call Unfreeze
        // and let the old level run on.
        UIScreen::_Hide(false, kFade);
    }
    // Lists the files again, so a save set aside by a failed load loses its button at once.
    UpdateButtonColors();
}

// Asks GetAvailableWaveSaves, whereas the button colours go by ListWaveSaveFiles. Without a
// manager no wave counts as completed, not even wave 1.
bool UILoadScreen::IsWaveCompleted(int levelNumber, int waveNumber) const {
    if (!towerSaveManager) return false;
    const std::vector<int> saved = TowerSaveManager::GetAvailableWaveSaves(levelNumber);
    return std::ranges::find(saved, waveNumber) != saved.end();
}

int UILoadScreen::GetCurrentLevelNumber() { return TowerSaveManager::GetCurrentLevelNumber(); }

// ---- wave buttons ---------------------------------------------------------------------------------

void UILoadScreen::UpdateButtonColors() {
    if (!started_) return; // the buttons are set up at the first frame, which refreshes them
    const int waveCount = std::max(0, SpawnManager::GetTotalWaveCount());
    // Comes before the layout and the colouring, which only reach buttons already in the list.
    EnsureWaveButtons(waveCount);
    // One listing of the folder for all buttons, by file name: a save is read when its wave is loaded.
    std::vector<int> saved;
    // Without a manager the list stays empty, which leaves wave 1 as the only usable button.
    if (towerSaveManager) saved = TowerSaveManager::ListWaveSaveFiles(GetCurrentLevelNumber());
    LayOut(waveCount);
    for (int i = 0; i < static_cast<int>(waveButtons.size()); ++i)
        if (waveButtons[i].button) UpdateButtonColor(waveButtons[i], i + 1, saved);
}

// Colour and interactable are set together so that a dimmed button also refuses clicks. The caller
// must have checked b.button.
void UILoadScreen::UpdateButtonColor(UIButton& b, int waveNumber, const std::vector<int>& saved) {
    const bool usable = waveNumber == 1 || std::ranges::find(saved, waveNumber) != saved.end();
    if (engine::ui::Graphic* g = ColourOf(b)) g->color = usable ? originalColor : uncompletedColor;
    b.button->interactable = usable;
}

int UILoadScreen::RowCount(int waveCount) const {
    const int perRow = std::max(1, columns);
    // Rounds up: with 10 columns, 45 waves give (45 + 9) / 10 = 5 rows, 40 give 4 and none give 0.
    // The minimum of one column prevents a division by zero.
    return (waveCount + perRow - 1) / perRow;
}

// Only the rows in view are active; a row scrolled out of view is hidden, not clipped.
void UILoadScreen::LayOut(int waveCount) {
    const int perRow = std::max(1, columns);
    const int rows = std::max(1, visibleRows);
    // Keeps the last page full: 5 rows with 3 visible allow scrollRow 0 to 2, and a grid that fits
    // is held at 0. Callers can therefore add any step without checking it.
    scrollRow = std::clamp(scrollRow, 0, std::max(0, RowCount(waveCount) - rows));
    for (int i = 0; i < static_cast<int>(waveButtons.size()); ++i) {
        UIButton& b = waveButtons[i];
        if (!b.rootObj || !b.button) continue;
        const int row = i / perRow;
        const bool inView = i < waveCount && row >= scrollRow && row < scrollRow + rows;
        b.rootObj->SetActive(inView);
        // Positions are relative to the first visible row. With 10 columns, a step of 64 and
        // scrollRow 1, wave 24 has index 23, row 2 and column 3, and so sits at the origin plus
        // (192, -64).
        if (inView && b.rectT)
            b.rectT->anchoredPosition =
                gridOrigin_ + glm::vec2((i % perRow) * cellStep.x, -(row - scrollRow) * cellStep.y);
    }
    // Both scroll buttons appear or vanish together; at either end of the range they stay visible,
    // and the clamp cancels the extra step.
    const bool scrolls = RowCount(waveCount) > rows;
    if (buttonScrollUpObj) buttonScrollUpObj->SetActive(scrolls);
    if (buttonScrollDownObj) buttonScrollDownObj->SetActive(scrolls);
}

void UILoadScreen::Scroll(int rows) {
    scrollRow += rows;
    LayOut(std::max(0, SpawnManager::GetTotalWaveCount()));
}

void UILoadScreen::Update() {
    if (!shown_) return;
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    // Only the sign of the wheel counts, so a frame scrolls by one row however far the wheel
    // turned.
    if (wheel > 0)
        Scroll(-1);
    else if (wheel < 0)
        Scroll(1);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUILoadScreenRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UILoadScreen>};
// Hands over the function that clears the static instance, which otherwise outlives any single
// screen object.
static const Zelvorn::StaticReset kUILoadScreenReset{Zelvorn::UILoadScreen::ResetForTests};
