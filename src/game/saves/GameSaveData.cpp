/*
 * Converts a save record to JSON text and back. Reading goes through stages, each relying on the
 * one before: guarded parse, object root, required lists, list lengths, then the conversion to
 * records. The first stage that fails puts its reason in the caller's string and ends the read, so
 * a half-filled record is never returned.
 */
#include "game/saves/GameSaveData.hpp"

#include "engine/io/JsonLimits.hpp"

namespace Zelvorn {

// Throws if a string field is not valid UTF-8; _SaveGame catches that before it writes the file.
std::string GameSaveData::ToJson() const { return engine::ToJson(*this).dump(2); }

std::optional<GameSaveData> GameSaveData::Parse(std::string_view text, const std::string& file,
                                                std::string& why) {
    std::optional<engine::Json> doc = engine::JsonLimits::ParseOrExplain(text, file, why);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        why = file + ": expected a JSON object, got " + engine::detail::JsonKind(*doc);
        return std::nullopt;
    }
    // A file without its lists is not a save the game wrote (an empty list is written as []).
    for (const char* key : {"towers", "abilities", "resources"})
        if (!doc->contains(key)) {
            why = file + ": field '" + key + "' is missing";
            return std::nullopt;
        }
    // Checked on the document, before records are made from it.
    const struct {
        const char* key;
        std::size_t max;
    } bounds[] = {{"towers", kMaxTowers},
                  {"abilities", kMaxAbilities},
                  {"resources", kMaxResources},
                  {"purchasedPerks", kMaxPerks}};
    // The maximum itself is allowed: 2000 towers pass, 2001 are refused. An absent purchasedPerks
    // passes, as older files lack it, and a value that is not an array is left to the conversion
    // below.
    for (const auto& [key, max] : bounds)
        if (auto it = doc->find(key); it != doc->end() && it->is_array() && it->size() > max) {
            why = file + ": field '" + key + "' lists " + std::to_string(it->size()) +
                  " entries, more than " + std::to_string(max);
            return std::nullopt;
        }
    // The conversion reports a bad field by throwing; callers such as ReadSaveFile expect an empty
    // result and a reason instead.
    try {
        return engine::FromJson<GameSaveData>(*doc, file);
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

} // namespace Zelvorn
