// Creep sprite animation: the eight direction sectors, frames flipping at the frame rate, the frame
// index kept across a turn, empty directions, and the warning for an animation missing directions.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "game/paths/CreepSpriteAnimation.hpp"
#include "game/paths/CreepSpriteFrames.hpp"
#include "game/paths/UnitCreep.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Zelvorn;
using Dir = CreepSpriteAnimation::_2DDir;

namespace {

// Numbers the names from 0, so Frames("S_", 2) gives S_0 and S_1. An n of 0 gives an empty list.
std::vector<std::string> Frames(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// MakeCreep has to come first in a test, since Head writes through the creep pointer it sets.
// After that, Head picks the direction and each Tick moves the animation on by one frame.
class SpriteAnimationTest : public testing_support::LevelTest {
protected:
    // A creep standing still with a sprite animation of four frames in every direction but those
    // `configure` changes; frames flip every 0.1 s.
    CreepSpriteAnimation* MakeCreep(const std::function<void(CreepSpriteAnimation&)>& configure = {},
                                    const char* name = "Imp") {
        engine::GameObject* o = engine::CreateObject(name);
        creep = o->AddComponent<UnitCreep>();
        sprite = o->AddComponent<engine::SpriteRenderer>();
        auto anim = std::make_unique<CreepSpriteAnimation>();
        for (int d = 0; d < CreepSpriteAnimation::DirCount; ++d) {
            const auto dir = static_cast<Dir>(d);
            // The names carry the direction and the index, such as E_0 to E_3, so the sprite shown
            // tells both at once.
            anim->SpriteList(dir) = Frames(std::string(CreepSpriteAnimation::DirName(dir)) + "_", 4);
        }
        // Runs before the component is attached, because attaching it is when missing directions
        // are looked for; a list cleared later would not be warned about.
        if (configure) configure(*anim);
        return static_cast<CreepSpriteAnimation*>(o->AddComponent(std::move(anim)));
    }

    // Points the creep's last step along the move angle `degrees`.
    void Head(float degrees) {
        const float r = glm::radians(degrees);
        creep->lastTargetPos = glm::vec3(0.0f);
        // The angle is measured from +z toward +x: 0 gives (0, 0, 1), which is N, and 90 gives (1,
        // 0, 0), which is E.
        creep->targetPos = glm::vec3(std::sin(r), 0, std::cos(r));
    }

    void Tick() { RunFrames(1, 0.1); } // one frame of the animation

    // Both pointers belong to the creep made last; another call to MakeCreep replaces them.
    UnitCreep* creep = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
};

// Each sector is 45 degrees wide and centred on its direction, so N ends at 22.5 and 22.51 is
// already NE. N is also the one that wraps: it takes what lies above 337.5 as well as 0 to 22.5.
TEST_F(SpriteAnimationTest, EachSectorOwnsItsUpperBound) {
    const struct {
        float angle;
        Dir dir;
    } cases[] = {{0, Dir::N},      {22.5f, Dir::N},   {22.51f, Dir::NE}, {67.5f, Dir::NE}, {67.51f, Dir::E},
                 {112.5f, Dir::E}, {157.5f, Dir::SE}, {180, Dir::S},     {202.5f, Dir::S}, {247.5f, Dir::SW},
                 {292.5f, Dir::W}, {337.5f, Dir::NW}, {337.51f, Dir::N}, {359.9f, Dir::N}};
    for (const auto& c : cases)
        EXPECT_EQ(CreepSpriteAnimation::DirOfAngle(c.angle), c.dir) << c.angle << " degrees";
}

TEST_F(SpriteAnimationTest, FlipsThroughTheSequenceOfTheDirectionOfTravel) {
    MakeCreep();
    Head(90); // toward +x
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Tick();
        shown.push_back(sprite->sprite);
    }
    // The index starts at 0 and is advanced before the sprite is set, so the first frame seen is
    // E_1. After E_3 it wraps to E_0.
    EXPECT_EQ(shown, (std::vector<std::string>{"E_1", "E_2", "E_3", "E_0", "E_1"}));
}

TEST_F(SpriteAnimationTest, TurningKeepsTheFrameIndexModuloTheNewSequence) {
    // S gets two frames where the others have four, so that an index carried over can fall outside
    // the new sequence.
    auto* anim = MakeCreep([](CreepSpriteAnimation& a) { a.spriteList_S = Frames("S_", 2); });
    Head(0);
    Tick();
    Tick();
    EXPECT_EQ(sprite->sprite, "N_2");
    Head(270);
    Tick();
    EXPECT_EQ(sprite->sprite, "W_3") << "the sequence goes on, not from its start";
    EXPECT_EQ(anim->spriteDir, Dir::W);
    Head(180);
    Tick();
    EXPECT_EQ(sprite->sprite, "S_0") << "(3 + 1) mod 2";
}

TEST_F(SpriteAnimationTest, ADirectionWithoutFramesShowsNothingAndTheSequenceResumesAfter) {
    MakeCreep([](CreepSpriteAnimation& a) { a.spriteList_SE.clear(); });
    Head(135);
    Tick();
    EXPECT_EQ(sprite->sprite, "");
    Tick();
    EXPECT_EQ(sprite->sprite, "");
    Head(90);
    Tick();
    // Two ticks facing SE moved the index to 2 with nothing to show, and the third makes it 3. Had
    // the count paused, this would be E_1.
    EXPECT_EQ(sprite->sprite, "E_3") << "the index counted on through the empty direction";
}

TEST_F(SpriteAnimationTest, MissingDirectionsAreWarnedAboutOncePerObjectName) {
    engine::LogCapture log;
    auto drop = [](CreepSpriteAnimation& a) {
        a.spriteList_W.clear();
        a.spriteList_SW.clear();
    };
    MakeCreep(drop, "Lopsided");
    MakeCreep(drop, "Lopsided"); // a pooled copy of the same template
    MakeCreep({}, "Complete");
    // Three creeps but one warning: the second Lopsided shares the name of the first, and Complete
    // lacks nothing.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'Lopsided'"));
    EXPECT_TRUE(log.Contains("W, SW"));
}

TEST_F(SpriteAnimationTest, ShippedImpFramesCoverEveryDirection) {
    for (int d = 0; d < CreepSpriteAnimation::DirCount; ++d)
        for (int f = 0; f < CreepSpriteFrames::ImpFrameCount; ++f) {
            const std::string name = CreepSpriteFrames::ImpFrame(d, f);
            const engine::Image* img = engine::TextureLibrary::Get(engine::TextureLibrary::Find(name));
            ASSERT_NE(img, nullptr) << name;
            int opaque = 0;
            // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 reads
            // alpha alone. A 10 by 10 image needs more than 20 pixels with alpha above 128.
            for (std::size_t i = 3; i < img->rgba.size(); i += 4) opaque += img->rgba[i] > 128;
            EXPECT_GT(opaque, img->width * img->height / 5) << name << " is mostly empty";
        }
    EXPECT_EQ(CreepSpriteFrames::ImpFrame(1, 2), "imp_NE_2");
}

// Imps walking a shipped level show the frames of the way they are heading, with nothing warned.
TEST_F(SpriteAnimationTest, ImpsInALevelShowTheFramesOfTheirHeading) {
    // Capturing starts before the level loads, so warnings given while its creeps are made are
    // caught too.
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("paths_branches", &error)) << error;
    RunSeconds(5);
    const std::vector<CreepSpriteAnimation*> imps = engine::FindObjectsOfType<CreepSpriteAnimation>();
    // Without an imp on the field the loop would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(imps.empty());
    for (CreepSpriteAnimation* imp : imps) {
        const std::string prefix = std::string("imp_") + CreepSpriteAnimation::DirName(imp->spriteDir) + "_";
        // A result of 0 from rfind with start 0 means the name begins with the prefix. The closing
        // underscore matters: without it, imp_N would also accept imp_NE_2.
        EXPECT_EQ(imp->spriteRenderer->sprite.rfind(prefix, 0), 0u) << imp->spriteRenderer->sprite;
    }
    EXPECT_FALSE(log.Contains("CreepSpriteAnimation"));
}

} // namespace
