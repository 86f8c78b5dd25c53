// The interface canvas as a whole: its statics (event system pointers, text caches and reported font
// paths, the default font setting, the sprite lookup, the interface scale) back to their start state, for tests and tools.
#pragma once

namespace engine::ui {

void ResetForTests();

} // namespace engine::ui
