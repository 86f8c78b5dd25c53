// HudIcons: the game's own interface icons, painted in code and registered with the engine's
// texture library under the names the content databases and scenes use ("rsc_gold", "rsc_crystal",
// "icon_lock"), and a badge for every tower ("tower_*"), creep ("creep_*"), ability ("ability_*") and perk ("perk_*",
// and the perk point) of the shipped content: a face of the kind's colour with a white emblem.
#pragma once

#include "engine/render/TextureLibrary.hpp"

#include <string>

namespace Zelvorn::HudIcons {

engine::Image PaintGold();
engine::Image PaintCrystal();
engine::Image PaintLock();

// The badge named `name` as its painter draws it; an empty image for a name without a badge.
engine::Image PaintIcon(const std::string& name);

// Registers every icon's painter; each is painted the first time it is drawn.
void RegisterAll();

} // namespace Zelvorn::HudIcons
