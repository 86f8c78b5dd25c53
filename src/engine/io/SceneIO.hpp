// Object trees to and from JSON. An object entry is
//   {"name", "tag", "layer", "active", "position", "rotation", "scale",
//    "components": [{"type": "Camera", "enabled": true, <fields>}], "children": [<entries>]}
// or {"prefab": "towers/Cannon", <the same keys as overrides>}: a copy of a template whose listed
// components (matched by type) take the given fields. A scene file is {"objects": [<entries>]}.
#pragma once

#include "engine/io/Serialize.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

namespace SceneIO {
// Limits of one build, templates inside templates included (see docs/limits.md): levels of objects
// inside objects, and objects created.
inline constexpr int MaxDepth = 256;
inline constexpr std::size_t MaxObjects = 100000;

// Builds assets/scenes/<name>.json into a new scene, running no hooks; null with the reason.
std::unique_ptr<Scene> BuildScene(const std::string& name, std::string& why);
// Builds a scene from a parsed document; throws SerializeError naming file, object, component, field.
std::unique_ptr<Scene> BuildScene(const Json& doc, const std::string& name, const std::string& file);
// Builds one object entry as a template root in `scene` (no hooks run); throws SerializeError.
// `onRootBuilt` runs before references are read, so templates may refer to themselves.
GameObject* BuildTemplate(const Json& entry, Scene& scene, const std::string& file,
                          const std::function<void(GameObject*)>& onRootBuilt = {});

// Writes a whole scene / one object tree with every field.
Json WriteScene(const Scene& scene);
Json WriteObject(const GameObject& obj);

// Deep copy of `original` into `scene` under `parent`, running no hooks (Instantiate wraps it).
GameObject* CopyTree(const GameObject& original, Scene& scene, Transform* parent);
} // namespace SceneIO

} // namespace engine
