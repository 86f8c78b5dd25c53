// brindlemoor --validate: checks the content of the assets folder (--assets, default the source
// tree's) and prints one line per problem on stdout, each naming its file and field.
#pragma once

#include "app/CommandLine.hpp"

namespace app {

// Exit statuses: 0 the content is clean, 2 it has problems (or the data folder cannot be used).
// Levels are started to be checked, which makes their save folders: without --data-dir they go into
// a scratch folder that is removed afterwards, so the player's own folder is never touched.
int Validate(const Options& options);

} // namespace app
