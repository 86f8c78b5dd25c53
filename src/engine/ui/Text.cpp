#include "engine/ui/Text.hpp"

#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextRender.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

int PixelSize(int fontSize, float canvasScale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale)));
}

float CanvasScaleOf(const GameObject& obj) {
    const Canvas* canvas = Canvas::RootCanvasOf(obj);
    return canvas ? canvas->scaleFactor() : 1.0f;
}

std::vector<TextRun> RunsOf(const Text& t) {
    if (t.richText) return ParseRichText(t.text, t.color);
    if (t.text.empty()) return {};
    return {TextRun{t.text, t.color, false, false}};
}

} // namespace

void Text::OnEnable() { detail::AcquireFont(fontPath, PixelSize(fontSize, CanvasScaleOf(gameObject()))); }

glm::vec2 Text::PreferredSize() const {
    float scale = CanvasScaleOf(gameObject());
    TTF_Font* font = detail::AcquireFont(fontPath, PixelSize(fontSize, scale));
    if (!font) return glm::vec2(0.0f);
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
    int maxWidth = wrap ? static_cast<int>(area.width / std::max(stretch.x, 1e-6f)) : 0;
    std::vector<detail::TextLine> lines = detail::LayoutText(font, RunsOf(*this), maxWidth);

    glm::vec2 align = AnchorFraction(alignment);
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * stretch.y;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Screen y is up: the first line's top edge.
    float top = area.y + area.height - (area.height - blockHeight) * (1.0f - align.y);
    float sdlTop = static_cast<float>(Screen::height) - top;
    for (const auto& line : lines) {
        float x = area.x + (area.width - static_cast<float>(line.width) * stretch.x) * align.x;
        for (const auto& piece : line.pieces) {
            detail::PieceTexture tex = detail::GetPieceTexture(ctx.renderer, fontPath, pixels, piece);
            if (tex.texture) {
                glm::vec4 c = piece.color * tint;
                c.a *= ctx.groupAlpha;
                c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
                SDL_SetTextureColorMod(tex.texture, static_cast<Uint8>(c.r * 255.0f + 0.5f),
                                       static_cast<Uint8>(c.g * 255.0f + 0.5f),
                                       static_cast<Uint8>(c.b * 255.0f + 0.5f));
                SDL_SetTextureAlphaMod(tex.texture, static_cast<Uint8>(c.a * 255.0f + 0.5f));
                SDL_FRect dst{x, sdlTop, static_cast<float>(tex.width) * stretch.x,
                              static_cast<float>(tex.height) * stretch.y};
                SDL_RenderCopyF(ctx.renderer, tex.texture, nullptr, &dst);
            }
            x += static_cast<float>(piece.width) * stretch.x;
        }
        sdlTop += lineHeight;
    }
}

} // namespace engine::ui
