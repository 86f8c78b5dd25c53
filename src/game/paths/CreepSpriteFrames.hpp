// CreepSpriteFrames: the painted frames of the game's flat creeps, registered in the texture library
// by name ("imp_<direction>_<frame>", direction E, NE, N, NW, W, SW, S or SE as seen on screen,
// frame 0 to 3). They are painted the first time they are drawn.
#pragma once

#include <string>

namespace Zelvorn::CreepSpriteFrames {

constexpr int ImpFrameCount = 4;

// The name of one frame of the imp; `dir` counts eighths of a turn anticlockwise from E.
std::string ImpFrame(int dir, int frame);
// Adds the painters to the texture library (idempotent).
void RegisterAll();

} // namespace Zelvorn::CreepSpriteFrames
