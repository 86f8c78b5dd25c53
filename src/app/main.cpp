// brindlemoor: the game. See UsageText for the options.
#include "app/CommandLine.hpp"
#include "app/Runner.hpp"
#include "engine/Log.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brindlemoor: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    app::Options options = parsed.options;
    if (!options.headless) {
        // The window arrives with the presentation layer; until then every run is headless.
        std::fprintf(stderr, "brindlemoor: no window backend yet, running headless\n");
        options.headless = true;
    }
    return app::Run(options);
}
