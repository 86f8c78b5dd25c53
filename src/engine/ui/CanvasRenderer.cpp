/*
 * Draws the interface canvases into an SDL renderer and holds the function that supplies their
 * sprites. A draw sets Screen to the output size, fetches the current tree, tints the buttons and
 * then draws the graphics between the begin and end of text drawing. Screen and the blend mode are
 * put back afterwards.
 */
#include "engine/ui/CanvasRenderer.hpp"

#include "engine/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasRendererInternal.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Interface.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextRender.hpp"
#include "engine/ui/UiTree.hpp"

#include <SDL.h>

namespace engine::ui {

namespace {

SpriteProvider& Provider() {
    // Built on first use, so it can be set from another file's static initialiser; it starts
    // empty.
    static SpriteProvider provider;
    return provider;
}

// Makes Screen describe the renderer's output for the duration of a draw.
class ScreenAsOutput {
public:
    explicit ScreenAsOutput(SDL_Renderer* renderer) : width_(Screen::width), height_(Screen::height) {
        int w = 0, h = 0;
        // If the query fails or reports an empty size, Screen keeps its values.
        if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
            Screen::width = w;
            Screen::height = h;
        }
    }
    ~ScreenAsOutput() {
        Screen::width = width_;
        Screen::height = height_;
    }
    ScreenAsOutput(const ScreenAsOutput&) = delete;
    ScreenAsOutput& operator=(const ScreenAsOutput&) = delete;

private:
    int width_, height_;
};

void DrawGraphic(SDL_Renderer* renderer, const detail::TreeGraphic& item) {
    // Alpha is the product of the groups, so one fully transparent group hides the graphic.
    if (item.groups.alpha <= 0) return;
    item.graphic->Draw(DrawContext{renderer, item.frame, item.groups.alpha, item.canvasScale});
}

} // namespace

void DrawCanvases(SDL_Renderer* renderer) {
    if (!renderer) return;
    // This comes before the tree is fetched because Canvas::scaleFactor reads Screen::width; the
    // destructor restores the old size when the function returns.
    ScreenAsOutput screen(renderer);
    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const detail::UiTree& tree = detail::CurrentTree();
    // Buttons tint their graphics here rather than every frame: headless runs never pay for it.
    for (const detail::TreeButton& b : tree.buttons) b.button->RefreshTint(b.groupsInteractable);
    // The button tints are set by now, so the graphics below show this frame's button states.
    detail::BeginTextDraw(renderer);
    // A graphic's Draw may not change the tree, so the list stays valid while it is walked.
    for (const detail::TreeGraphic& item : tree.graphics) DrawGraphic(renderer, item);
    detail::EndTextDraw(renderer);
    SDL_SetRenderDrawBlendMode(renderer, previous);
}

void ReleaseRendererResources(SDL_Renderer* renderer) { detail::ReleaseTextTextures(renderer); }

void SetSpriteProvider(SpriteProvider provider) { Provider() = std::move(provider); }

namespace detail {

SDL_Texture* LookUpSprite(SDL_Renderer* renderer, const std::string& name) {
    // With no provider set, every name gives null.
    return Provider() ? Provider()(renderer, name) : nullptr;
}

void ResetSpritesForTests() { Provider() = nullptr; }

} // namespace detail

void ResetForTests() {
    EventSystem::ResetForTests();
    detail::ResetTreeForTests();
    detail::ResetTextForTests();
    detail::ResetSpritesForTests();
    Text::defaultFontPath = Text::DebianDefaultFont;
    // These two settings are statics that outlive any canvas, so without a reset one test's values
    // would carry into the next.
    Canvas::SetInterfaceScale(1.0f);
    Canvas::SetDrawn(true);
}

} // namespace engine::ui
