// The game's own icons: every icon the shipped databases name has a texture, and the resource
// icons are painted in colour (a white one would only take the tint of its image).
#include "support/GameTest.hpp"

#include "engine/io/Resources.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/ui/HudIcons.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/util/GameRegistration.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// Fixture that reads the real content: it registers the game's components and points the resource
// loader at the source assets before a test opens a database.
class HudIconsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterGameComponents();
        engine::Resources::SetAssetsDir(testing_support::SourceAssetsDir());
    }
};

TEST_F(HudIconsTest, EveryIconTheShippedContentNamesHasATexture) {
    // Starts with the names that come from outside the lists read below: the perk resource icon
    // and the lock.
    std::vector<std::string> names = {Perk_DB::GetRscIcon(), "icon_lock"};
    for (const RscItem& r : Rsc_DB::GetList()) names.push_back(r.icon);
    // Entries of the tower list can be null and are skipped.
    for (const auto& t : Tower_DB::GetList(true))
        if (t) names.push_back(t->icon);
    for (const Ability& a : Ability_DB::GetList()) names.push_back(a.icon);
    for (const Perk& p : Perk_DB::GetList()) names.push_back(p.icon);
    // Without this, databases that failed to load would leave almost nothing to check and the test
    // would pass.
    ASSERT_GT(names.size(), 40u) << "the databases were read";
    for (const std::string& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_NE(engine::TextureLibrary::Find(name), engine::TextureLibrary::None) << name;
    }
}

// Two towers are told apart by their emblems (the white shapes), not by the badge colour alone.
TEST_F(HudIconsTest, EveryPairOfTowersHasADifferentEmblem) {
    // Reduces a picture to one flag per pixel, true where it is nearly white and mostly opaque.
    // Blue may fall to 221 while red and green must exceed 235, so a slightly warm white still
    // counts.
    auto emblem = [](const engine::Image& img) {
        std::vector<bool> white;
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
            white.push_back(img.rgba[i] > 235 && img.rgba[i + 1] > 235 && img.rgba[i + 2] > 220 &&
                            img.rgba[i + 3] > 200);
        return white;
    };
    std::vector<std::string> icons;
    for (const auto& t : Tower_DB::GetList(true))
        if (t) icons.push_back(t->icon);
    // With too few icons the pair loops would do little or nothing and still pass.
    ASSERT_GE(icons.size(), 10u);
    for (std::size_t a = 0; a < icons.size(); ++a) {
        const std::vector<bool> ea = emblem(HudIcons::PaintIcon(icons[a]));
        ASSERT_FALSE(ea.empty()) << icons[a];
        // Starting at a + 1 compares each pair once and never an icon with itself; ten icons make
        // 45 pairs.
        for (std::size_t b = a + 1; b < icons.size(); ++b) {
            const std::vector<bool> eb = emblem(HudIcons::PaintIcon(icons[b]));
            std::size_t differ = 0;
            for (std::size_t i = 0; i < ea.size() && i < eb.size(); ++i) differ += ea[i] != eb[i];
            // More than a twentieth of the pixels must differ. For a picture of 4,096 pixels the
            // integer division gives 204, so at least 205 are needed, which keeps a few stray edge
            // pixels from counting as a different emblem.
            EXPECT_GT(differ, ea.size() / 20) << icons[a] << " and " << icons[b] << " share an emblem";
        }
    }
}

TEST_F(HudIconsTest, TheResourceIconsAreColouredNotWhite) {
    struct Case {
        const char* name;
        engine::Image image;
        int warmest; // the channel that leads at the middle: gold red, crystal blue
    };
    const Case cases[] = {{"gold", HudIcons::PaintGold(), 0}, {"crystal", HudIcons::PaintCrystal(), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Image& img = c.image;
        ASSERT_EQ(img.width, 64);
        const std::uint8_t* corner = img.At(0, 0);
        EXPECT_EQ(corner[3], 0) << "transparent around the shape";
        // Sampled 8 pixels off the centre both ways, which is x = 40 at a width of 64.
        const std::uint8_t* mid = img.At(img.width / 2 + 8, img.height / 2 + 8);
        EXPECT_EQ(mid[3], 255);
        EXPECT_FALSE(mid[0] == mid[1] && mid[1] == mid[2]) << "not grey or white";
        // The leading channel is compared with the one at the other end, red with blue: index 0
        // against 2 for gold and 2 against 0 for crystal.
        const int other = c.warmest == 0 ? 2 : 0;
        EXPECT_GT(mid[c.warmest], mid[other]);
    }
}

} // namespace
