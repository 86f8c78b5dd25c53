/*
 * Joins the summary's fields into one line of space-separated key=value pairs, copying each string
 * field exactly as it stands.
 */
#include "app/Summary.hpp"

#include <cstdio>

namespace app {

std::string Summary::Line() const {
    char times[96];
    // Fixed decimals keep the format steady: 620 game seconds print as 620.0.
    std::snprintf(times, sizeof times, "game_seconds=%.1f wall_seconds=%.2f", gameSeconds, wallSeconds);
    return "summary: scene=" + scene + " difficulty=" + difficulty + " result=" + result + " waves=" + waves +
           " life=" + life + " towers=" + towers + " perks=" + perks + " abilities=" + abilities +
           " bonus=" + bonus + " life_lost=" + lifeLost + " earned=" + earned + " unspent=" + unspent +
           " frames=" + std::to_string(frames) + " " + times + " state=" + state;
}

} // namespace app
