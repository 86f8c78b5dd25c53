/*
 * Turns JSON text into a document in two passes: a byte scan that tracks the open containers in
 * its own vectors, then the library's parse with a callback that watches for repeated keys. Parse
 * runs Scan first, so text over a limit never reaches the parser. ParseOrExplain wraps Parse for
 * callers that want one reason string. The remaining functions quote values in messages and check
 * text encoding; nothing is kept between calls.
 */
#include "engine/io/JsonLimits.hpp"

#include "engine/Log.hpp"

#include <exception>
#include <string>
#include <unordered_set>

namespace engine::JsonLimits {

std::optional<std::string> Scan(std::string_view text) {
    // One counter of keys per open container (unused for arrays); the depth limit bounds the stack.
    std::vector<std::size_t> keys;
    std::vector<bool> isObject;
    bool inString = false, escaped = false;
    // Single bytes can be compared: in UTF-8 no byte of a multi-byte character equals a quote,
    // backslash or bracket.
    for (char ch : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        switch (ch) {
        case '"': inString = true; break;
        case '{':
        case '[':
            // Tested before the push: the 512th open container passes, the 513th is refused.
            if (keys.size() >= static_cast<std::size_t>(MaxNesting))
                return "nested more than " + std::to_string(MaxNesting) + " levels deep";
            keys.push_back(0);
            isObject.push_back(ch == '{');
            break;
        case '}':
        case ']':
            // A stray closer must not pop an empty vector. Whether the bracket kinds match is left
            // to the parser.
            if (!keys.empty()) {
                keys.pop_back();
                isObject.pop_back();
            }
            break;
        case ':':
            // Outside strings a colon stands for one key, so repeated keys count too; the 10001st
            // in one object is refused.
            if (!keys.empty() && isObject.back() && ++keys.back() > MaxKeys)
                return "an object has more than " + std::to_string(MaxKeys) + " keys";
            break;
        default: break;
        }
    }
    return std::nullopt;
}

Parsed Parse(std::string_view text, const std::string& file) {
    Parsed out;
    if (auto problem = Scan(text)) {
        out.error = file + ": " + *problem;
        return out;
    }
    // The keys seen so far in each open object, to report a key given twice.
    std::vector<std::unordered_set<std::string>> open;
    std::size_t duplicates = 0;
    constexpr std::size_t kMaxReported = 5;
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start: open.emplace_back(); break;
        case Json::parse_event_t::object_end:
            if (!open.empty()) open.pop_back();
            break;
        case Json::parse_event_t::key:
            // The insert fails only for a repeated key, and only then does the count rise: of 7
            // repeats, five get their own warning and the closing line reports 2 more.
            if (!open.empty() && parsed.is_string() &&
                !open.back().insert(parsed.get<std::string>()).second && ++duplicates <= kMaxReported)
                out.warnings.push_back(file + ": key '" + parsed.get<std::string>() +
                                       "' appears twice in one object; the last is kept");
            break;
        default: break;
        }
        return true;
    };
    try {
        out.doc = Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::parse_error& e) {
        out.error = file + ": malformed JSON: " + e.what();
    } catch (const std::exception& e) {
        // Numbers past a double's range and the like: refused as the file's fault, not the game's.
        out.error = file + ": unreadable JSON: " + e.what();
    }
    if (!out.error.empty()) out.doc.reset();
    if (duplicates > kMaxReported)
        out.warnings.push_back(file + ": " + std::to_string(duplicates - kMaxReported) +
                               " more keys appear twice");
    return out;
}

std::optional<Json> ParseOrExplain(std::string_view text, const std::string& file, std::string& why) {
    Parsed p = Parse(text, file);
    for (const auto& w : p.warnings) Log::Warning(w);
    if (!p.doc) why = p.error;
    // A member is not moved implicitly on return; without std::move the whole document would be
    // copied.
    return std::move(p.doc);
}

std::string Preview(const Json& value) {
    // A large container is named, not printed: printing it would cost as much as the file.
    if (value.is_structured() && value.size() > 16) return detail::JsonKind(value);
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error
    // message is being built.
    std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > MaxPreview) s = s.substr(0, MaxPreview) + "...";
    return s;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The table holds the smallest code point each length may carry: C0 80 decodes to 0, below
        // 0x80, so it is overlong. ED A0 80 gives 0xD800, a surrogate.
        if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

} // namespace engine::JsonLimits
