/*
 * Loads JSON documents and object templates by path and keeps both in one process-wide state, so a
 * repeated request is answered from memory. A template request first fetches its document through
 * the document cache, then builds the object tree into the library scene and records its root by
 * path. Failures end in a null result and one report, and are not cached, so a later request tries
 * again. Changing the assets directory or resetting empties the caches, which ends the life of
 * document pointers handed out earlier.
 */
#include "engine/io/Resources.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/JsonLimits.hpp"
#include "engine/io/SceneIO.hpp"

#include <map>
#include <set>

namespace engine {

namespace {
struct ResourceState {
    std::string assetsDir = "assets";
    // LoadJson hands out pointers into this map; adding entries to a std::map does not move the
    // existing ones, so they hold until the map is cleared.
    std::map<std::string, Json> documents;
    std::map<std::string, Ref<GameObject>> prefabs;
    std::set<std::string> building; // templates whose object tree is being read
    std::unique_ptr<Scene> library;
};

ResourceState& R() {
    static ResourceState state;
    return state;
}

void Report(const std::string& message, std::string* why) {
    if (why)
        *why = message;
    else
        Log::Error(message);
}
} // namespace

void Resources::SetAssetsDir(std::string dir) {
    // Cache keys leave out the directory, so entries kept from the old one would answer for paths
    // in the new one.
    ResetForTests();
    R().assetsDir = std::move(dir);
}

const std::string& Resources::AssetsDir() { return R().assetsDir; }

bool Resources::IsSafePath(const std::string& path) {
    // A plain scan, not std::regex: libstdc++'s matcher recurses per character, so a long path from a
    // content file would overflow the stack.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char ch = path[i];
        if (ch == '/') {
            // Index i - 1 is in range: a leading '/' was refused above, so i is at least 1 here.
            if (path[i - 1] == '/') return false; // empty name
        } else if (!SceneManager::IsNameCharacter(ch) && ch != '-') {
            return false;
        }
    }
    return true;
}

std::string Resources::DocumentFile(const std::string& path) {
    return IsSafePath(path) ? R().assetsDir + "/" + path + ".json" : std::string();
}

const Json* Resources::LoadJson(const std::string& path, std::string* why) {
    // Only paths that passed the check below are ever stored, so a hit needs no check of its own.
    if (auto it = R().documents.find(path); it != R().documents.end()) return &it->second;
    const std::string file = DocumentFile(path);
    if (file.empty()) {
        Report("Resources: refused asset path '" + path + "'", why);
        return nullptr;
    }
    std::string unread;
    auto text = Files::ReadText(file, &unread);
    if (!text) {
        // The comparison relies on the exact reason text from Files::ReadText; if that wording
        // changes, a missing file is reported as "cannot be read".
        Report("Resources: asset '" + path + "' " +
                   (unread == "no such file" ? "not found (" + file
                                             : "cannot be read (" + file + ": " + unread) +
                   ")",
               why);
        return nullptr;
    }
    std::string problem;
    auto doc = JsonLimits::ParseOrExplain(*text, file, problem);
    if (!doc) {
        Report("Resources: " + problem, why);
        return nullptr;
    }
    return &R().documents.emplace(path, std::move(*doc)).first->second;
}

Scene& Resources::Library() {
    if (!R().library) R().library = std::make_unique<Scene>("Templates", false);
    return *R().library;
}

GameObject* Resources::LoadPrefab(const std::string& path, std::string* why) {
    if (auto it = R().prefabs.find(path); it != R().prefabs.end() && it->second) return it->second.get();
    const std::string docPath = "prefabs/" + path;
    if (!IsSafePath(path)) {
        Report("Resources: refused template path '" + path + "'", why);
        return nullptr;
    }
    // A template whose tree contains a copy of itself (directly or through others) would never end.
    if (R().building.count(path)) {
        Report("Resources: template '" + path + "' contains a copy of itself", why);
        return nullptr;
    }
    // Collecting the reason here keeps LoadJson from logging, so the failure is reported once, to
    // the caller's string or the log.
    std::string reason;
    const Json* doc = LoadJson(docPath, &reason);
    if (!doc) {
        Report(reason, why);
        return nullptr;
    }
    // The destructor takes the path out on return and on exception alike; a path left behind would
    // make later loads fail as self-containing.
    struct Building {
        std::string path;
        explicit Building(std::string p) : path(std::move(p)) { R().building.insert(path); }
        ~Building() { R().building.erase(path); }
    } building(path);
    try {
        return SceneIO::BuildTemplate(*doc, Library(), DocumentFile(docPath),
                                      [&](GameObject* root) { R().prefabs[path] = Ref<GameObject>(root); });
    } catch (const SerializeError& e) {
        // The callback may already have recorded the root, and a failed build must not be served
        // from the cache.
        R().prefabs.erase(path);
        Report(e.what(), why);
        return nullptr;
    } catch (const std::exception& e) {
        R().prefabs.erase(path);
        Report(DocumentFile(docPath) + ": " + e.what(), why);
        return nullptr;
    }
}

std::string Resources::PrefabPathOf(const GameObject& obj) {
    // Compares addresses with the recorded roots, so a child inside a template gives "".
    for (const auto& [path, ref] : R().prefabs)
        if (ref.get() == &obj) return path;
    return {};
}

void Resources::ResetForTests() {
    R().documents.clear();
    R().prefabs.clear();
    R().library.reset();
}

} // namespace engine
