/*
 * Reads the shared size afresh on each call, so a resize needs no notification.
 */
#include "engine/Screen.hpp"

namespace engine {

float Screen::aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }

void Screen::ResetForTests() {
    width = DefaultWidth;
    height = DefaultHeight;
}

} // namespace engine
