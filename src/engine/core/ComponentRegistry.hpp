// Component types by name, so that scene and template files can name them ("type": "Camera").
// Each library registers its types once at start-up (RegisterEngineComponents, and the game's own).
#pragma once

#include "engine/core/Component.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine::ComponentRegistry {

using Factory = std::unique_ptr<Component> (*)();

void Add(const std::string& typeName, Factory factory);
template <class T> void Register() {
    Add(T::TypeName, [] { return std::unique_ptr<Component>(new T()); });
}
// A new component of the named type, or null when the type is unknown.
std::unique_ptr<Component> Create(const std::string& typeName);
bool Has(const std::string& typeName);
std::vector<std::string> Names();

} // namespace engine::ComponentRegistry

namespace engine {
// Registers the engine's own component types and plugs the scene file layer into the world
// (SetSceneFiles); safe to call more than once.
void RegisterEngineComponents();
} // namespace engine
