/*
 * Turns the argument list into an Options value, or into an error text about the argument that was
 * refused, and holds the help text. ParseCommandLine walks the list once from left to right, takes
 * an option's value from the argument after it and checks it where the option has a limit. The
 * first bad argument ends the walk; rules that involve two options are tested after it. Nothing is
 * printed or opened here, and with a non-empty error the options may be only partly filled.
 */
#include "app/CommandLine.hpp"

#include <cmath>

namespace app {

// The adjacent literals join at compile time into two pieces around the name of the default scene,
// so the help follows kDefaultScene. The other defaults, the option list and the ranges are typed
// by hand: a change in ParseCommandLine or Options has to be made here too.
std::string UsageText() {
    return "usage: brindlemoor [--headless] [--touch] [--autoplay | --weak-player] [--scene NAME] [--seconds "
           "S]\n"
           "                   [--frames N] [--seed N] [--screenshot OUT.png [--shot-at-frame N]] "
           "[--data-dir DIR]\n"
           "                   [--assets DIR] [--input FILE] [--difficulty 1|2|3] [--load-wave N]\n"
           "                   [--frame-rate F] [--record FILE] [--state-trace FILE] [--verbose]\n"
           "       brindlemoor --validate [--assets DIR]\n"
           "  Opens a window when there is a display, else runs headless on the virtual clock.\n"
           "  Without --scene it opens the level menu, " +
           std::string(kDefaultScene) +
           ".\n"
           "  --autoplay lets the built-in player play the level; headless and without a limit the run\n"
           "  then lasts until the level is won or lost. --weak-player does the same with a weak player:\n"
           "  the cheapest fighting tower on the first free pad every 5 seconds, nothing else.\n"
           "  --screenshot writes frame N (default: the last frame of --seconds/--frames, else frame 30);\n"
           "  without --seconds or --frames the run ends after the shot.\n"
           "  --difficulty sets the run's difficulty (1 Easy, 2 Medium, 3 Hard; default 3).\n"
           "  --load-wave resumes the started level from its save file for wave N (on that difficulty).\n"
           "  --frame-rate sets the headless frames per second (1-1000, default 60); the game itself\n"
           "  runs on fixed steps, so its result is the same at every frame rate.\n"
           "  --record writes the session's taps, drags, keys and wheel turns as a step-addressed\n"
           "  input script ('step N tap X Y' and so on), which --input replays as the same game.\n"
           "  --input replays an input script: lines 'frame N tap X Y', 'frame N drag X1 Y1 X2 Y2 FRAMES',\n"
           "  'frame N key NAME', 'frame N wheel STEPS', in pixels of a 1366-wide screen from the "
           "top-left,\n"
           "  and 'frame N background' / 'frame N foreground' (the app sent away and back);\n"
           "  'step N ...' in place of 'frame N ...' applies the action at the start of fixed step N.\n"
           "  --state-trace writes, after every fixed step, the step number and the state hash part by\n"
           "  part (level, waves, abilities, each creep and tower, random source, player): where two runs\n"
           "  part ways.\n"
           "  The console shows warnings and errors; --verbose adds the information lines.\n"
           "  --validate checks every database, template and scene of the assets folder and prints one\n"
           "  line per problem naming its file and field; it exits 0 when the content is clean, else 2.\n";
}

namespace {
// Whole or fractional frames per second, 1 to 1000: the headless frame lasts 1/F seconds.
bool ParseFrameRate(const std::string& text, double& out, std::string& error) {
    double f = 0;
    // The finite test is needed for 'nan', which std::from_chars accepts and which slips through
    // both range comparisons, as they are false for it. So '0.5' and 'nan' are refused, while
    // '29.97' and '1e3' are taken.
    if (!ParseNumber(text, f) || !std::isfinite(f) || f < 1 || f > 1000) {
        error = "--frame-rate needs frames per second from 1 to 1000, not '" + text + "'";
        return false;
    }
    // Written only after the checks, so a refused text leaves the caller's rate as it was.
    out = f;
    return true;
}
} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // An option given twice is stored twice and the last value stands: '--seed 1 --seed 2' gives
    // seed 2. --help does not end the walk, so a bad argument after it is still an error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option next. The value is
        // taken whatever it looks like: '--scene --touch' asks for a scene named '--touch' and
        // leaves touch mode off. The reference a stays bound to the option itself, not to its
        // value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--weak-player") {
            // Sets both flags, as weakPlayer only picks which player autoplay uses; the check
            // against --input below then covers this option as well.
            o.autoplay = o.weakPlayer = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                r.error = "--seconds needs a number of seconds >= 0, not '" + v + "'";
                return r;
            }
            o.seconds = s;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long long n = 0;
            // The whole text must be an integer: '2.5' stops at the point and is refused, as is a
            // count too large for long long.
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number >= 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            std::uint32_t n = 0;
            // The unsigned type does the range check: std::from_chars takes no minus sign for it
            // and reports 4294967296 as out of range.
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number 0..4294967295, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
            if (o.screenshot.empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
        } else if (a == "--shot-at-frame") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--shot-at-frame needs a frame number >= 1, not '" + v + "'";
                return r;
            }
            o.shotAtFrame = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            // Empty would mean the player's own folder, which a caller naming one did not ask for.
            if (o.dataDir.empty()) {
                r.error = "--data-dir needs a folder name";
                return r;
            }
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--difficulty") {
            if (!value(v)) return r;
            // Comparing the text itself refuses forms a number parser would take, such as '03',
            // and leaves exactly one digit, so subtracting '0' from '2' gives 2 below.
            if (v != "1" && v != "2" && v != "3") {
                r.error = "--difficulty needs 1 (Easy), 2 (Medium) or 3 (Hard), not '" + v + "'";
                return r;
            }
            o.difficulty = v[0] - '0';
        } else if (a == "--load-wave") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--load-wave needs a wave number >= 1, not '" + v + "'";
                return r;
            }
            o.loadWave = n;
        } else if (a == "--frame-rate") {
            if (!value(v) || !ParseFrameRate(v, o.frameRate, r.error)) return r;
        } else if (a == "--record") {
            if (!value(o.record)) return r;
            if (o.record.empty()) {
                r.error = "--record needs a file name";
                return r;
            }
        } else if (a == "--state-trace") {
            if (!value(o.stateTrace)) return r;
            if (o.stateTrace.empty()) {
                r.error = "--state-trace needs a file name";
                return r;
            }
        } else if (a == "--input") {
            if (!value(o.inputScript)) return r;
            if (o.inputScript.empty()) {
                r.error = "--input needs a file name";
                return r;
            }
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop because the two options may come in either order. If this rule and
    // the next are both broken, the caller gets the message of the next one.
    if (o.shotAtFrame && o.screenshot.empty()) r.error = "--shot-at-frame needs --screenshot";
    // Both would feed the same input queue.
    if (!o.inputScript.empty() && o.autoplay) r.error = "--input and --autoplay cannot be combined";
    return r;
}

} // namespace app
