// The running world: the active scene, the scene of objects kept across loads, deferred destroys
// and scene loads, and the object-level operations of game code (create, copy, destroy, find).
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// ---- objects --------------------------------------------------------------------------------------

// A new empty object in the active scene (or under `parent`, in the parent's scene).
GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

// Deep-copies `original` and its subtree into the active scene (or under `parent`). References
// that pointed inside the copied tree point to the copy; others are unchanged. The first form
// keeps the original's local pose; the second places the copy at a world pose.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Copies the component's object and answers the matching component of the copy.
template <class T> T* Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation) {
    const GameObject& src = component.gameObject();
    GameObject* copy = Instantiate(src, position, rotation);
    // The copy has the original's live components in order; those destroyed this frame are left out.
    int index = src.LiveIndexOf(component);
    return index < 0 ? nullptr : static_cast<T*>(copy->components()[static_cast<std::size_t>(index)].get());
}

// Destruction happens at the end of the frame (after `delay` seconds of game time, if given):
// OnDisable and OnDestroy run, and every Ref to the object or its subtree reads empty.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Keeps the object's root alive when the active scene is replaced.
void DontDestroyOnLoad(GameObject& obj);

// The active scene and the kept objects, in that order.
std::vector<Scene*> LiveScenes();

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : LiveScenes())
        for (const auto& obj : s->objects()) {
            if (obj->IsDestroyed() || (!includeInactive && !obj->activeInHierarchy())) continue;
            if (T* t = obj->template GetComponent<T>()) return t;
        }
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : LiveScenes())
        for (const auto& obj : s->objects()) {
            if (obj->IsDestroyed() || (!includeInactive && !obj->activeInHierarchy())) continue;
            for (T* t : obj->template GetComponents<T>()) out.push_back(t);
        }
    return out;
}

// An active object by name, or by a path from a root ("Canvas/HUD").
GameObject* FindObject(std::string_view nameOrPath);
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

// ---- scenes ---------------------------------------------------------------------------------------

struct SceneManager {
    // Scene names are [A-Za-z0-9_]+; nothing else is loaded.
    static bool IsValidSceneName(const std::string& name);
    static bool IsNameCharacter(char ch); // [A-Za-z0-9_], locale-independent
    static Scene& GetActiveScene();
    // Requests assets/scenes/<name>.json; the switch happens at the end of the frame. A scene
    // that cannot be loaded is logged and the current one stays.
    static void LoadScene(const std::string& name);
    // Loads at once; on failure the current scene stays and the reason goes to `error` when given,
    // otherwise to the log (never both, so a refusal is reported once).
    static bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    // Replaces the active scene with an empty one (tests and tools).
    static Scene& CreateScene(const std::string& name);
    static const std::string& pendingScene();

    using LoadedHandler = std::function<void(Scene&)>;
    static int AddSceneLoaded(LoadedHandler handler);
    static void RemoveSceneLoaded(int id);
};

// Reading scene files and copying object trees belong to the file layer, which sits above the
// world; it plugs both in here once at start-up (RegisterEngineComponents does). Loading or copying
// before that is a wiring fault and aborts with a message.
struct SceneFiles {
    // assets/scenes/<name>.json as a new scene, no hooks run; null with the reason in `why`.
    std::unique_ptr<Scene> (*build)(const std::string& name, std::string& why) = nullptr;
    // A deep copy of `original` into `scene` under `parent`, no hooks run.
    GameObject* (*copy)(const GameObject& original, Scene& scene, Transform* parent) = nullptr;
};
void SetSceneFiles(SceneFiles files);

// ---- the frame loop -------------------------------------------------------------------------------

// One frame: input, fixed steps, Update, routines, LateUpdate, render, deferred destroys, pending
// scene load.
struct Engine {
    static void RunFrame(double realSeconds);
    static void SetRenderHook(std::function<void()> hook);
    // Calls OnApplicationPause(paused) on every active and enabled component of the running scenes.
    static void SendApplicationPause(bool paused);
    // Runs `work` once when the fixed step now running ends: after its routine pass, before the Start
    // of what it created, so it sees the whole step's state; outside a step it runs at once. A wave
    // save and its restore happen there, so a resumed game continues from the same step boundary.
    static void AtStepEnd(std::function<void()> work);
    // Called at the end of every fixed step, after the AtStepEnd work (a debugging trace).
    static void SetStepEndHook(std::function<void()> hook);
    // Scaled game time until fixed step `step` (counted from the first) falls due: a frame of that
    // length, at time scale 1, ends having run it.
    static double ScaledSecondsUntilStep(std::int64_t step);
    // The world back to its start state with no scene (engine::ResetAllForTests resets the rest).
    static void ResetForTests();

    // pieces of the loop, public for tests
    static void RunPendingStarts();
    static void ProcessDestroys();
};

namespace detail {
// Copies run no hooks until the whole tree exists; then Awake/OnEnable run on the copy.
struct LifecycleSuspension {
    LifecycleSuspension();
    ~LifecycleSuspension();
    static bool Active();
};
void QueueStart(Component& c);
void MoveSubtreeToScene(GameObject& root, Scene& target);
void ActivateScene(std::unique_ptr<Scene> scene);
} // namespace detail

} // namespace engine
