/*
 * Turns text runs into lines of measured pieces and renders each piece to a white texture on a
 * given renderer. AcquireFont opens fonts through a shared cache and falls back to
 * Text::defaultFontPath, LayoutText feeds words into a LineBuilder with such a font, and
 * GetPieceTexture makes or reuses the texture of one piece. Textures age by a draw count per
 * renderer, so BeginTextDraw has to run before the lookups of a draw and EndTextDraw after them.
 * The caches are function-local statics used without locks, so these calls belong on one thread.
 */
#include "engine/ui/TextRender.hpp"

#include "engine/Log.hpp"
#include "engine/ui/Text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace engine::ui::detail {

namespace {

// ---- fonts ----------------------------------------------------------------------------------------

// Failures are kept per path and size: a size the font refuses (a huge fontSize) must not stop the
// same font from drawing every other text.
struct FontCache {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::pair<std::string, int>> failed;
    std::set<std::string> reported; // paths whose failure has been logged

    // Fonts are closed before TTF_Quit because they belong to the library that it shuts down.
    ~FontCache() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        if (TTF_WasInit()) TTF_Quit();
    }
};

FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

// Only the first failure is logged, but each later call tries TTF_Init again.
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool reported = false;
    if (!reported) Log::Error(std::string("Text: cannot start the font library (") + TTF_GetError() + ")");
    reported = true;
    return false;
}

// Opens exactly this path and size, without a fallback. The cache keeps ownership of the result,
// so callers must not close it. A failure is remembered too, so a missing file is not opened again
// on every draw.
TTF_Font* OpenExact(const std::string& path, int pixels) {
    FontCache& fc = Fonts();
    auto key = std::make_pair(path, pixels);
    if (auto it = fc.open.find(key); it != fc.open.end()) return it->second;
    if (fc.failed.contains(key)) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        fc.failed.insert(key);
        // The log is keyed by path alone: a missing file asked for at 14 and then 28 px leaves two
        // entries in failed but one error line.
        if (!fc.reported.insert(path).second) return nullptr;
        const std::string& fallback = Text::defaultFontPath;
        const std::string size = " at " + std::to_string(pixels) + " px (" + TTF_GetError() + ")";
        if (path == fallback)
            Log::Error("Text: cannot open the default font '" + path + "'" + size +
                       "; such texts are not drawn");
        else
            Log::Error("Text: cannot open font '" + path + "'" + size + "; using the default font '" +
                       fallback + "'");
        return nullptr;
    }
    fc.open.emplace(key, font);
    return font;
}

// ---- texture cache --------------------------------------------------------------------------------

struct TextureKey {
    // A texture can be used only with the renderer that created it, so the same string on two
    // renderers needs two entries.
    SDL_Renderer* renderer;
    std::string font;
    int pixels;
    int style;
    std::string text;

    auto operator<=>(const TextureKey&) const = default;
};

struct CachedTexture {
    PieceTexture piece;
    // The renderer's drawCount at the last lookup, compared with the current count in EndTextDraw.
    std::uint64_t lastUsed = 0;
};

struct TextureCache {
    std::map<TextureKey, CachedTexture> entries;
    std::map<SDL_Renderer*, std::uint64_t> drawCount;
};

TextureCache& Textures() {
    static TextureCache cache;
    return cache;
}

// ---- layout ---------------------------------------------------------------------------------------

int Measure(TTF_Font* font, int style, const std::string& text) {
    if (text.empty()) return 0;
    // Style changes glyph widths, so it is set before measuring. It stays set on the shared font
    // until Finish restores the normal style.
    TTF_SetFontStyle(font, style);
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

int StyleOf(const TextRun& run) {
    return (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
}

// Words with the spaces that follow them: "ab  cd" -> "ab  ", "cd".
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        // No character is dropped, and leading spaces become a word of their own: " ab" gives " "
        // and "ab".
        std::size_t end = text.find_first_of(' ', i);
        if (end == std::string::npos) end = text.size();
        end = text.find_first_not_of(' ', end);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string TrimRight(std::string s) {
    // For a string of spaces only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Fills lines word by word. lines_ holds at least one line from the constructor on, so
// lines_.back() is valid until Finish moves the lines out; call Finish once, last.
class LineBuilder {
public:
    LineBuilder(TTF_Font* font, int maxWidth) : font_(font), maxWidth_(maxWidth) { lines_.emplace_back(); }

    void AddWord(const std::string& word, const TextRun& run) {
        int style = StyleOf(run);
        int visible = Measure(font_, style, TrimRight(word));
        // Trailing spaces do not count towards the fit: with maxWidth 100 and width_ 70, a word of
        // 28 px plus a 5 px space stays (98) and width_ becomes 103. The width_ > 0 test keeps an
        // overlong word from leaving an empty line before it.
        if (maxWidth_ > 0 && width_ > 0 && width_ + visible > maxWidth_) NewLine();
        TextLine& line = lines_.back();
        // Neighbouring words of equal colour and style are joined into one piece, which then needs
        // one texture instead of one per word.
        if (!line.pieces.empty() && line.pieces.back().color == run.color &&
            line.pieces.back().style == style)
            line.pieces.back().text += word;
        else
            line.pieces.push_back({word, run.color, style, 0});
        width_ += Measure(font_, style, word);
    }

    void NewLine() {
        TextLine& line = lines_.back();
        if (!line.pieces.empty()) line.pieces.back().text = TrimRight(line.pieces.back().text);
        lines_.emplace_back();
        width_ = 0;
    }

    std::vector<TextLine> Finish() {
        for (TextLine& line : lines_) {
            // Trimming in NewLine can leave a piece empty, and an empty piece has nothing to
            // render.
            std::erase_if(line.pieces, [](const TextPiece& p) { return p.text.empty(); });
            line.width = 0;
            // Joined pieces are measured again as a whole, because kerning can make their width
            // differ from the sum of the words kept in width_.
            for (TextPiece& p : line.pieces) line.width += p.width = Measure(font_, p.style, p.text);
        }
        TTF_SetFontStyle(font_, TTF_STYLE_NORMAL);
        return std::move(lines_);
    }

private:
    TTF_Font* font_;
    int maxWidth_;
    int width_ = 0;
    std::vector<TextLine> lines_;
};

} // namespace

TTF_Font* AcquireFont(const std::string& path, int pixels) {
    if (!EnsureTtf() || pixels <= 0) return nullptr;
    const std::string& wanted = path.empty() ? Text::defaultFontPath : path;
    if (TTF_Font* f = OpenExact(wanted, pixels)) return f;
    // When the default font itself was wanted, it has just failed, so there is nothing left to
    // try.
    return wanted == Text::defaultFontPath ? nullptr : OpenExact(Text::defaultFontPath, pixels);
}

std::string ResolvedFontPath(const std::string& path, int pixels) {
    const std::string& wanted = path.empty() ? Text::defaultFontPath : path;
    // This only reads recorded failures and opens nothing, so a bad path comes back unchanged
    // until OpenExact has tried it at this size.
    return Fonts().failed.contains({wanted, pixels}) ? Text::defaultFontPath : wanted;
}

// Only '\n' ends a line, not the end of a run, so differently styled runs share a line. Each run
// is split into words separately, so a wrap may also fall where two runs meet. "ab\n" gives two
// lines, the second empty, and no runs give one empty line.
std::vector<TextLine> LayoutText(TTF_Font* font, const std::vector<TextRun>& runs, int maxWidth) {
    LineBuilder builder(font, maxWidth);
    for (const TextRun& run : runs) {
        std::size_t start = 0;
        while (true) {
            std::size_t nl = run.text.find('\n', start);
            std::string segment =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            for (const std::string& word : SplitWords(segment)) builder.AddWord(word, run);
            if (nl == std::string::npos) break;
            builder.NewLine();
            start = nl + 1;
        }
    }
    return builder.Finish();
}

PieceTexture GetPieceTexture(SDL_Renderer* renderer, const std::string& fontPath, int pixels,
                             const TextPiece& piece) {
    TextureCache& tc = Textures();
    std::string resolved = ResolvedFontPath(fontPath, pixels);
    TextureKey key{renderer, resolved, pixels, piece.style, piece.text};
    std::uint64_t now = tc.drawCount[renderer];
    if (auto it = tc.entries.find(key); it != tc.entries.end()) {
        it->second.lastUsed = now;
        return it->second.piece;
    }
    TTF_Font* font = AcquireFont(fontPath, pixels);
    // Failures return an empty PieceTexture and are not cached, so the next draw tries again.
    if (!font || piece.text.empty()) return {};
    TTF_SetFontStyle(font, piece.style);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    if (!surface) return {};
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The size is read here because the surface is freed on the next line.
    PieceTexture made{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    tc.entries.emplace(std::move(key), CachedTexture{made, now});
    return made;
}

void BeginTextDraw(SDL_Renderer* renderer) { ++Textures().drawCount[renderer]; }

void EndTextDraw(SDL_Renderer* renderer) {
    TextureCache& tc = Textures();
    std::uint64_t now = tc.drawCount[renderer];
    std::erase_if(tc.entries, [&](auto& entry) {
        // With EvictAfterDraws at 120, a texture last used in draw 10 survives draw 130 (a
        // difference of 120) and is destroyed at the end of draw 131.
        bool stale = entry.first.renderer == renderer && now - entry.second.lastUsed > EvictAfterDraws;
        if (stale) SDL_DestroyTexture(entry.second.piece.texture);
        return stale;
    });
}

// Call this before SDL_DestroyRenderer, which frees the renderer's textures itself and would leave
// dangling pointers in the cache.
void ReleaseTextTextures(SDL_Renderer* renderer) {
    TextureCache& tc = Textures();
    std::erase_if(tc.entries, [&](auto& entry) {
        bool mine = entry.first.renderer == renderer;
        if (mine) SDL_DestroyTexture(entry.second.piece.texture);
        return mine;
    });
    tc.drawCount.erase(renderer);
}

int CachedTextureCount() { return static_cast<int>(Textures().entries.size()); }

void ResetTextForTests() {
    // The textures are forgotten, not destroyed: their renderers may be gone, and they free them.
    Textures().entries.clear();
    Textures().drawCount.clear();
    // Clearing failed lets a path that could not be opened be tried again, and clearing reported
    // lets it be logged again.
    Fonts().failed.clear();
    Fonts().reported.clear();
}

} // namespace engine::ui::detail
