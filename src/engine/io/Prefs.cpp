#include "engine/io/Prefs.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/JsonLimits.hpp"
#include "engine/io/Serialize.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine::Prefs {

namespace {
Json store = Json::object();
bool loaded = false;
// The file exists but could not be read: writing would replace what it holds, so changes stay in
// memory until a reload reads it.
bool readFailed = false;
// A write failed and was warned about; the next failures stay quiet until a write succeeds again.
bool writeWarned = false;

// The first "<path>.damaged", "<path>.damaged-2", ... that is free, so earlier copies are kept.
std::string FreeDamagedName(const std::string& path) {
    constexpr int kMaxCopies = 100;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string name = path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!Files::Exists(name) && !Files::IsLink(name)) return name;
    }
    return "";
}

Json Parse(const std::string& path) {
    std::string why;
    auto text = Files::ReadText(path, &why, MaxFileBytes);
    if (!text) {
        if (Files::Exists(path) || Files::IsLink(path)) {
            readFailed = true;
            Log::Warning("Prefs: cannot read '" + path + "' (" + why +
                         "); changes are kept in memory and the file is left as it is");
        } else {
            Log::Info("Prefs: no preferences file at '" + path + "' yet; starting empty");
        }
        return Json::object();
    }
    JsonLimits::Parsed parsed = JsonLimits::Parse(*text, path);
    for (const auto& w : parsed.warnings) Log::Warning("Prefs: " + w);
    if (!parsed.doc || !parsed.doc->is_object()) {
        // The next change rewrites the file: keep what was there for whoever wants to recover it.
        const std::string kept = FreeDamagedName(path);
        const bool copied = !kept.empty() && Files::WriteNew(kept, *text);
        // Without a copy the file itself is the only one: it stays, and changes stay in memory.
        readFailed = !copied;
        Log::Warning("Prefs: '" + path + "' is damaged (" + (parsed.doc ? "not an object" : parsed.error) +
                     ")" +
                     (copied ? "; kept as '" + kept + "'"
                             : std::string("; no copy could be kept, so the file is left as it is")) +
                     "; starting with empty preferences");
        return Json::object();
    }
    return std::move(*parsed.doc);
}

Json& Store() {
    if (!loaded) {
        readFailed = false;
        store = Parse(FilePath());
        loaded = true;
    }
    return store;
}

const Json* Find(const std::string& key) {
    auto& s = Store();
    auto it = s.find(key);
    return it == s.end() ? nullptr : &*it;
}

// Text the file cannot hold (invalid UTF-8) would make writing it throw: refused before it is stored.
bool Storable(const std::string& key, const std::string* value) {
    if (JsonLimits::IsValidUtf8(key) && (!value || JsonLimits::IsValidUtf8(*value))) return true;
    Log::Warning("Prefs: the " + std::string(value ? "value" : "key") + " of " +
                 JsonLimits::Preview(Json(key)) + " is not valid UTF-8; not stored");
    return false;
}

template <class T> void Set(const std::string& key, const T& value) {
    if (!Storable(key, nullptr)) return;
    Store()[key] = value;
    Save();
}
} // namespace

int GetInt(const std::string& key, int defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    // Read wide: a stored number int cannot hold would wrap.
    const bool fits = v->is_number_unsigned() ? std::in_range<int>(v->get<std::uint64_t>())
                                              : std::in_range<int>(v->get<std::int64_t>());
    if (fits) return v->get<int>();
    Log::Warning("Prefs: '" + key + "' holds " + JsonLimits::Preview(*v) +
                 ", out of range; using the default");
    return defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    const auto* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    const double d = v->get<double>();
    if (std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())) return static_cast<float>(d);
    Log::Warning("Prefs: '" + key + "' holds " + JsonLimits::Preview(*v) +
                 ", out of range; using the default");
    return defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    const auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

void SetInt(const std::string& key, int value) { Set(key, value); }
void SetFloat(const std::string& key, float value) {
    // The serializer writes a float as its shortest decimal (0.1, not 0.10000000149011612).
    Json scratch;
    JsonWriter writer(scratch, nullptr);
    Set(key, WriteValue(value, writer));
}
void SetString(const std::string& key, const std::string& value) {
    if (Storable(key, &value)) Set(key, value);
}

bool HasKey(const std::string& key) { return Find(key) != nullptr; }

void DeleteKey(const std::string& key) {
    if (Store().erase(key) > 0) Save();
}

void DeleteAll() {
    Store() = Json::object();
    Save();
}

bool Save() {
    Json& s = Store();
    if (readFailed) return false; // warned once when the read failed
    std::string why;
    if (Files::WriteAtomic(FilePath(), s.dump(2) + "\n", &why)) {
        writeWarned = false;
        return true;
    }
    if (!writeWarned)
        Log::Warning("Prefs: cannot write '" + FilePath() + "' (" + why +
                     "); changes are kept in memory and written when the file can be written again");
    writeWarned = true;
    return false;
}

std::string FilePath() { return Files::DataPath("prefs.json"); }

void Reload() {
    loaded = false;
    Store();
}

void ResetForTests() {
    store = Json::object();
    loaded = false;
    readFailed = false;
    writeWarned = false;
}

} // namespace engine::Prefs
