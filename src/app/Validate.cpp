/*
 * Runs the content checks without entering the game: registers the component types, sets the
 * assets and data folders, prints what the validator returns and turns it into an exit status.
 * Registration and both folders come before ValidateAll, because the levels it starts rely on
 * them.
 */
#include "app/Validate.hpp"

#include "app/AppComponents.hpp"
#include "engine/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Resources.hpp"
#include "game/content/ContentValidator.hpp"
#include "game/util/GameRegistration.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace app {

namespace {

// A fresh folder of its own under the system's temporary folder, or "" when none can be made.
std::string MakeValidationDataDir() {
    // mkdtemp overwrites the six X in place, so on success pattern already holds the path of the
    // new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "brindlemoor-validate-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

int Validate(const Options& o) {
    engine::Log::SetConsoleLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    RegisterAppComponents();
    engine::Resources::SetAssetsDir(o.assetsDir.empty() ? BRINDLEMOOR_SOURCE_ASSETS : o.assetsDir);
    // Stays empty when the caller named a data folder; the removal at the end tests this, so only
    // a folder made here is deleted.
    const std::string scratch = o.dataDir.empty() ? MakeValidationDataDir() : "";
    const std::string dataDir = o.dataDir.empty() ? scratch : o.dataDir;
    std::string why;
    if (dataDir.empty() || !engine::Files::CreateDirectory(dataDir, &why)) {
        std::fprintf(stderr, "brindlemoor: no data folder to start levels in: %s\n",
                     dataDir.empty() ? "cannot make a temporary one" : why.c_str());
        return 2;
    }
    engine::Files::SetDataDir(dataDir);
    engine::Audio::Init(true);

    const std::vector<std::string> problems = Zelvorn::ContentValidator::ValidateAll();
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    std::printf("validate: %zu problem(s) in %s\n", problems.size(), engine::Resources::AssetsDir().c_str());
    std::fflush(stdout);

    engine::Audio::Shutdown();
    if (!scratch.empty()) {
        // With an error code, a failed removal does not throw and the exit status still tells
        // about the content.
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return problems.empty() ? 0 : 2;
}

} // namespace app
