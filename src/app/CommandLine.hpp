// The options of the brindlemoor executable. Parsing never exits: it answers the options or an
// error message, and main decides the exit status.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The scene a run opens without --scene, and the one ./play.sh opens in a window (it passes none):
// the level menu.
inline constexpr const char* kDefaultScene = "Menu";

struct Options {
    bool headless = false;   // the virtual clock and no window, even when a display is there
    bool touch = false;      // touch mode: the game reads touches and the mouse acts as one finger
    bool autoplay = false;   // the built-in player plays the level
    bool weakPlayer = false; // with autoplay: the weak scripted player plays it instead
    std::string scene = kDefaultScene;
    std::optional<double> seconds; // game seconds to run
    std::optional<long long> frames;
    std::optional<std::uint32_t> seed;
    std::string dataDir;                  // "" = the platform's per-user directory
    std::string assetsDir;                // "" = the source tree's assets
    std::string screenshot;               // "" = none; else the PNG to write
    std::optional<long long> shotAtFrame; // 1 = the first frame
    std::string inputScript;              // "" = none; else the input script to replay
    int difficulty = 3;                   // 1 Easy, 2 Medium, 3 Hard: the run's difficulty settings
    std::optional<int> loadWave;          // resume the started level from its save for this wave
    double frameRate = 60;                // headless: frames per second of the virtual clock
    std::string record;                   // "" = none; else where the session's actions are written
    std::string stateTrace;               // "" = none; else a file of the state hash after every step
    bool verbose = false;                 // information lines on the console too, not only problems
    bool validate = false;                // check the content of the assets folder instead of playing
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: the arguments were refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// The whole of `text` as a number of type T; false for empty text, trailing characters or overflow.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace app
