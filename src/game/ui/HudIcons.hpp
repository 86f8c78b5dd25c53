// HudIcons: the game's own interface icons, painted in code and registered with the engine's
// texture library under the names the content databases and scenes use ("rsc_gold", "rsc_crystal",
// "icon_lock").
#pragma once

#include "engine/render/TextureLibrary.hpp"

namespace Zelvorn::HudIcons {

engine::Image PaintGold();
engine::Image PaintCrystal();
engine::Image PaintLock();

// Registers every icon's painter; each is painted the first time it is drawn.
void RegisterAll();

} // namespace Zelvorn::HudIcons
