// Internal to the canvas: fonts by path and pixel size, text layout into lines of coloured pieces,
// and a cache of piece textures per renderer. Pieces are rendered white and tinted by colour
// modulation, so the key is (renderer, font, size, style, string) and fades reuse the textures;
// an entry unused for EvictAfterDraws draws of its renderer is destroyed.
#pragma once

#include "engine/ui/RichText.hpp"

#include <glm/glm.hpp>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::ui::detail {

constexpr int EvictAfterDraws = 120;

// The font at `path` (empty: the default) in `pixels`; a path that fails is reported once and the
// default font answers instead. Null only when the default font cannot be opened either (at that size).
TTF_Font* AcquireFont(const std::string& path, int pixels);
// The path AcquireFont really uses for `path` in `pixels` (the default for one that failed).
std::string ResolvedFontPath(const std::string& path, int pixels);

struct TextPiece {
    std::string text;
    glm::vec4 color{1.0f};
    int style = 0; // TTF_STYLE_* bits
    int width = 0; // pixels
};
struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
};

// Breaks the runs into lines at '\n' and, when maxWidth > 0, between words so that no line is wider
// than maxWidth pixels (a single word wider than that gets a line of its own).
std::vector<TextLine> LayoutText(TTF_Font* font, const std::vector<TextRun>& runs, int maxWidth);

struct PieceTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};
// The white texture of one piece on `renderer`, from the cache.
PieceTexture GetPieceTexture(SDL_Renderer* renderer, const std::string& fontPath, int pixels,
                             const TextPiece& piece);

// Bracket one DrawCanvases call: EndDraw evicts the renderer's stale textures.
void BeginTextDraw(SDL_Renderer* renderer);
void EndTextDraw(SDL_Renderer* renderer);
void ReleaseTextTextures(SDL_Renderer* renderer);
int CachedTextureCount();
void ResetTextForTests(); // forgets failed and reported fonts and all textures; fonts stay open

} // namespace engine::ui::detail
