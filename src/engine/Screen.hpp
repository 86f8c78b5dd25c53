// The size of the game's screen in pixels; the window backend keeps it current, cameras read it for
// their aspect and the canvas for its scale. Headless runs keep the default 1366x768.
#pragma once

namespace engine {

struct Screen {
    static constexpr int DefaultWidth = 1366;
    static constexpr int DefaultHeight = 768;

    static inline int width = DefaultWidth;
    static inline int height = DefaultHeight;

    static float aspect(); // width / height, 1 for a degenerate height
    static void ResetForTests();
};

} // namespace engine
