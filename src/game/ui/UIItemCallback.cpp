/*
 * Stores an item's hover and press clip names and marks them as custom, or empties either one on
 * request.
 */
#include "game/ui/UIItemCallback.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void UIItemCallback::SetSound(const std::string& enter, const std::string& down) {
    useCustomAudioClip = true;
    enterClip = enter;
    downClip = down;
}

// Leaves useCustomAudioClip as it is.
void UIItemCallback::DisableSound(bool hover, bool press) {
    if (hover) enterClip.clear();
    if (press) downClip.clear();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIItemCallbackRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIItemCallback>};
