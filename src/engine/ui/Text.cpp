/*
 * Measures and draws text by cutting it to a byte limit, splitting it into styled runs, and laying
 * those out as lines of pieces at the canvas's pixel size. PreferredSize converts the result back
 * to canvas units, while Draw stretches it by the item's own scale. Both fetch the font on each
 * call, so changes to the path, size or canvas scale take effect, and both stop early when there
 * is no font.
 */
#include "engine/ui/Text.hpp"

#include "engine/Math.hpp"
#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextRender.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

int PixelSize(int fontSize, float canvasScale) {
    // Size 20 at scale 1.5 gives 30 pixels. The lower bound keeps tiny scales from asking for a
    // size of 0.
    return Math::ClampToInt(std::round(static_cast<double>(fontSize) * canvasScale), 1,
                            std::numeric_limits<int>::max());
}

float CanvasScaleOf(const GameObject& obj) {
    const Canvas* canvas = Canvas::RootCanvasOf(obj);
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// The first MaxDrawnBytes of the text, cut back to the start of a character.
std::string DrawnText(const std::string& text) {
    if (text.size() <= Text::MaxDrawnBytes) return text;
    // If the cut falls on a UTF-8 continuation byte (10xxxxxx), end moves back to that character's
    // first byte, so no partial character is left.
    std::size_t end = Text::MaxDrawnBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::vector<TextRun> RunsOf(const Text& t) {
    // The cut comes before parsing, so markup counts towards the limit and a tag cut in half shows
    // as text.
    std::string text = DrawnText(t.text);
    if (t.richText) return ParseRichText(text, t.color);
    if (text.empty()) return {};
    return {TextRun{std::move(text), t.color, false, false}};
}

} // namespace

// The returned font is not kept, as measuring and drawing ask again with their current size.
void Text::OnEnable() { detail::AcquireFont(fontPath, PixelSize(fontSize, CanvasScaleOf(gameObject()))); }

glm::vec2 Text::PreferredSize() const {
    float scale = CanvasScaleOf(gameObject());
    TTF_Font* font = detail::AcquireFont(fontPath, PixelSize(fontSize, scale));
    if (!font) return glm::vec2(0.0f);
    // A width of 0 means no wrapping, so this is the natural width even when wrap is on.
    std::vector<detail::TextLine> lines = detail::LayoutText(font, RunsOf(*this), 0);
    int width = 0;
    for (const auto& line : lines) width = std::max(width, line.width);
    float height = static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()));
    return glm::vec2(static_cast<float>(width), height) / scale;
}

void Text::Draw(const DrawContext& ctx) {
    int pixels = PixelSize(fontSize, ctx.canvasScale);
    TTF_Font* font = detail::AcquireFont(fontPath, pixels);
    if (!font) return;
    // Layout happens at the canvas's pixel size; the item's own scale stretches the result.
    glm::vec2 stretch = ctx.frame.scale / ctx.canvasScale;
    Rect area = ctx.frame.ScreenRect();
    // Wrapping is decided in unstretched pixels: an area 300 wide at stretch 1.5 wraps at 200. The
    // small floor avoids dividing by a zero scale.
    int maxWidth = wrap ? Math::ClampToInt(area.width / std::max(stretch.x, 1e-6f), 0, 1 << 20) : 0;
    std::vector<detail::TextLine> lines = detail::LayoutText(font, RunsOf(*this), maxWidth);

    glm::vec2 align = AnchorFraction(alignment);
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * stretch.y;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Screen y is up: the first line's top edge.
    float top = area.y + area.height - (area.height - blockHeight) * (1.0f - align.y);
    // SDL measures y downwards from the top: a top edge at 450 on a screen 600 high becomes 150.
    float sdlTop = static_cast<float>(Screen::height) - top;
    for (const auto& line : lines) {
        float x = area.x + (area.width - static_cast<float>(line.width) * stretch.x) * align.x;
        for (const auto& piece : line.pieces) {
            detail::PieceTexture tex = detail::GetPieceTexture(ctx.renderer, fontPath, pixels, piece);
            if (tex.texture) {
                // The piece's colour already includes the text's own, so only the tint and the
                // group alpha remain to be applied.
                glm::vec4 c = piece.color * tint;
                c.a *= ctx.groupAlpha;
                c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
                // The colour is state of the texture, so it is set before each copy and does not
                // carry over from an earlier draw.
                SDL_SetTextureColorMod(tex.texture, Math::ChannelToByte(c.r), Math::ChannelToByte(c.g),
                                       Math::ChannelToByte(c.b));
                SDL_SetTextureAlphaMod(tex.texture, Math::ChannelToByte(c.a));
                SDL_FRect dst{x, sdlTop, static_cast<float>(tex.width) * stretch.x,
                              static_cast<float>(tex.height) * stretch.y};
                SDL_RenderCopyF(ctx.renderer, tex.texture, nullptr, &dst);
            }
            // The pen advances even when a piece has no texture, so later pieces keep their
            // places.
            x += static_cast<float>(piece.width) * stretch.x;
        }
        sdlTop += lineHeight;
    }
}

} // namespace engine::ui
