// Parsing of untrusted JSON text (scenes, templates, databases, preferences): the one entry point
// every loader uses. Before parsing, a scan without recursion refuses text nested too deep or an
// object with too many keys; the parser's every exception becomes a refusal; a key given twice in one
// object is reported (the last one wins, as before). The limits are listed in docs/limits.md.
#pragma once

#include "engine/io/Serialize.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::JsonLimits {

inline constexpr int MaxNesting = 512;        // arrays and objects inside each other
inline constexpr std::size_t MaxKeys = 10000; // keys in one object
inline constexpr std::size_t MaxPreview = 60; // characters of a value quoted in an error message

// The first problem the scan finds ("nested more than 512 levels deep"), or nothing. Strings are
// skipped; anything else malformed is left to the parser.
std::optional<std::string> Scan(std::string_view text);

struct Parsed {
    std::optional<Json> doc;           // empty when refused
    std::string error;                 // "<file>: <problem>" when refused
    std::vector<std::string> warnings; // "<file>: key 'x' appears twice in one object; the last is kept"
};

// Scans and parses `text`; every message names `file`. Never throws.
Parsed Parse(std::string_view text, const std::string& file);
// Parse, with the warnings sent to the log.
std::optional<Json> ParseOrExplain(std::string_view text, const std::string& file, std::string& why);

// A value as an error message may quote it: its JSON text cut to MaxPreview characters ("...").
std::string Preview(const Json& value);
// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view s);

} // namespace engine::JsonLimits
