#include "engine/io/Prefs.hpp"

#include "engine/Log.hpp"
#include "engine/io/Files.hpp"

#include "engine/io/Serialize.hpp"

namespace engine::Prefs {

namespace {
Json store = Json::object();
bool loaded = false;

Json Parse(const std::string& path) {
    std::string why;
    auto text = Files::ReadText(path, &why);
    if (!text) {
        if (Files::Exists(path))
            Log::Warning("Prefs: cannot read '" + path + "' (" + why + "); starting with empty preferences");
        else
            Log::Info("Prefs: no preferences file at '" + path + "' yet; starting empty");
        return Json::object();
    }
    auto json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        // The next change rewrites the file: keep what was there for whoever wants to recover it.
        const std::string kept = path + ".damaged";
        const bool copied = Files::WriteAtomic(kept, *text);
        Log::Warning("Prefs: '" + path + "' is damaged (" +
                     (json.is_discarded() ? "not valid JSON" : "not an object") + ")" +
                     (copied ? "; kept as '" + kept + "'" : std::string()) +
                     "; starting with empty preferences");
        return Json::object();
    }
    return json;
}

Json& Store() {
    if (!loaded) {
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

template <class T> void Set(const std::string& key, const T& value) {
    Store()[key] = value;
    Save();
}
} // namespace

int GetInt(const std::string& key, int defaultValue) {
    const auto* v = Find(key);
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue) {
    const auto* v = Find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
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
void SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool HasKey(const std::string& key) { return Find(key) != nullptr; }

void DeleteKey(const std::string& key) {
    if (Store().erase(key) > 0) Save();
}

void DeleteAll() {
    Store() = Json::object();
    Save();
}

bool Save() { return Files::WriteAtomic(FilePath(), Store().dump(2) + "\n"); }

std::string FilePath() { return Files::DataPath("prefs.json"); }

void Reload() {
    loaded = false;
    Store();
}

void ResetForTests() {
    store = Json::object();
    loaded = false;
}

} // namespace engine::Prefs
