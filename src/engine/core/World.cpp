#include "engine/core/World.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// The target is held by Ref, so an entry may outlive the object it names; ProcessDestroys skips
// those that come back empty.
struct PendingDestroy {
    Ref<Object> target;
    double due; // game time; -inf for "this frame"
};

struct WorldState {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept; // objects marked DontDestroyOnLoad, after the first load
    std::vector<Ref<GameObject>> keepRoots;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<PendingDestroy> pendingDestroys;
    // scratch lists that keep their capacity from destroy to destroy
    std::vector<PendingDestroy> dueDestroys;
    std::vector<GameObject*> subtreeScratch;
    std::string pendingScene;
    std::vector<std::pair<int, SceneManager::LoadedHandler>> loadedHandlers;
    int nextHandlerId = 1;
    int suspension = 0;
    FrameClock clock;
    std::function<void()> renderHook;
    std::vector<std::function<void()>> stepEndWork;
    std::array<std::vector<Component*>, Component::kStepPhases - 1> laterPhases; // reused each step
    std::function<void()> stepEndHook;
};

// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
WorldState& W() {
    static WorldState state;
    return state;
}

// Installed once at start-up and kept across test resets, like the component table.
SceneFiles& Files() {
    static SceneFiles files;
    return files;
}

const SceneFiles& InstalledSceneFiles() {
    const SceneFiles& f = Files();
    if (!f.build || !f.copy) {
        // A program that loads or copies objects without the file layer is wired wrongly: say so loudly.
        Log::Error("SceneFiles not installed: call RegisterEngineComponents() at start-up");
        std::abort();
    }
    return f;
}

// Lists a parent before its children; the callers rely on having the full list before they change
// any links or owners.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
}

// New objects go to the parent's scene, or to the active scene when there is no parent.
Scene& SceneFor(Transform* parent) {
    if (parent && parent->gameObject().scene()) return *parent->gameObject().scene();
    return SceneManager::GetActiveScene();
}

// LiveScenes without a vector, for the per-frame passes: the active scene, then the kept one (either
// may be null).
std::array<Scene*, 2> FrameScenes() { return {W().active.get(), W().kept.get()}; }

// Only roots are compared, so a whole hierarchy is kept or dropped together, and an object moved
// under a kept root counts as kept too.
bool IsKept(GameObject& obj) {
    Transform& root = obj.transform().root();
    for (auto& r : W().keepRoots)
        if (r.get() == &root.gameObject()) return true;
    return false;
}

} // namespace

// ---- destruction ----------------------------------------------------------------------------------

namespace detail {

// The world's one way into object internals: activation, the frame loop's view of a component's
// state, and destruction.
struct WorldInternals {
    static void Activate(GameObject& obj) { obj.NotifyActivated(); }

    static bool Runs(const Component& c) { return c.enabled_ && c.started_ && c.enableNotified_; }
    // Switched on during the step now running: it joins from the next step.
    static bool RunsThisStep(const Component& c) {
        return Runs(c) && c.enabledOnStep_ != Time::fixedStepCount;
    }
    static bool Started(const Component& c) { return c.started_; }
    static unsigned Hooks(const Component& c) { return c.frameHooks_; }
    static void Start(Component& c) {
        c.started_ = true;
        c.Start();
    }
    static bool HasRoutines(const Component& c) {
        for (const auto& slot : c.routines_)
            if (!slot->stopped) return true;
        return false;
    }
    static void RunRoutines(Component& c) {
        if (!c.routines_.empty()) c.RunRoutines();
    }

    static void DestroyObjectNow(GameObject& root) {
        if (root.IsDestroyed()) return;
        root.NoteTreeChange();
        // The scratch list is borrowed, so a destroy nested in a hook gets a list of its own.
        std::vector<GameObject*> subtree = std::move(W().subtreeScratch);
        subtree.clear();
        CollectSubtree(root, subtree);
        if (root.scene_ && root.scene_->live()) {
            for (GameObject* o : subtree)
                for (std::size_t i = 0; i < o->components_.size(); ++i)
                    o->DeactivateComponent(*o->components_[i], GameObject::Routines::Stop);
            for (GameObject* o : subtree)
                for (std::size_t i = 0; i < o->components_.size(); ++i) {
                    Component& c = *o->components_[i];
                    if (c.awoken_ && !c.IsDestroyed()) c.OnDestroy();
                }
        }
        root.transform().DetachFromParent();
        for (GameObject* o : subtree) {
            for (auto& c : o->components_) c->MarkDestroyed();
            o->MarkDestroyed();
            o->transform().CollidersChanged(); // colliders still listed no longer count
            if (o->scene_) o->scene_->NoteObjectDestroyed(*o);
        }
        W().subtreeScratch = std::move(subtree);
    }

    static void DestroyComponentNow(Component& c) {
        if (c.IsDestroyed()) return;
        if (dynamic_cast<Transform*>(&c)) {
            Log::Error("Cannot destroy the Transform of '" + c.gameObject().name + "'");
            return;
        }
        GameObject& owner = c.gameObject();
        owner.NoteTreeChange();
        if (owner.scene() && owner.scene()->live()) {
            owner.DeactivateComponent(c, GameObject::Routines::Stop);
            if (c.awoken_) c.OnDestroy();
        }
        c.MarkDestroyed();
        owner.transform().CollidersChanged();
        if (Scene* s = c.gameObject().scene()) s->NoteComponentDestroyed(c.gameObject());
    }
};

LifecycleSuspension::LifecycleSuspension() { ++W().suspension; }
LifecycleSuspension::~LifecycleSuspension() { --W().suspension; }
bool LifecycleSuspension::Active() { return W().suspension > 0; }

void QueueStart(Component& c) { W().pendingStarts.emplace_back(&c); }

void MoveSubtreeToScene(GameObject& root, Scene& target) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        Scene* from = o->scene();
        // Objects already in the target stay put, which keeps their place in its creation order.
        if (from == &target) continue;
        // Release gives up ownership and Adopt takes it at once, so the object's address does not
        // change and the hierarchy links stay valid.
        std::unique_ptr<GameObject> owned = from ? from->Release(o) : nullptr;
        if (owned) target.Adopt(std::move(owned));
    }
}

void UnloadScene(Scene& scene) {
    // Kept roots move to the scene of kept objects; everything else is destroyed with its hooks.
    for (GameObject* root : scene.rootObjects()) {
        if (!IsKept(*root)) continue;
        if (!W().kept) W().kept = std::make_unique<Scene>("DontDestroyOnLoad", true);
        MoveSubtreeToScene(*root, *W().kept);
    }
    // The roots are collected anew, so the ones just moved to the kept scene are no longer among
    // them.
    for (GameObject* root : scene.rootObjects()) WorldInternals::DestroyObjectNow(*root);
    scene.RemoveDestroyed();
}

void ActivateScene(std::unique_ptr<Scene> scene) {
    if (W().active) {
        // The old scene is still the active one while its OnDestroy hooks run; the reset
        // afterwards frees whatever it still holds.
        UnloadScene(*W().active);
        W().active.reset();
    }
    // Installed before activation, so that objects created without a parent by the new scene's
    // hooks land in the new scene.
    W().active = std::move(scene);
    Scene& s = *W().active;
    for (GameObject* root : s.rootObjects()) WorldInternals::Activate(*root);
    auto handlers = W().loadedHandlers; // a handler may add or remove handlers
    for (auto& [id, h] : handlers) h(s);
}

} // namespace detail

// Queues the object for ProcessDestroys. At game time 5 a delay of 2 is due at 7; a delay of zero
// or less is due at minus infinity, so the next pass takes it. The clock is scaled game time, so a
// time scale of 0 also holds back delayed destroys.
void Destroy(GameObject* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    double due =
        delay > 0 ? static_cast<double>(Time::time) + delay : -std::numeric_limits<double>::infinity();
    W().pendingDestroys.push_back({Ref<Object>(obj), due});
}

void Destroy(Component* component, float delay) {
    if (!component || component->IsDestroyed()) return;
    double due =
        delay > 0 ? static_cast<double>(Time::time) + delay : -std::numeric_limits<double>::infinity();
    W().pendingDestroys.push_back({Ref<Object>(component), due});
}

void DontDestroyOnLoad(GameObject& obj) {
    // The root is marked even when a child is passed in, because a scene change moves whole
    // hierarchies.
    GameObject& root = obj.transform().root().gameObject();
    if (!IsKept(root)) W().keepRoots.emplace_back(&root);
}

// ---- objects --------------------------------------------------------------------------------------

GameObject* CreateObject(std::string name, Transform* parent) {
    return SceneFor(parent).CreateObject(std::move(name), parent);
}

std::vector<Scene*> LiveScenes() {
    std::vector<Scene*> out;
    if (W().active) out.push_back(W().active.get());
    if (W().kept) out.push_back(W().kept.get());
    return out;
}

GameObject* FindObject(std::string_view nameOrPath) {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (Scene* s : LiveScenes()) {
        if (isPath) {
            GameObject* o = s->FindPath(nameOrPath);
            // FindPath returns only the first match of a scene and ignores activity, so an
            // inactive match sends the search to the next scene. The search by plain name instead
            // goes on past inactive objects.
            if (o && o->activeInHierarchy()) return o;
            continue;
        }
        for (const auto& o : s->objects())
            if (!o->IsDestroyed() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* FindWithTag(const std::string& tag) {
    for (Scene* s : LiveScenes())
        for (const auto& o : s->objects())
            if (!o->IsDestroyed() && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* s : LiveScenes())
        for (const auto& o : s->objects())
            if (!o->IsDestroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---- scenes ---------------------------------------------------------------------------------------

bool SceneManager::IsValidSceneName(const std::string& name) {
    // A plain scan, not std::regex, whose matcher recurses per character and overflows on long names.
    return !name.empty() && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

// Spelled out as ranges so that the answer does not depend on the locale, as it could with
// std::isalnum.
bool SceneManager::IsNameCharacter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// Creates an empty scene on demand, so callers always get a valid reference, even before the first
// load.
Scene& SceneManager::GetActiveScene() {
    if (!W().active) W().active = std::make_unique<Scene>("Untitled", true);
    return *W().active;
}

// Only records the name; RunFrame loads it at the end of the frame. A second call in the same
// frame replaces the first, and an empty name cancels the request.
void SceneManager::LoadScene(const std::string& name) { W().pendingScene = name; }

const std::string& SceneManager::pendingScene() { return W().pendingScene; }

void SetSceneFiles(SceneFiles files) { Files() = files; }

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    std::string why;
    // Built before the current scene is touched, so a failed load leaves the running scene as it
    // was.
    std::unique_ptr<Scene> scene = InstalledSceneFiles().build(name, why);
    if (!scene) {
        // Reported once: to a caller who asked for the reason, otherwise to the log.
        if (error)
            *error = why;
        else
            Log::Error(why);
        return false;
    }
    detail::ActivateScene(std::move(scene));
    return true;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    detail::ActivateScene(std::make_unique<Scene>(name, true));
    return *W().active;
}

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
    // Ids only count up, so the id of a removed handler does not come to name a later one.
    int id = W().nextHandlerId++;
    W().loadedHandlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(W().loadedHandlers, [id](const auto& p) { return p.first == id; });
}

// ---- the frame loop -------------------------------------------------------------------------------

namespace {

// Walks the components that have the hook `bit` on the active objects listed for it. An object
// destroyed or inactive leaves the list (switching it on lists it again), and so does one whose
// routines have all ended (starting one lists it again).
template <class Hook> void ForEachRunning(unsigned bit, Hook hook) {
    for (Scene* s : FrameScenes()) {
        if (!s) continue;
        s->ForEachListed(bit, [bit, &hook](GameObject& o) {
            if (o.IsDestroyed() || !o.activeInHierarchy()) return false;
            for (std::size_t j = 0; j < o.components().size(); ++j) {
                Component* c = o.components()[j].get();
                if ((detail::WorldInternals::Hooks(*c) & bit) && !c->IsDestroyed()) hook(*c);
            }
            if (bit != detail::HookRoutines) return true;
            for (const auto& c : o.components())
                if (detail::WorldInternals::HasRoutines(*c)) return true;
            return false;
        });
    }
}

// FixedUpdate phase by phase in one walk: phase 0 runs as it is met, the later phases are listed and
// run after it in their order. Nothing is removed before the frame's end, so the listed pointers hold;
// a component switched off or destroyed meanwhile is passed over.
void RunFixedUpdatePass() {
    auto& later = W().laterPhases;
    for (auto& list : later) list.clear();
    ForEachRunning(detail::HookFixedUpdate, [&later](Component& c) {
        const int phase = std::clamp(c.StepPhase(), 0, Component::kStepPhases - 1);
        if (phase > 0)
            later[static_cast<std::size_t>(phase - 1)].push_back(&c);
        else if (detail::WorldInternals::RunsThisStep(c))
            c.FixedUpdate();
    });
    for (auto& list : later)
        for (Component* c : list)
            if (!c->IsDestroyed() && !c->gameObject().IsDestroyed() && c->gameObject().activeInHierarchy() &&
                detail::WorldInternals::RunsThisStep(*c))
                c->FixedUpdate();
}

// Work queued during the step may queue more: walk by index.
void RunStepEndWork() {
    WorldState& w = W();
    for (std::size_t i = 0; i < w.stepEndWork.size(); ++i) {
        std::function<void()> work = std::move(w.stepEndWork[i]);
        work();
    }
    w.stepEndWork.clear();
    if (w.stepEndHook) w.stepEndHook();
}

void RunRoutinePass() {
    ForEachRunning(detail::HookRoutines, [](Component& c) { detail::WorldInternals::RunRoutines(c); });
    RoutineGraveyard::Flush();
}

} // namespace

void Engine::RunPendingStarts() {
    auto& pending = W().pendingStarts;
    // Start hooks may enable further components: walk by index until none is left.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // The entry may be empty by now, already started or disabled again; such entries are
        // simply dropped when the list is cleared.
        Component* c = pending[i].get();
        if (c && !detail::WorldInternals::Started(*c) && c->isActiveAndEnabled())
            detail::WorldInternals::Start(*c);
    }
    pending.clear();
}

void Engine::ProcessDestroys() {
    auto& pending = W().pendingDestroys;
    auto& due = W().dueDestroys;
    // OnDestroy hooks may destroy more: repeat until nothing due is left.
    for (bool again = true; again;) {
        again = false;
        // Both lists keep the order of the Destroy calls.
        due.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (pending[i].due <= Time::time)
                due.push_back(std::move(pending[i]));
            else if (kept++ != i)
                pending[kept - 1] = std::move(pending[i]);
        }
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.end());
        for (auto& d : due) {
            Object* o = d.target.get();
            if (!o) continue;
            again = true;
            if (auto* go = dynamic_cast<GameObject*>(o))
                detail::WorldInternals::DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                detail::WorldInternals::DestroyComponentNow(*c);
        }
    }
    due.clear();
    for (Scene* s : FrameScenes())
        if (s) s->RemoveDestroyed();
    std::erase_if(W().keepRoots, [](const Ref<GameObject>& r) { return !r; });
}

void Engine::RunFrame(double realSeconds) {
    WorldState& w = W();
    int steps = w.clock.BeginFrame(realSeconds);
    Input::BeginFrame();
    if (Input::current().appEnteredBackground) SendApplicationPause(true);
    if (Input::current().appEnteredForeground) SendApplicationPause(false);
    RunPendingStarts();
    for (int i = 0; i < steps; ++i) {
        w.clock.BeginFixedStep();
        RunFixedUpdatePass();
        RunRoutinePass(); // the waits on game time
        RunStepEndWork();
        w.clock.EndFixedStep();
        RunPendingStarts();
    }
    ForEachRunning(detail::HookUpdate, [](Component& c) {
        if (detail::WorldInternals::Runs(c)) c.Update();
    });
    RunRoutinePass(); // the waits on frames and real time
    ForEachRunning(detail::HookLateUpdate, [](Component& c) {
        if (detail::WorldInternals::Runs(c)) c.LateUpdate();
    });
    if (w.renderHook) w.renderHook();
    ProcessDestroys();
    RoutineGraveyard::Flush();
    if (!w.pendingScene.empty()) {
        std::string name = std::exchange(w.pendingScene, std::string());
        SceneManager::LoadSceneNow(name);
    }
}

void Engine::SendApplicationPause(bool paused) {
    for (Scene* s : FrameScenes()) {
        if (!s) continue;
        // Handlers may create objects (a screen opening); they are appended and told as well.
        for (std::size_t i = 0; i < s->objects().size(); ++i) {
            GameObject* o = s->objects()[i].get();
            if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
            for (std::size_t j = 0; j < o->components().size(); ++j) {
                Component* c = o->components()[j].get();
                if (!c->IsDestroyed() && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
            }
        }
    }
}

void Engine::SetRenderHook(std::function<void()> hook) { W().renderHook = std::move(hook); }

void Engine::AtStepEnd(std::function<void()> work) {
    if (!Time::inFixedStep) {
        work();
        return;
    }
    W().stepEndWork.push_back(std::move(work));
}

void Engine::SetStepEndHook(std::function<void()> hook) { W().stepEndHook = std::move(hook); }

double Engine::ScaledSecondsUntilStep(std::int64_t step) { return W().clock.SecondsUntilStep(step); }

void Engine::ResetForTests() {
    WorldState& w = W();
    w.active.reset();
    w.kept.reset();
    w.keepRoots.clear();
    w.pendingStarts.clear();
    w.pendingDestroys.clear();
    w.dueDestroys.clear();
    w.pendingScene.clear();
    w.loadedHandlers.clear();
    w.suspension = 0;
    w.clock.Reset();
    w.renderHook = nullptr;
    w.stepEndWork.clear();
    w.stepEndHook = nullptr;
    RoutineGraveyard::Flush();
}

} // namespace engine

namespace engine {

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = InstalledSceneFiles().copy(original, SceneFor(parent), parent);
    // Activated only once the copy is complete and under its parent, so its hooks do not see a
    // half-built object.
    detail::WorldInternals::Activate(*copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* copy = InstalledSceneFiles().copy(original, SceneFor(parent), parent);
    // The pose is in world space even under a parent, and it is set before activation so that the
    // first hooks already find the object in place.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    detail::WorldInternals::Activate(*copy);
    return copy;
}

} // namespace engine
