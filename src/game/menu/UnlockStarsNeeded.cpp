/*
 * Compares the number in the star counter's text with starsNeeded and shows or hides the chain and
 * the label to match. Awake and Start both run FindParts, and Start then writes the needed number
 * into the label. Update asks IsUnlocked again every frame, so a counter text that changes later
 * is picked up without any notification.
 */
#include "game/menu/UnlockStarsNeeded.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/TotalStars.hpp"
#include "game/util/GameRegistration.hpp"

#include <charconv>
#include <string>

namespace Zelvorn {

namespace {
// The whole number a counter shows; 0 for anything else ("", "7a", "1e3", out of range).
int ParseCount(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also succeeds on a leading number and stops at the first character that does not
    // fit, so the end must be checked too: "12" gives 12, but "7a" stops at the "a" and gives 0.
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}
} // namespace

void UnlockStarsNeeded::Awake() { FindParts(); }

// Fills only what is still missing, so the first frame finds parts made after the start-up hook.
void UnlockStarsNeeded::FindParts() {
    if (!totalStars) totalStars = engine::FindObjectOfType<TotalStars>(true);
    engine::Transform* chain = chainSprite ? nullptr : transform().Find("Chain");
    if (chain) chainSprite = chain->gameObject().GetComponent<engine::SpriteRenderer>();
    engine::Transform* label = starsToUnlockObject ? nullptr : transform().Find("StarsToUnlockObject");
    if (label) starsToUnlockObject = &label->gameObject();
}

void UnlockStarsNeeded::Start() {
    FindParts();
    if (!totalStars) {
        engine::Log::Error("UnlockStarsNeeded: TotalStars script not found in the scene!");
        return;
    }
    if (!chainSprite) engine::Log::Error("UnlockStarsNeeded: 'Chain' child object not found!");
    if (!starsToUnlockObject) {
        engine::Log::Error("UnlockStarsNeeded: 'StarsToUnlockObject' child object not found!");
        return;
    }
    if (auto* text = starsToUnlockObject->GetComponentInChildren<engine::ui::Text>(true))
        text->text = std::to_string(starsNeeded);
    else
        engine::Log::Error("UnlockStarsNeeded: no text component under 'StarsToUnlockObject'.");
}

void UnlockStarsNeeded::Update() {
    // With a part missing the chain and label stay as they are, while IsUnlocked can still answer.
    if (!totalStars || !chainSprite || !starsToUnlockObject) return;
    const bool locked = !IsUnlocked();
    chainSprite->SetEnabled(locked);
    if (starsToUnlockObject->activeSelf() != locked) starsToUnlockObject->SetActive(locked);
}

// A counter whose text is still empty reads as 0, so a lock needing 0 is open and one needing 5 is
// closed. Without a counter even a lock needing 0 stays closed.
bool UnlockStarsNeeded::IsUnlocked() const {
    if (!totalStars) return false;
    const auto* text = totalStars->textMesh.get();
    return ParseCount(text ? text->text : std::string()) >= starsNeeded;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUnlockStarsNeededRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UnlockStarsNeeded>};
