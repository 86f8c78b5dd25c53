// The headless screenshot of the sandbox: written as a real PNG of the screen's size, not one flat
// colour, with the colours of the scene where the camera puts its meshes and lines.
#include "app/AppComponents.hpp"
#include "engine/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <SDL_image.h>
#include <fstream>
#include <set>

using namespace engine;
using testing_support::EngineTest;
using testing_support::RunBrindlemoor;

namespace {

struct Rgb {
    int r, g, b;
};

class PngImage {
public:
    explicit PngImage(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~PngImage() { SDL_FreeSurface(surface_); }
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Runs the binary for a screenshot, then loads the same scene here to find where things are.
class SandboxShotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app::RegisterAppComponents();
        shot = (dataDir / "sandbox.png").string();
        auto r = RunBrindlemoor({"--headless", "--scene", "Sandbox", "--screenshot", shot, "--shot-at-frame",
                                 "60", "--data-dir", dataDir.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(r.out.find("summary: scene=Sandbox"), std::string::npos) << r.out;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
        RunFrames(1);
        ASSERT_NE(Camera::main(), nullptr);
    }
    // The image pixel where the camera shows a world point.
    Rgb Seen(const PngImage& img, glm::vec3 world) {
        glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
        return img.At(static_cast<int>(s.x), img.height() - 1 - static_cast<int>(s.y));
    }
    std::string shot;
};

} // namespace

TEST_F(SandboxShotTest, IsAScreenSizedImageWithTheSceneColoursWhereTheCameraPutsThem) {
    PngImage img(shot);
    ASSERT_TRUE(img.valid()) << IMG_GetError();
    EXPECT_EQ(img.width(), Screen::DefaultWidth);
    EXPECT_EQ(img.height(), Screen::DefaultHeight);
    EXPECT_FALSE(std::filesystem::exists(shot + ".tmp"));

    std::set<int> colours;
    for (int y = 0; y < img.height(); y += 16)
        for (int x = 0; x < img.width(); x += 16) {
            Rgb c = img.At(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 200u) << "a scene, not a flat fill";

    // The mage tower's purple roof (a cone).
    Rgb roof = Seen(img, {-1.0f, 2.3f, 3.2f});
    EXPECT_GT(roof.r, roof.g + 25);
    EXPECT_GT(roof.b, roof.g + 25);
    // The pale stone top of the build platform (a box), in front of the towers standing on it.
    Rgb stone = Seen(img, {-5.5f, 0.4f, 1.0f});
    EXPECT_GT(std::min({stone.r, stone.g, stone.b}), 150);
    EXPECT_LT(std::abs(stone.r - stone.b), 40);
    // The sandy road (a wide line) beside its arrows, and the green grass beyond it.
    Rgb road = Seen(img, {-9.0f, 0.03f, -2.0f});
    EXPECT_GT(road.r, road.b + 40);
    EXPECT_GT(road.g, road.b + 15);
    Rgb grass = Seen(img, {-9.0f, 0.0f, 0.5f});
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 20);
    // The orange Burst! button of the interface, drawn over the world.
    GameObject* button = FindObject("Canvas/BurstButton");
    ASSERT_NE(button, nullptr);
    auto corners = button->GetComponent<ui::RectTransform>()->GetWorldCorners();
    // Beside its label, a little in from the rounded left edge.
    glm::vec2 at(corners[0].x + 12.0f, (corners[0].y + corners[1].y) * 0.5f);
    Rgb orange = img.At(static_cast<int>(at.x), img.height() - 1 - static_cast<int>(at.y));
    EXPECT_GT(orange.r, orange.g + 60);
    EXPECT_GT(orange.g, orange.b + 40);
}

TEST(Screenshot, AFileThatCannotBeWrittenEndsTheRunWithStatusOne) {
    // A folder cannot be made under a plain file, whoever runs the test.
    auto data = testing_support::MakeTempDir("shot-blocked");
    const std::string blocker = (data / "plain-file").string();
    std::ofstream(blocker) << "x";
    const std::string shot = blocker + "/shot.png";
    auto r = RunBrindlemoor(
        {"--headless", "--scene", "Sandbox", "--screenshot", shot, "--data-dir", data.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write screenshot '" + shot + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("summary: scene=Sandbox"), std::string::npos) << "the summary still ends the run";
    std::filesystem::remove_all(data);
}

// A folder that is not there is refused like any target that cannot be written, not made: a mistyped
// path would otherwise scatter folders (this test expected them made before; that was the fault).
TEST(Screenshot, AShotIntoAMissingFolderIsRefusedAndNothingIsMade) {
    auto data = testing_support::MakeTempDir("shot-folders");
    const std::string shot = (data / "new" / "folder" / "shot.png").string();
    auto r = RunBrindlemoor(
        {"--headless", "--scene", "Sandbox", "--screenshot", shot, "--data-dir", data.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write screenshot '" + shot + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data / "new"));
    std::filesystem::remove_all(data);
}
