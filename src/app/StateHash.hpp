// A fingerprint of everything that decides the rest of a running level: life, resources, perk
// points, the wave index and count-down, the ability pool and cooldowns, each live creep (template,
// position, hit points, shield, effects) and tower (template, level, hit points, cooldowns,
// construction), and where the random source stands. Two runs with equal hashes play on alike.
// Floats are hashed by their bits: a difference in the last bit is a different game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// 64-bit FNV-1a over the values above, in list order; 0 when no level is running.
std::uint64_t HashGameState();
// The same by part (the level's amounts, the waves, the abilities, each creep and tower, the random
// source, the built-in player): where two runs part, for the --state-trace file.
struct StatePart {
    std::string name;
    std::uint64_t hash;
    std::string values; // the hashed values as text, when asked for
};
std::vector<StatePart> HashGameStateParts(bool withValues = false);
// Sixteen hex digits, or "-" when no level is running.
std::string GameStateHashText();

} // namespace app
