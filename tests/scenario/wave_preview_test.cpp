// The next-wave row on the HUD of the shipped levels: the slots name exactly the creeps of the wave
// that starts next, authored or generated, and a tap on a slot shows that creep's numbers.
#include "scenario/Level1Test.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/ui/UIObject.hpp"
#include "game/waves/SpawnManager.hpp"

#include <map>
#include <string>

using namespace Zelvorn;

namespace {

class WavePreviewTest : public testing_support::Level1Test {
protected:
    void LoadScene(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(name, &error)) << error;
        RunFrames(3);
    }

    // What the row shows: creep icon -> "count|marks" over the active slots (counts of one icon added).
    static std::map<std::string, std::string> Row(bool withMarks = true) {
        std::map<std::string, int> counts;
        std::map<std::string, std::string> marks;
        engine::GameObject* holder = engine::FindObject("Canvas/WavePreview");
        EXPECT_NE(holder, nullptr);
        if (!holder) return {};
        for (engine::Transform* t : holder->transform().children()) {
            engine::GameObject& slot = t->gameObject();
            if (!slot.activeSelf()) continue;
            UIButton b(&slot);
            counts[b.image->sprite] += std::stoi(b.label->text.substr(1));
            marks[b.image->sprite] = withMarks ? b.label2->text : "";
        }
        std::map<std::string, std::string> row;
        for (const auto& [icon, n] : counts) row[icon] = "x" + std::to_string(n) + "|" + marks[icon];
        return row;
    }

    // The counts alone, from the next wave's sub-waves.
    static std::map<std::string, std::string> Expected(const Wave& wave) {
        std::map<std::string, int> counts;
        for (const SubWave& s : wave.subWaveList) counts[s.prefab->icon] += s.spawnCount;
        std::map<std::string, std::string> row;
        for (const auto& [icon, n] : counts) row[icon] = "x" + std::to_string(n) + "|";
        return row;
    }

    static std::string InfoText() { return Find("Canvas/WaveInfo").GetComponent<engine::ui::Text>()->text; }
};

TEST_F(WavePreviewTest, TheAuthoredLevelShowsEachNextWaveAndATapGivesTheCreepsNumbers) {
    LoadScene("level_1");
    // wave 1 of level_1: two groups of four Grunts
    EXPECT_EQ(Row(), (std::map<std::string, std::string>{{"creep_grunt", "x8|"}}));
    EXPECT_EQ(InfoText(), "");

    Press(Find("Canvas/WavePreview/Creep1"), true);
    const std::string hp = std::to_string(static_cast<int>(12 * HitPointManager::GetMultiplier() + 0.5f));
    EXPECT_EQ(InfoText().rfind("Grunt   HP " + hp + "   speed 2   armour Flesh", 0), 0u) << InfoText();
    Press(Find("Canvas/WavePreview/Creep1"), false); // a second tap puts it away
    EXPECT_EQ(InfoText(), "");

    SpawnManager::Spawn();
    RunFrames(3);
    // wave 2: Grunts and flying Bats
    EXPECT_EQ(Row(), (std::map<std::string, std::string>{{"creep_grunt", "x5|"}, {"creep_bat", "x4|fly"}}));

    RunFrames(400, 0.05); // wave 2 has spawned all its creeps
    SpawnManager::Spawn();
    RunFrames(3);
    // wave 3: shielded Wardens and Grunts
    EXPECT_EQ(Row(),
              (std::map<std::string, std::string>{{"creep_grunt", "x5|"}, {"creep_warden", "x4|shield"}}));
}

TEST_F(WavePreviewTest, GeneratedWavesAreShownAsTheGeneratorMadeThem) {
    LoadScene("level_endless");
    const Wave* next = SpawnManager::GetNextWave();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->waveIdx, 0);
    EXPECT_EQ(Row(false), Expected(*next));

    SpawnManager::Spawn();
    RunFrames(3);
    next = SpawnManager::GetNextWave();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->waveIdx, 1);
    EXPECT_EQ(Row(false), Expected(*next));
}

} // namespace
