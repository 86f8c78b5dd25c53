// A fingerprint of everything that decides the rest of a running level: life, resources, perk
// points, the wave index and count-down, the ability pool and cooldowns, each live creep (template,
// position, hit points, shield, effects) and tower (template, level, hit points, cooldowns,
// construction), and where the random source stands. Two runs with equal hashes play on alike.
// Floats are hashed by their bits: a difference in the last bit is a different game.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// 64-bit FNV-1a over the values above, in list order; 0 when no level is running.
std::uint64_t HashGameState();
// Sixteen hex digits, or "-" when no level is running.
std::string GameStateHashText();

} // namespace app
