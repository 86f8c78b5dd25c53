// Every engine static back to its start state, and no scene: the one reset tests and tools call
// between runs (the game has its own for its statics). Registered component types and the scene
// file layer stay installed.
#pragma once

namespace engine {

void ResetAllForTests();

} // namespace engine
