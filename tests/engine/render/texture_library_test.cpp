// TextureLibrary: SDL textures made from registered pixels.
#include "engine/Log.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "support/EngineTest.hpp"

#include <SDL.h>

using namespace engine;
using testing_support::EngineTest;

using TextureLibraryTest = EngineTest;

// Registers an image that claims 64 x 64 pixels, which needs 16384 bytes, but holds only 16. Both
// requests for its texture must give null, while the log gets a single error naming the image.
TEST_F(TextureLibraryTest, PixelsThatDoNotFillTheirSizeAreRefusedOnceAndNeverRead) {
    LogCapture log;
    Image shortOfPixels(64, 64);
    shortOfPixels.rgba.resize(16); // a painter's slip: four pixels for a 64 x 64 image
    const int id = TextureLibrary::Register("test_short", std::move(shortOfPixels));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(TextureLibrary::Texture(renderer, id), nullptr);
    EXPECT_EQ(TextureLibrary::Texture(renderer, id), nullptr) << "asked again every frame";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("test_short"));
    // Teardown order matters: the library forgets the renderer while it still exists, and the
    // surface goes last because the renderer draws into it.
    TextureLibrary::ForgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
