#include "engine/io/JsonLimits.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <exception>
#include <string>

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

namespace {
// Builds the document with the library's own builder and notes a key given twice in one object. The
// library's callback mode could report keys too, but after every object it finishes it rescans the
// enclosing list, which makes a long list of records quadratic; this stays linear in the text.
class DuplicateKeyWatch {
public:
    static constexpr std::size_t kMaxReported = 5;

    DuplicateKeyWatch(Json& root, const std::string& file, std::vector<std::string>& warnings)
        : dom_(root), file_(file), warnings_(warnings) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }

    bool start_object(std::size_t n) {
        // The key lists of closed objects are reused, so a long list of records allocates none.
        if (depth_ == open_.size())
            open_.emplace_back();
        else
            open_[depth_].clear();
        ++depth_;
        return dom_.start_object(n);
    }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    // A key always belongs to the innermost open object. The search is linear, as the object's own
    // lookup is (keys keep their order); the key count per object is capped by the scan.
    bool key(Json::string_t& k) {
        std::vector<std::string>& seen = open_[depth_ - 1];
        if (std::find(seen.begin(), seen.end(), k) == seen.end())
            seen.push_back(k);
        else if (++duplicates_ <= kMaxReported)
            warnings_.push_back(file_ + ": key '" + k + "' appears twice in one object; the last is kept");
        return dom_.key(k);
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e); // throws
    }

    std::size_t duplicates() const { return duplicates_; }

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& file_;
    std::vector<std::string>& warnings_;
    std::vector<std::vector<std::string>> open_; // the keys of each open object, innermost last
    std::size_t depth_ = 0;
    std::size_t duplicates_ = 0;
};
} // namespace

Parsed Parse(std::string_view text, const std::string& file) {
    Parsed out;
    if (auto problem = Scan(text)) {
        out.error = file + ": " + *problem;
        return out;
    }
    Json doc;
    DuplicateKeyWatch watch(doc, file, out.warnings);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &watch))
            out.doc = std::move(doc);
        else
            out.error = file + ": malformed JSON";
    } catch (const Json::parse_error& e) {
        out.error = file + ": malformed JSON: " + e.what();
    } catch (const std::exception& e) {
        // Numbers past a double's range and the like: refused as the file's fault, not the game's.
        out.error = file + ": unreadable JSON: " + e.what();
    }
    if (watch.duplicates() > DuplicateKeyWatch::kMaxReported)
        out.warnings.push_back(file + ": " +
                               std::to_string(watch.duplicates() - DuplicateKeyWatch::kMaxReported) +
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
