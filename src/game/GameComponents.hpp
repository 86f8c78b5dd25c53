// Registers every game component type by name, for scene and template files.
#pragma once

namespace Zelvorn {
void RegisterGameComponents();
} // namespace Zelvorn
