// The rich-text markup of interface texts: <color=#rrggbb> or <color=#rrggbbaa> (also a few colour
// names) ... </color>, <b>...</b> and <i>...</i>, nested. A tag that does not parse is shown as text.
// Choice: a tag's colour replaces the text's colour, and its alpha multiplies the text's alpha, so
// that fading a text also fades its coloured parts.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool bold = false;
    bool italic = false;

    bool operator==(const TextRun&) const = default;
};

// Splits `markup` into runs of one colour and style; adjacent runs always differ.
std::vector<TextRun> ParseRichText(std::string_view markup, glm::vec4 baseColor);
// "#rrggbb" or "#rrggbbaa" (the '#' is required).
bool ParseHexColor(std::string_view text, glm::vec4& out);

} // namespace engine::ui
