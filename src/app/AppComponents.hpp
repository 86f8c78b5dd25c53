// Registers the component types that live in the app itself (the sandbox's demo script).
#pragma once

namespace app {
void RegisterAppComponents();
} // namespace app
