/*
 * Scans the markup once from left to right, sending plain text to Append and bracketed text to
 * Apply. The parser keeps a stack of complete styles, so a closing tag restores the style around
 * it by popping. Text that Apply refuses goes back to Append, so nothing typed is lost. Take is
 * the last step, as it moves the runs out.
 */
#include "engine/ui/RichText.hpp"

#include <array>
#include <utility>

namespace engine::ui {

namespace {

struct NamedColor {
    std::string_view name;
    glm::vec4 color;
};

constexpr std::array<NamedColor, 9> namedColors{{{"white", {1, 1, 1, 1}},
                                                 {"black", {0, 0, 0, 1}},
                                                 {"red", {1, 0, 0, 1}},
                                                 {"green", {0, 1, 0, 1}},
                                                 {"blue", {0, 0, 1, 1}},
                                                 {"yellow", {1, 0.92f, 0.016f, 1}},
                                                 {"orange", {1, 0.647f, 0, 1}},
                                                 {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                 {"cyan", {0, 1, 1, 1}}}};

// Surrounding double quotes are optional. Names are compared exactly, so they must be in lower
// case.
bool ParseColorValue(std::string_view v, glm::vec4& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, out)) return true;
    for (const auto& n : namedColors)
        if (n.name == v) {
            out = n.color;
            return true;
        }
    return false;
}

struct Style {
    glm::vec4 color;
    bool bold = false;
    bool italic = false;
};

class Parser {
public:
    // The base style sits at the bottom without an entry in kinds_, so stack_ is always one longer
    // than kinds_ and back() is valid even with no tag open.
    explicit Parser(glm::vec4 base) : base_(base) { stack_.push_back({base, false, false}); }

    // Applies the tag `tag` (without the angle brackets); false when it is not one we know.
    bool Apply(std::string_view tag) {
        // Starting from a copy of the current style makes nested tags add up: <i> inside <b> gives
        // bold italic.
        Style top = stack_.back();
        if (tag.starts_with("color=")) {
            glm::vec4 c;
            if (!ParseColorValue(tag.substr(6), c)) return false;
            // The alpha is multiplied by the base's and not by the enclosing tag's, so nested
            // colours do not fade each other. A tag alpha of 0.5 on a base of 0.5 gives 0.25 at
            // any depth.
            top.color = glm::vec4(c.r, c.g, c.b, c.a * base_.a);
            return Push(top, Kind::Color);
        }
        if (tag == "b") {
            top.bold = true;
            return Push(top, Kind::Bold);
        }
        if (tag == "i") {
            top.italic = true;
            return Push(top, Kind::Italic);
        }
        if (tag == "/color") return Pop(Kind::Color);
        if (tag == "/b") return Pop(Kind::Bold);
        if (tag == "/i") return Pop(Kind::Italic);
        return false;
    }

    void Append(std::string_view text) {
        if (text.empty()) return;
        const Style& s = stack_.back();
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Text in an unchanged style extends the last run. This joins pieces split by a
            // refused bracket or by an empty pair such as <b></b>.
            if (last.color == s.color && last.bold == s.bold && last.italic == s.italic) {
                last.text += text;
                return;
            }
        }
        runs_.push_back({std::string(text), s.color, s.bold, s.italic});
    }

    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    enum class Kind { Color, Bold, Italic };

    bool Push(const Style& s, Kind k) {
        stack_.push_back(s);
        kinds_.push_back(k);
        return true;
    }
    // Closes the innermost open tag, which must be of kind `k`.
    bool Pop(Kind k) {
        // Tags must close in reverse order: in <b><i>x</b> the </b> is refused and shown as text,
        // and both styles stay open.
        if (kinds_.empty() || kinds_.back() != k) return false;
        stack_.pop_back();
        kinds_.pop_back();
        return true;
    }

    glm::vec4 base_;
    std::vector<Style> stack_;
    std::vector<Kind> kinds_;
    std::vector<TextRun> runs_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ParseHexColor(std::string_view text, glm::vec4& out) {
    if (text.empty() || text.front() != '#') return false;
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 for the six-digit form, which leaves the fourth channel untouched.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits form one byte: "80" is 8 * 16 + 0 = 128, or about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has passed, so a failed parse leaves the caller's colour as
    // it was.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view markup, glm::vec4 baseColor) {
    Parser p(baseColor);
    std::size_t i = 0;
    while (i < markup.size()) {
        std::size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            p.Append(markup.substr(i));
            break;
        }
        p.Append(markup.substr(i, open - i));
        std::size_t close = markup.find('>', open + 1);
        // Without a closing bracket no later tag can be complete either, so the whole rest is
        // plain text.
        if (close == std::string_view::npos) {
            p.Append(markup.substr(open));
            break;
        }
        std::string_view tag = markup.substr(open + 1, close - open - 1);
        if (p.Apply(tag)) {
            i = close + 1;
        } else {
            p.Append("<"); // not a tag: show the bracket and read on after it
            // Resuming just after the bracket, not after the '>', lets a real tag inside the
            // refused span still count: in "1 < 2 <b>x</b>" the first try is " 2 <b", and the next
            // finds <b>.
            i = open + 1;
        }
    }
    return p.Take();
}

} // namespace engine::ui
