/*
 * Converts single JSON values to C++ values and back, with one overload per field type, which the
 * field visitor picks by the type of the member. A reader checks the kind of the JSON value and
 * reports a mismatch through the read context, whose path of field names the visitor extends
 * before a nested read and shortens after it. References take a longer way: the context's resolver
 * finds the object, and the caller then narrows it to the wanted type. The writers mirror the
 * readers, so written values keep the forms and component order that the readers expect.
 */
#include "engine/io/Serialize.hpp"

#include "engine/Math.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/io/JsonLimits.hpp"
#include "engine/io/Resources.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace engine {

// Default for resolvers that do not override it: the loader fills `why`, which ResolveRef then
// puts after the template name in its error.
GameObject* RefResolver::ResolvePrefab(const std::string& path, std::string& why) {
    GameObject* root = Resources::LoadPrefab(path, &why);
    return root;
}

std::string ReadContext::Describe() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ", component '" + component + "'";
    if (!fieldPath.empty()) {
        std::string f;
        for (const auto& part : fieldPath) {
            // An index part such as "[2]" joins without a dot, so the parts "waves", "[2]", "hp"
            // give waves[2].hp.
            if (!f.empty() && part.front() != '[') f += '.';
            f += part;
        }
        s += ", field '" + f + "'";
    }
    return s;
}

// Does not return, so callers need no return or else after it. The message is built before the
// stack unwinds, while fieldPath still holds the failing field; the throw skips the visitor's pop,
// so the path stays in the context afterwards.
void ReadContext::Fail(const std::string& problem) const {
    throw SerializeError(Describe() + ": " + problem);
}

namespace detail {

std::string JsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// A component answers with the object it sits on. Null input gives null, since dynamic_cast passes
// null through.
GameObject* OwnerOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

// Keys are tried in the order "prefab", "ext", then "ref" or "idx", and the first one present
// decides. The result is never null, because a failed lookup throws.
Object* ResolveRef(const Json& j, ReadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a reference {\"ref\": ...} or {\"prefab\": ...}, got " + JsonKind(j));
    if (!ctx.resolver) ctx.Fail("references cannot be read here");
    if (auto it = j.find("prefab"); it != j.end()) {
        if (!it->is_string()) ctx.Fail("a template reference needs a string path");
        std::string why;
        GameObject* root = ctx.resolver->ResolvePrefab(it->get<std::string>(), why);
        if (!root) ctx.Fail("template '" + it->get<std::string>() + "' " + (why.empty() ? "not found" : why));
        return root;
    }
    if (auto it = j.find("ext"); it != j.end()) {
        // An index that int cannot hold would wrap onto another object (4294967297 to 1).
        Object* o = it->is_number_integer() && std::in_range<int>(it->get<std::int64_t>())
                        ? ctx.resolver->ResolveExternal(it->get<int>())
                        : nullptr;
        if (!o) ctx.Fail("external reference no longer exists");
        return o;
    }
    if (j.contains("ref") || j.contains("idx")) {
        GameObject* go = ctx.resolver->ResolvePath(j);
        if (!go) {
            // Indexing a const Json with a missing key is undefined; the enclosing test guarantees
            // that one of the two exists.
            std::string path = JsonLimits::Preview(j.contains("ref") ? j["ref"] : j["idx"]);
            ctx.Fail("reference " + path + " not found");
        }
        // Without an integer "c" the reference means the object itself.
        if (auto c = j.find("c"); c != j.end() && c->is_number_integer()) {
            const auto& comps = go->components();
            // Read wide: an index int cannot hold would wrap onto another component.
            const auto index = c->get<std::int64_t>();
            // With 3 components, 0 to 2 pass and 3 fails. An unsigned value above the int64 range
            // turns negative in the read above and is refused here too.
            if (index < 0 || static_cast<std::uint64_t>(index) >= comps.size())
                ctx.Fail("reference to a missing component");
            return comps[static_cast<std::size_t>(index)].get();
        }
        return go;
    }
    ctx.Fail("expected a reference {\"ref\": ...} or {\"prefab\": ...}, got an object without either");
}

} // namespace detail

using detail::JsonKind;

void ReadValue(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected a boolean, got " + JsonKind(j));
    v = j.get<bool>();
}

namespace {
// A value the field cannot hold is an error rather than wrapped (-1 into unsigned) or cut short.
template <class I> void ReadInteger(const Json& j, I& v, ReadContext& ctx) {
    // Throws, so the casts below run only on values that fit.
    auto outOfRange = [&] { ctx.Fail("integer " + JsonLimits::Preview(j) + " is out of range"); };
    // Must come before the signed test, which is also true for unsigned values: 2^63 read as int64
    // would turn negative.
    if (j.is_number_unsigned()) {
        auto x = j.get<std::uint64_t>();
        if (!std::in_range<I>(x)) outOfRange();
        v = static_cast<I>(x);
        return;
    }
    if (j.is_number_integer()) {
        auto x = j.get<std::int64_t>();
        if (!std::in_range<I>(x)) outOfRange();
        v = static_cast<I>(x);
        return;
    }
    // 3.0 is accepted as 3; 3.5 is not an integer.
    if (j.is_number_float()) {
        double d = j.get<double>();
        // NaN fails this comparison and ends in the error at the bottom; an infinity passes it and
        // is refused by the range test.
        if (std::floor(d) == d) {
            // Both limits are powers of two, exact in a double; converting a double out of range is undefined.
            constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
            // For int: 2147483647 / 2 + 1 = 1073741824, times 2.0 = 2147483648, the first value
            // too large, hence the strict `<` below. Converting max() of long long directly would
            // round, and adding 1 to it as an integer would overflow.
            constexpr double hi = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
            if (!(d >= lo && d < hi)) outOfRange();
            v = static_cast<I>(d);
            return;
        }
    }
    ctx.Fail("expected an integer, got " + JsonKind(j));
}

// A double past float's range does not convert (undefined, +-inf on this hardware): refused.
float NarrowToFloat(const Json& j, ReadContext& ctx) {
    const double d = j.get<double>();
    // Only finite values are tested: an infinity or NaN already in the node converts to the same
    // float value.
    if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail("number " + JsonLimits::Preview(j) + " is too large for a float");
    return static_cast<float>(d);
}

// Elements are stored as they are read, so a failure at the third leaves the first two assigned.
// Errors name the whole field, as no index is added to fieldPath.
template <int N, class V> void ReadVector(const Json& j, V& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + JsonKind(j));
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        v[i] = NarrowToFloat(j[i], ctx);
    }
}
} // namespace

// The target type sets the limits: 3000000000 is refused for int but fits unsigned and long long,
// and -1 is refused only for unsigned.
void ReadValue(const Json& j, int& v, ReadContext& ctx) { ReadInteger(j, v, ctx); }
void ReadValue(const Json& j, unsigned& v, ReadContext& ctx) { ReadInteger(j, v, ctx); }
void ReadValue(const Json& j, long long& v, ReadContext& ctx) { ReadInteger(j, v, ctx); }

void ReadValue(const Json& j, float& v, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // These are the exact spellings the float writer produces, matched with case.
        if (s == "Infinity")
            v = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            v = -std::numeric_limits<float>::infinity();
        else if (s == "NaN")
            v = std::numeric_limits<float>::quiet_NaN();
        else
            ctx.Fail("expected a number, got the string \"" + s + "\"");
        return;
    }
    if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
    v = NarrowToFloat(j, ctx);
}

void ReadValue(const Json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
    v = j.get<double>();
}

void ReadValue(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
}

void ReadValue(const Json& j, glm::vec2& v, ReadContext& ctx) { ReadVector<2>(j, v, ctx); }
void ReadValue(const Json& j, glm::vec3& v, ReadContext& ctx) { ReadVector<3>(j, v, ctx); }

void ReadValue(const Json& j, glm::vec4& v, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Two hex digits per channel and nothing else: no sign, space or "0x".
        unsigned channels[4] = {0, 0, 0, 255};
        // Either length leaves an even number of digits after '#', so each pair below lies inside
        // the string. Six digits leave alpha at its preset 255, opaque.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            // i runs 1, 3, 5, 7, so i / 2 selects channel 0 to 3. "1g" parses as 1 but stops a
            // character early, which the `end` test catches.
            auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, channels[i / 2], 16);
            ok = ec == std::errc() && end == s.data() + i + 2;
        }
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // "#ff8000" gives 255, 128, 0, 255 and so about (1, 0.502, 0, 1).
        v = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
        return;
    }
    ReadVector<4>(j, v, ctx);
}

// The array's length selects the form: three numbers are angles, four are a quaternion stored as
// given, without normalising.
void ReadValue(const Json& j, glm::quat& v, ReadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        glm::vec3 e;
        ReadVector<3>(j, e, ctx);
        v = Math::Euler(e);
        return;
    }
    glm::vec4 q;
    if (!j.is_array() || j.size() != 4)
        ctx.Fail("expected a rotation [x, y, z] in degrees or a quaternion [x, y, z, w], got " + JsonKind(j));
    ReadVector<4>(j, q, ctx);
    // A zero or overflowing quaternion turns every pose it touches into NaN.
    const float length = glm::length(q);
    // Written as a negation so that a NaN length, which fails every comparison, is refused as
    // well.
    if (!(length > 1e-6f && std::isfinite(length)))
        ctx.Fail("quaternion " + JsonLimits::Preview(j) + " is not a rotation");
    // The file order is x, y, z, w, but this constructor takes w first.
    v = glm::quat(q.w, q.x, q.y, q.z);
}

void ReadValue(const Json& j, Json& v, ReadContext&) { v = j; }

Json WriteValue(const bool& v, JsonWriter&) { return v; }
Json WriteValue(const int& v, JsonWriter&) { return v; }
Json WriteValue(const unsigned& v, JsonWriter&) { return v; }
Json WriteValue(const long long& v, JsonWriter&) { return v; }
// A float is written as the shortest decimal that reads back as the same float (0.1, not
// 0.10000000149011612), so files stay readable and round trips stay exact.
Json WriteValue(const float& v, JsonWriter&) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity"; // JSON has no infinity
    // Ample for the shortest form of a float, which needs about 15 characters at most, so the
    // result's error code is not tested.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminator, hence the string cut at res.ptr. Parsing the text as a double
    // makes Json hold 0.1 itself rather than the widened float.
    return std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
}
Json WriteValue(const double& v, JsonWriter&) { return v; }
Json WriteValue(const std::string& v, JsonWriter&) { return v; }
// A braced list becomes a JSON object only when its elements are all pairs starting with a string;
// these are scalars, so it becomes an array.
Json WriteValue(const glm::vec2& v, JsonWriter& w) { return {WriteValue(v.x, w), WriteValue(v.y, w)}; }
Json WriteValue(const glm::vec3& v, JsonWriter& w) {
    return {WriteValue(v.x, w), WriteValue(v.y, w), WriteValue(v.z, w)};
}
// A colour read from "#rrggbb" is written back as four numbers, not as hex.
Json WriteValue(const glm::vec4& v, JsonWriter& w) {
    return {WriteValue(v.x, w), WriteValue(v.y, w), WriteValue(v.z, w), WriteValue(v.w, w)};
}
// Uses the four-number form, in the order the reader expects, so a round trip does not pass
// through Euler angles.
Json WriteValue(const glm::quat& v, JsonWriter& w) {
    return {WriteValue(v.x, w), WriteValue(v.y, w), WriteValue(v.z, w), WriteValue(v.w, w)};
}
Json WriteValue(const Json& v, JsonWriter&) { return v; }

} // namespace engine
