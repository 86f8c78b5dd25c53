// The one field visitor used for every component and record: a type declares
//     template <class Ar> void Fields(Ar& ar) { ar("gridSize", gridSize); ... }
// and JsonReader / JsonWriter walk it. Reading keeps the constructor default for a missing key and
// throws SerializeError for a wrong type or a dangling reference; the message names the file,
// object, component and field. References are written {"ref": "Child/Sub"} (a path inside the
// same tree or scene) or {"prefab": "towers/Cannon"} (an object template).
#pragma once

#include "engine/core/Ref.hpp"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;
class Transform;

struct SerializeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a reference found while reading points.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // {"ref": path} or {"idx": "0/2", "c": n}: an object of the tree being read, or null.
    virtual GameObject* ResolvePath(const Json& refNode) = 0;
    // {"prefab": path}: the root of an object template, or null (with the reason in `why`).
    virtual GameObject* ResolvePrefab(const std::string& path, std::string& why);
    // {"ext": n}: an object outside the copied tree (only while copying).
    virtual Object* ResolveExternal(int) { return nullptr; }
};

// How a reference is written.
class RefEncoder {
public:
    virtual ~RefEncoder() = default;
    virtual Json Encode(const Object* target) = 0;
};

// Context of a read, for error messages: "file: object 'A/B', component 'Cam', field 'fov'".
struct ReadContext {
    std::string file;
    std::string object;
    std::string component;
    std::vector<std::string> fieldPath;
    RefResolver* resolver = nullptr;

    std::string Describe() const;
    [[noreturn]] void Fail(const std::string& problem) const;
};

namespace detail {
std::string JsonKind(const Json& j);
Object* ResolveRef(const Json& j, ReadContext& ctx);
GameObject* OwnerOf(Object* o);
template <class T> constexpr const char* TypeNameOf() {
    if constexpr (requires { T::TypeName; })
        return T::TypeName;
    else
        return "object";
}
// Finds the T that a resolved reference designates: the object itself, its transform or a component.
template <class T> T* PickTarget(Object* o);
} // namespace detail

// ---- reading ------------------------------------------------------------------------------------

class JsonReader {
public:
    JsonReader(const Json& node, ReadContext& ctx) : node_(node), ctx_(ctx) {}

    template <class T> void operator()(const char* key, T& value) {
        auto it = node_.find(key);
        if (it == node_.end()) return; // missing key: keep the constructor default
        ctx_.fieldPath.emplace_back(key);
        ReadValue(*it, value, ctx_);
        ctx_.fieldPath.pop_back();
    }

    bool Has(const char* key) const { return node_.contains(key); }
    const Json& node() const { return node_; }
    ReadContext& context() { return ctx_; }
    static constexpr bool reading = true;

private:
    const Json& node_;
    ReadContext& ctx_;
};

void ReadValue(const Json& j, bool& v, ReadContext& ctx);
void ReadValue(const Json& j, int& v, ReadContext& ctx);
void ReadValue(const Json& j, unsigned& v, ReadContext& ctx);
void ReadValue(const Json& j, long long& v, ReadContext& ctx);
void ReadValue(const Json& j, float& v, ReadContext& ctx);
void ReadValue(const Json& j, double& v, ReadContext& ctx);
void ReadValue(const Json& j, std::string& v, ReadContext& ctx);
void ReadValue(const Json& j, glm::vec2& v, ReadContext& ctx);
void ReadValue(const Json& j, glm::vec3& v, ReadContext& ctx);
void ReadValue(const Json& j, glm::vec4& v, ReadContext& ctx); // also "#rrggbb" / "#rrggbbaa"
void ReadValue(const Json& j, glm::quat& v, ReadContext& ctx); // [x, y, z] Euler degrees or [x, y, z, w]
void ReadValue(const Json& j, Json& v, ReadContext& ctx);

template <class E>
requires std::is_enum_v<E>
void ReadValue(const Json& j, E& v, ReadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer (enumeration), got " + detail::JsonKind(j));
    long long x = 0;
    ReadValue(j, x, ctx);
    // Casting a value the enumeration's type cannot hold is undefined.
    if (!std::in_range<std::underlying_type_t<E>>(x))
        ctx.Fail("enumeration value " + j.dump() + " is out of range");
    v = static_cast<E>(x);
}

template <class T> void ReadValue(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + detail::JsonKind(j));
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        ReadValue(j[i], out[i], ctx);
        ctx.fieldPath.pop_back();
    }
    v = std::move(out);
}

template <class T, std::size_t N> void ReadValue(const Json& j, std::array<T, N>& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        ctx.Fail("expected an array of " + std::to_string(N) + ", got " + detail::JsonKind(j));
    for (std::size_t i = 0; i < N; ++i) {
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        ReadValue(j[i], v[i], ctx);
        ctx.fieldPath.pop_back();
    }
}

template <class T> void ReadValue(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = Ref<T>();
        return;
    }
    Object* target = detail::ResolveRef(j, ctx);
    T* picked = detail::PickTarget<T>(target);
    if (!picked) ctx.Fail(std::string("referenced object has no ") + detail::TypeNameOf<T>());
    v = Ref<T>(picked);
}

// Plain records: anything with a Fields visitor, read from a JSON object.
template <class T>
requires(!std::is_enum_v<T> && requires(T & t, JsonReader& r) {
    t.Fields(r);
}) void ReadValue(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + detail::JsonKind(j));
    JsonReader sub(j, ctx);
    v.Fields(sub);
}

// ---- writing ------------------------------------------------------------------------------------

class JsonWriter {
public:
    JsonWriter(Json& node, RefEncoder* encoder) : node_(node), encoder_(encoder) {}

    template <class T> void operator()(const char* key, T& value) { node_[key] = WriteValue(value, *this); }

    RefEncoder* encoder() const { return encoder_; }
    Json& node() { return node_; }
    static constexpr bool reading = false;

private:
    Json& node_;
    RefEncoder* encoder_;
};

Json WriteValue(const bool& v, JsonWriter&);
Json WriteValue(const int& v, JsonWriter&);
Json WriteValue(const unsigned& v, JsonWriter&);
Json WriteValue(const long long& v, JsonWriter&);
Json WriteValue(const float& v, JsonWriter&);
Json WriteValue(const double& v, JsonWriter&);
Json WriteValue(const std::string& v, JsonWriter&);
Json WriteValue(const glm::vec2& v, JsonWriter&);
Json WriteValue(const glm::vec3& v, JsonWriter&);
Json WriteValue(const glm::vec4& v, JsonWriter&);
Json WriteValue(const glm::quat& v, JsonWriter&);
Json WriteValue(const Json& v, JsonWriter&);

template <class E>
requires std::is_enum_v<E> Json WriteValue(const E& v, JsonWriter&) { return static_cast<long long>(v); }

template <class T> Json WriteValue(const std::vector<T>& v, JsonWriter& w) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(WriteValue(e, w));
    return out;
}

// vector<bool> hands out proxies, not bool&.
inline Json WriteValue(const std::vector<bool>& v, JsonWriter&) {
    Json out = Json::array();
    for (bool e : v) out.push_back(e);
    return out;
}

template <class T, std::size_t N> Json WriteValue(const std::array<T, N>& v, JsonWriter& w) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(WriteValue(e, w));
    return out;
}

template <class T> Json WriteValue(const Ref<T>& v, JsonWriter& w) {
    if (!v || !w.encoder()) return nullptr;
    return w.encoder()->Encode(v.get());
}

template <class T>
requires(!std::is_enum_v<T> && requires(T & t, JsonWriter& wr) { t.Fields(wr); }) Json
    WriteValue(const T& v, JsonWriter& w) {
    Json out = Json::object();
    JsonWriter sub(out, w.encoder());
    const_cast<T&>(v).Fields(sub); // the visitor is shared with reading, so it takes T&
    return out;
}

// Reading a std::vector<bool> element by element needs a real bool.
inline void ReadValue(const Json& j, std::vector<bool>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + detail::JsonKind(j));
    std::vector<bool> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
        bool b = false;
        ReadValue(j[i], b, ctx);
        out.push_back(b);
        ctx.fieldPath.pop_back();
    }
    v = std::move(out);
}

// Reads or writes a plain record (anything with Fields) without references.
template <class T> T FromJson(const Json& j, const std::string& what = "json") {
    ReadContext ctx;
    ctx.file = what;
    T v{};
    ReadValue(j, v, ctx);
    return v;
}
template <class T> Json ToJson(const T& v) {
    Json root;
    JsonWriter w(root, nullptr);
    return WriteValue(v, w);
}

} // namespace engine
