// Stored assets by path, read from the assets directory and cached for the process: JSON
// documents ("DB/TowerDB" -> <assets>/DB/TowerDB.json) and object templates ("towers/Cannon" ->
// <assets>/prefabs/towers/Cannon.json). Templates are real object trees kept in a library scene
// that never runs, so game code can read their components; Instantiate copies them into play.
// Paths are relative, of [A-Za-z0-9_-] names separated by '/'; anything else is refused.
#pragma once

#include "engine/io/Serialize.hpp"

#include <optional>
#include <string>

namespace engine {

class GameObject;
class Scene;

namespace Resources {
void SetAssetsDir(std::string dir);
const std::string& AssetsDir();

bool IsSafePath(const std::string& path);
// Absolute file path of a document; "" for an unsafe path.
std::string DocumentFile(const std::string& path);

// The parsed document at `path`, or nothing (with one log line, or the reason in `why`).
const Json* LoadJson(const std::string& path, std::string* why = nullptr);
// The root object of the template at `path`, or null (with one log line, or the reason in `why`).
GameObject* LoadPrefab(const std::string& path, std::string* why = nullptr);
// The template path a library object was loaded from, or "" for objects that are not templates.
std::string PrefabPathOf(const GameObject& obj);

Scene& Library();
void ResetForTests(); // drops the caches and the library; the assets directory stays
} // namespace Resources

} // namespace engine
