// brindlemoor: the game. See UsageText for the options.
#include "app/CommandLine.hpp"
#include "app/Runner.hpp"
#include "app/Validate.hpp"
#include "engine/Log.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    // A bad command line prints the usage on stderr with status 2; asking for help below prints it
    // on stdout with status 0.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brindlemoor: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    // Tested before validate, so help wins when both options are given.
    if (parsed.options.help) {
        std::printf("%s", app::UsageText().c_str());
        return 0;
    }
    if (parsed.options.validate) return app::Validate(parsed.options);
    return app::Run(parsed.options);
}
