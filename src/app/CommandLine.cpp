#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {
template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
} // namespace

std::string UsageText() {
    return "usage: brindlemoor [--headless] [--scene NAME] [--seconds S] [--frames N] [--seed N]\n"
           "                   [--data-dir DIR] [--assets DIR]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number >= 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            std::uint32_t n = 0;
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number 0..4294967295, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

} // namespace app
