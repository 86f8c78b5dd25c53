// Runs the game: loads the first scene and drives the frame loop on the virtual clock (headless)
// until the requested game time or frame count; answers the process exit status.
#pragma once

#include "app/CommandLine.hpp"

namespace app {

// Exit statuses: 0 ran, 2 refused input (bad option, scene name or scene file).
int Run(const Options& options);

} // namespace app
