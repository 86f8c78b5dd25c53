#include "engine/io/SceneIO.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/JsonLimits.hpp"
#include "engine/io/Resources.hpp"

#include <algorithm>
#include <any>
#include <charconv>
#include <functional>
#include <map>

namespace engine {

namespace {

// A {"ref": ...} or {"idx": ...} inside the tree being read: from the scene's roots (the first
// name is a root object) or from a template root ("" is the root itself).
class TreeResolver final : public RefResolver {
public:
    explicit TreeResolver(const Scene* scene) : scene_(scene) {}
    explicit TreeResolver(GameObject* root) : root_(root) {}

    GameObject* ResolvePath(const Json& j) override {
        if (auto idx = j.find("idx"); idx != j.end() && idx->is_string())
            return ByIndexPath(idx->get<std::string>());
        auto ref = j.find("ref");
        if (ref == j.end() || !ref->is_string()) return nullptr;
        const std::string path = ref->get<std::string>();
        if (root_) {
            if (path.empty()) return root_;
            Transform* t = root_->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        return scene_ ? scene_->FindPath(path) : nullptr;
    }

    Object* ResolveExternal(int index) override {
        if (!externals || index < 0 || index >= static_cast<int>(externals->size())) return nullptr;
        return (*externals)[index].get();
    }

    const std::vector<Ref<Object>>* externals = nullptr;

private:
    GameObject* ByIndexPath(const std::string& path) const {
        if (!root_) return nullptr;
        Transform* t = &root_->transform();
        std::size_t pos = 0;
        while (pos < path.size()) {
            std::size_t end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            // Copies write these, but a file may hold anything: a bad index is a missing reference.
            int index = -1;
            auto [last, ec] = std::from_chars(path.data() + pos, path.data() + end, index);
            if (ec != std::errc() || last != path.data() + end) return nullptr;
            t = t->GetChild(index);
            if (!t) return nullptr;
            pos = end + 1;
        }
        return &t->gameObject();
    }

    const Scene* scene_ = nullptr;
    GameObject* root_ = nullptr;
};

Json WithComponent(Json node, const Object* target) {
    if (auto* c = dynamic_cast<const Component*>(target)) node["c"] = c->gameObject().LiveIndexOf(*c);
    return node;
}

const GameObject* OwnerOf(const Object* o) { return detail::OwnerOf(const_cast<Object*>(o)); }

// References in files: inside the scene by name path, templates by their path.
class FileEncoder final : public RefEncoder {
public:
    Json Encode(const Object* target) override {
        const GameObject* owner = OwnerOf(target);
        if (!owner) return nullptr;
        if (owner->scene() == &Resources::Library()) {
            std::string path = Resources::PrefabPathOf(owner->transform().root().gameObject());
            return path.empty() ? Json(nullptr) : Json{{"prefab", path}};
        }
        return WithComponent(Json{{"ref", owner->Path()}}, target);
    }
};

// References while copying: inside the copied tree by child indices, anything else kept as is.
class CopyEncoder final : public RefEncoder {
public:
    explicit CopyEncoder(const GameObject& root) : root_(root) {}

    Json Encode(const Object* target) override {
        const GameObject* owner = OwnerOf(target);
        if (!owner) return nullptr;
        if (owner->transform().IsChildOf(root_.transform())) {
            std::string path;
            for (const Transform* t = &owner->transform(); t != &root_.transform(); t = t->parent())
                path = std::to_string(t->GetSiblingIndex()) + (path.empty() ? "" : "/" + path);
            return WithComponent(Json{{"idx", path}}, target);
        }
        externals.emplace_back(const_cast<Object*>(target));
        return Json{{"ext", static_cast<int>(externals.size()) - 1}};
    }

    std::vector<Ref<Object>> externals;

private:
    const GameObject& root_;
};

// Size and height (levels below the root, the root being 1) of a built tree, walked without recursion.
struct TreeSize {
    std::size_t objects = 0;
    int height = 0;
};
TreeSize Measure(const GameObject& root) {
    TreeSize size;
    std::vector<std::pair<const Transform*, int>> todo{{&root.transform(), 1}};
    while (!todo.empty()) {
        auto [t, level] = todo.back();
        todo.pop_back();
        ++size.objects;
        size.height = std::max(size.height, level);
        for (const Transform* child : t->children())
            if (!child->IsDestroyed()) todo.emplace_back(child, level + 1);
    }
    return size;
}

// Templates are built while a scene or another template is being built (on their first use), each
// by its own builder: this is the object level at which the innermost one started, so the depth
// limit counts levels across files. Always back to 0 once the outermost build returns or throws.
struct BuildNesting {
    int depth = 0;
};
BuildNesting& Nesting() {
    static BuildNesting nesting;
    return nesting;
}
class NestedAt {
public:
    explicit NestedAt(int depth) : saved_(Nesting().depth) { Nesting().depth = depth; }
    ~NestedAt() { Nesting().depth = saved_; }
    NestedAt(const NestedAt&) = delete;
    NestedAt& operator=(const NestedAt&) = delete;

private:
    int saved_;
};

struct PendingRead {
    Component* component;
    const Json* node;
    std::string objectPath;
};

// The header of an object entry, visited like a component's fields: one list for reading, copying
// and writing. `active` goes through a local because activation runs through SetActive, `layer`
// because it is a field that notifies on assignment.
template <class Ar> void HeaderFields(Ar& ar, GameObject& go, bool& active) {
    ar("name", go.name);
    ar("tag", go.tag);
    int layer = go.layer;
    ar("layer", layer);
    go.layer = layer;
    ar("active", active);
    // The pose sits behind setters (they mark the cached world pose stale): visit copies, then set
    // it back only when the visit changed it, so visits that read leave the transform alone.
    Transform& t = go.transform();
    glm::vec3 position = t.localPosition(), scale = t.localScale();
    glm::quat rotation = t.localRotation();
    ar("position", position);
    ar("rotation", rotation);
    ar("scale", scale);
    if (position != t.localPosition() || rotation != t.localRotation() || scale != t.localScale())
        t.SetLocalPose(position, rotation, scale);
}

// Copies header fields in visiting order: a visit of the source takes each field's value, a visit
// of the copy assigns them (the same visitor gives the same order and types).
struct FieldValues {
    std::vector<std::any> values;
    template <class T> void operator()(const char*, T& field) { values.emplace_back(field); }
};
struct FieldAssigner {
    const std::vector<std::any>& from;
    std::size_t next = 0;
    template <class T> void operator()(const char*, T& field) {
        field = std::any_cast<const T&>(from[next++]);
    }
};

void CopyHeader(const GameObject& src, GameObject& dst) {
    FieldValues values;
    bool srcActive = src.activeSelf();
    HeaderFields(values, const_cast<GameObject&>(src), srcActive); // the visitor only reads here
    FieldAssigner assign{values.values};
    bool active = true;
    HeaderFields(assign, dst, active);
    dst.SetActive(active);
}

class TreeBuilder {
public:
    TreeBuilder(Scene& scene, std::string file)
        : scene_(scene), file_(std::move(file)), baseDepth_(Nesting().depth) {}

    // Object trees deeper than this are refused, counting the levels of templates inside templates:
    // each level is a few frames of recursion here.
    static constexpr int MaxDepth = SceneIO::MaxDepth;

    GameObject* Entry(const Json& e, Transform* parent, const std::string& parentPath, int localDepth = 0) {
        ReadContext ctx;
        ctx.file = file_;
        ctx.object = parentPath.empty() ? "<root>" : parentPath + "/?";
        if (!e.is_object()) ctx.Fail("expected an object entry, got " + detail::JsonKind(e));
        const int depth = baseDepth_ + localDepth;
        if (depth >= MaxDepth) ctx.Fail(TooDeep());

        GameObject* go = nullptr;
        if (auto p = e.find("prefab"); p != e.end()) {
            if (!p->is_string()) ctx.Fail("\"prefab\" must be a template path");
            std::string why;
            GameObject* tpl = nullptr;
            {
                NestedAt nested(depth + 1); // a template built now starts below this entry
                tpl = Resources::LoadPrefab(p->get<std::string>(), &why);
            }
            if (!tpl) {
                // Inside a template a failure passes up as it is: a chain of templates would otherwise
                // repeat every file of the chain in one message. The outermost file adds its own name.
                if (baseDepth_ > 0) throw SerializeError(why);
                ctx.Fail("template '" + p->get<std::string>() + "' " + why);
            }
            // Checked before copying: a template made of copies of copies can hold millions.
            const TreeSize size = Measure(*tpl);
            if (depth + size.height > MaxDepth) ctx.Fail(TooDeep());
            if (objects_ + size.objects > SceneIO::MaxObjects) ctx.Fail(TooMany());
            objects_ += size.objects;
            go = SceneIO::CopyTree(*tpl, scene_, parent);
        } else {
            if (++objects_ > SceneIO::MaxObjects) ctx.Fail(TooMany());
            go = scene_.Adopt(std::make_unique<GameObject>("GameObject"));
            if (parent) go->transform().SetParent(parent, false);
        }

        JsonReader r(e, ctx);
        r("name", go->name); // first, so that a fault in any other field names the object
        ctx.object = parentPath.empty() ? go->name : parentPath + "/" + go->name;
        bool active = go->activeSelf();
        HeaderFields(r, *go, active);
        if (go->layer < 0 || go->layer > 31) {
            ctx.fieldPath = {"layer"};
            ctx.Fail("layer must be 0..31");
        }
        go->SetActive(active);

        if (auto comps = e.find("components"); comps != e.end()) {
            if (!comps->is_array()) ctx.Fail("\"components\" must be an array");
            // The n-th entry of a type overrides the template's n-th component of that type; past
            // those (and on objects that are no copy) every entry adds a component.
            const std::size_t fromTemplate = go->components().size();
            std::map<std::string, int> seen;
            for (const Json& c : *comps) AddComponentEntry(*go, c, ctx, fromTemplate, seen);
        }
        if (auto children = e.find("children"); children != e.end()) {
            if (!children->is_array()) ctx.Fail("\"children\" must be an array");
            for (const Json& child : *children) Entry(child, &go->transform(), ctx.object, localDepth + 1);
        }
        return go;
    }

    void ReadFields(RefResolver& resolver) {
        for (const PendingRead& p : pending_) {
            ReadContext ctx;
            ctx.file = file_;
            ctx.object = p.objectPath;
            ctx.component = p.component->typeName();
            ctx.resolver = &resolver;
            JsonReader r(*p.node, ctx);
            p.component->Visit(r);
        }
    }

private:
    static std::string TooDeep() {
        return "objects are nested more than " + std::to_string(MaxDepth) +
               " levels deep (templates included)";
    }
    static std::string TooMany() {
        return "builds more than " + std::to_string(SceneIO::MaxObjects) + " objects (templates included)";
    }

    void AddComponentEntry(GameObject& go, const Json& c, ReadContext& ctx, std::size_t fromTemplate,
                           std::map<std::string, int>& seen) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            ctx.Fail("a component entry needs a \"type\" string");
        const std::string type = c["type"].get<std::string>();
        ctx.component = type;
        if (type == Transform::TypeName) ctx.Fail("the transform is given by position, rotation and scale");
        Component* comp = nullptr;
        int nth = seen[type]++;
        for (std::size_t i = 1; i < fromTemplate && !comp; ++i)
            if (type == go.components()[i]->typeName() && nth-- == 0) comp = go.components()[i].get();
        if (!comp) {
            auto made = ComponentRegistry::Create(type);
            if (!made) ctx.Fail("unknown component type '" + type + "'");
            comp = go.AddComponent(std::move(made));
        }
        if (auto en = c.find("enabled"); en != c.end()) {
            if (!en->is_boolean()) {
                ctx.fieldPath = {"enabled"};
                ctx.Fail("expected a boolean, got " + detail::JsonKind(*en));
            }
            comp->SetEnabled(en->get<bool>());
        }
        pending_.push_back({comp, &c, ctx.object});
        ctx.component.clear();
    }

    Scene& scene_;
    std::string file_;
    int baseDepth_;
    std::size_t objects_ = 0;
    std::vector<PendingRead> pending_;
};

GameObject* Mirror(const GameObject& src, Scene& scene, Transform* parent,
                   std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject* copy = scene.Adopt(std::make_unique<GameObject>());
    CopyHeader(src, *copy);
    Transform& t = copy->transform();
    if (parent) t.SetParent(parent, false);
    const auto& comps = src.components();
    for (std::size_t i = 1; i < comps.size(); ++i) {
        if (comps[i]->IsDestroyed()) continue;
        auto c = comps[i]->NewOfSameType();
        c->SetEnabled(comps[i]->enabled());
        copy->AddComponent(std::move(c));
    }
    pairs.emplace_back(&src, copy);
    for (Transform* child : src.transform().children())
        if (!child->IsDestroyed()) Mirror(child->gameObject(), scene, &t, pairs);
    return copy;
}

} // namespace

GameObject* SceneIO::CopyTree(const GameObject& original, Scene& scene, Transform* parent) {
    detail::LifecycleSuspension suspended;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject* root = Mirror(original, scene, parent, pairs);

    CopyEncoder encoder(original);
    TreeResolver resolver(root);
    resolver.externals = &encoder.externals;
    for (auto& [src, dst] : pairs) {
        const auto& from = src->components();
        std::size_t k = 1;
        for (std::size_t i = 1; i < from.size(); ++i) {
            if (from[i]->IsDestroyed()) continue;
            Json fields = Json::object();
            JsonWriter w(fields, &encoder);
            const_cast<Component&>(*from[i]).Visit(w); // the visitor is shared with reading
            ReadContext ctx;
            ctx.file = "copy of '" + original.name + "'";
            ctx.object = dst->Path();
            ctx.component = from[i]->typeName();
            ctx.resolver = &resolver;
            JsonReader r(fields, ctx);
            dst->components()[k++]->Visit(r);
        }
    }
    return root;
}

std::unique_ptr<Scene> SceneIO::BuildScene(const Json& doc, const std::string& name,
                                           const std::string& file) {
    detail::LifecycleSuspension suspended;
    auto scene = std::make_unique<Scene>(name, true);
    ReadContext ctx;
    ctx.file = file;
    if (!doc.is_object()) ctx.Fail("a scene file holds an object with \"objects\"");
    TreeBuilder builder(*scene, file);
    if (auto objects = doc.find("objects"); objects != doc.end()) {
        if (!objects->is_array()) ctx.Fail("\"objects\" must be an array");
        for (const Json& e : *objects) builder.Entry(e, nullptr, "");
    }
    TreeResolver resolver(scene.get());
    builder.ReadFields(resolver);
    return scene;
}

std::unique_ptr<Scene> SceneIO::BuildScene(const std::string& name, std::string& why) {
    if (!SceneManager::IsValidSceneName(name)) {
        why = "scene name '" + name + "' is not valid: use letters, digits and '_' only";
        return nullptr;
    }
    const std::string file = Resources::AssetsDir() + "/scenes/" + name + ".json";
    std::string unread;
    auto text = Files::ReadText(file, &unread);
    if (!text) {
        why = "Scene '" + name + "' " +
              (unread == "no such file" ? "not found (" + file : "cannot be read (" + file + ": " + unread) +
              ")";
        return nullptr;
    }
    auto doc = JsonLimits::ParseOrExplain(*text, file, why);
    if (!doc) return nullptr;
    try {
        return BuildScene(*doc, name, file);
    } catch (const SerializeError& e) {
        why = e.what();
    } catch (const std::exception& e) {
        why = file + ": " + e.what();
    }
    return nullptr;
}

GameObject* SceneIO::BuildTemplate(const Json& entry, Scene& scene, const std::string& file,
                                   const std::function<void(GameObject*)>& onRootBuilt) {
    detail::LifecycleSuspension suspended;
    TreeBuilder builder(scene, file);
    GameObject* root = builder.Entry(entry, nullptr, "");
    if (onRootBuilt) onRootBuilt(root);
    TreeResolver resolver(root);
    builder.ReadFields(resolver);
    return root;
}

Json SceneIO::WriteObject(const GameObject& obj) {
    FileEncoder encoder;
    std::function<Json(const GameObject&)> write = [&](const GameObject& o) {
        Json e = Json::object();
        JsonWriter w(e, &encoder);
        bool active = o.activeSelf();
        HeaderFields(w, const_cast<GameObject&>(o), active); // a writer only reads the fields
        Json comps = Json::array();
        for (std::size_t i = 1; i < o.components().size(); ++i) {
            Component& c = *o.components()[i];
            if (c.IsDestroyed()) continue;
            Json cj = {{"type", c.typeName()}, {"enabled", c.enabled()}};
            JsonWriter cw(cj, &encoder);
            c.Visit(cw);
            comps.push_back(std::move(cj));
        }
        e["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* child : o.transform().children())
            if (!child->IsDestroyed()) children.push_back(write(child->gameObject()));
        e["children"] = std::move(children);
        return e;
    };
    return write(obj);
}

Json SceneIO::WriteScene(const Scene& scene) {
    Json objects = Json::array();
    for (GameObject* root : scene.rootObjects()) objects.push_back(WriteObject(*root));
    return Json{{"objects", std::move(objects)}};
}

} // namespace engine
