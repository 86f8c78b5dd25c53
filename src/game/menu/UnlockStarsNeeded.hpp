// UnlockStarsNeeded: the star lock of one menu level. While the star counter shows fewer than
// `starsNeeded`, the "Chain" sprite is drawn over the level and "StarsToUnlockObject" shows the number.
// Choice: the counter, chain and label are looked up in the start-up hook too (errors are logged on
// the first frame), so the level menu's own first frame can ask IsUnlocked() whatever the hook order.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace Zelvorn {

class TotalStars;

class UnlockStarsNeeded : public engine::Component {
    ENGINE_COMPONENT(UnlockStarsNeeded)
public:
    int starsNeeded = 0; // 0 unlocks the level from the start
    engine::Ref<TotalStars> totalStars;
    engine::Ref<engine::SpriteRenderer> chainSprite;
    engine::Ref<engine::GameObject> starsToUnlockObject;

    template <class Ar> void Fields(Ar& ar) { ar("starsNeeded", starsNeeded); }

    void Awake() override;
    void Start() override;
    void Update() override;

    // False without a counter; otherwise whether the counter's text, read as a whole number (0 when it
    // is not one), reaches starsNeeded.
    bool IsUnlocked() const;

private:
    void FindParts();
};

} // namespace Zelvorn
