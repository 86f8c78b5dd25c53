// Text: a string drawn with SDL_ttf inside its rectangle, wrapped at the rectangle's width, aligned
// by `alignment`, with rich-text tags when richText is on. The font is a file path; an empty path
// means Text::defaultFontPath (a setting, Debian's DejaVu Sans unless the game changes it). A path
// that cannot be opened is reported once, as one error line, and the default font is used instead.
#pragma once

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextAnchor.hpp"

#include <cstddef>
#include <string>

namespace engine::ui {

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    static constexpr const char* DebianDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static inline std::string defaultFontPath = DebianDefaultFont;
    // Far more than a screen holds; a longer text from a file would cost its rendering in memory.
    static constexpr std::size_t MaxDrawnBytes = 8192;

    std::string text;     // drawn up to MaxDrawnBytes
    std::string fontPath; // empty: defaultFontPath
    int fontSize = 14;    // canvas units; the canvas scale turns it into pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true; // false: lines run past the rectangle's edge

    template <class Ar> void Fields(Ar& ar) {
        Graphic::Fields(ar);
        ar("text", text);
        ar("fontPath", fontPath);
        ar("fontSize", fontSize);
        ar("alignment", alignment);
        ar("richText", richText);
        ar("wrap", wrap);
    }

    // Opens the font now, so that a bad path is reported in runs that never draw.
    void OnEnable() override;
    void Draw(const DrawContext& ctx) override;
    // Width and height of the text without wrapping, in canvas units (0, 0 without a usable font).
    glm::vec2 PreferredSize() const;
};

} // namespace engine::ui
