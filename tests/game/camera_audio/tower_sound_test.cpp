// A tower's build, upgrade and sale: the audio manager's event cues on interface sources and the
// tower's own sounds on world sources, each at its moment.
#include "support/TowerFixture.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/units/UnitTower.hpp"

#include <memory>
#include <string>
#include <vector>

using Zelvorn::AudioManager;
using Zelvorn::TowerManager;
using Zelvorn::UnitTower;

namespace {

engine::AudioClipPtr ToneClip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(10000, 0.0f), 1000); // 10 s
}

// The clips given to a pool's sources so far, in source order (long clips: no source is reused).
std::string Played(const std::vector<engine::Ref<engine::AudioSource>>& list) {
    std::string names;
    for (const auto& s : list)
        if (s && s->clip) names += (names.empty() ? "" : " ") + s->clip->name();
    return names;
}

} // namespace

class TowerSoundTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        MakeManager();
        AudioManager* m = engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
        m->buildStart = ToneClip("cue_build");
        m->buildComplete = ToneClip("cue_built");
        m->upgradeStart = ToneClip("cue_upgrade");
        m->upgradeComplete = ToneClip("cue_upgraded");
        m->towerSold = ToneClip("cue_sold");
        RunFrames(1, 0.0);
    }
    void RunSteps(int steps) { RunFrames(steps, engine::Time::fixedDeltaTime); }
};

TEST_F(TowerSoundTest, BuildUpgradeAndSaleCueTheirSoundsAtTheirMoments) {
    UnitTower* t = NewTower([](UnitTower& u) {
        u.statsList.resize(2);
        for (auto& s : u.statsList) s.buildDuration = 0.1f;
        u.soundBuilding = ToneClip("building");
        u.soundBuilt = ToneClip("built");
        u.soundUpgrading = ToneClip("upgrading");
        u.soundUpgraded = ToneClip("upgraded");
        u.soundSold = ToneClip("sold");
    });
    TowerManager::AddTower(*t, TowerManager::CreatePlatformForTower(*t, 1), 0, false);
    RunStartUp(); // its start-up, then its first step, which starts the build
    const AudioManager& m = *AudioManager::instance;
    EXPECT_EQ(Played(m.audioSourceList_UI), "cue_build");
    EXPECT_EQ(Played(m.audioSourceList), "building");

    RunSteps(8);
    EXPECT_EQ(Played(m.audioSourceList_UI), "cue_build cue_built");
    EXPECT_EQ(Played(m.audioSourceList), "building built");

    t->Build(true);
    RunSteps(8);
    EXPECT_EQ(Played(m.audioSourceList_UI), "cue_build cue_built cue_upgrade cue_upgraded");
    EXPECT_EQ(Played(m.audioSourceList), "building built upgrading upgraded");

    t->Sell();
    EXPECT_EQ(Played(m.audioSourceList_UI), "cue_build cue_built cue_upgrade cue_upgraded cue_sold");
    EXPECT_EQ(Played(m.audioSourceList), "building built upgrading upgraded sold");
}
