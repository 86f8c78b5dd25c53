// A wave save is never half-written: a child process saving a large level is stopped inside a save,
// many times, and after every stop the file on disk parses and holds one whole state that was
// written - the one before the save while the new file was still being written, the new one once it
// was renamed into place, never a mix. The child stops at an event of the save itself (a file size
// limit cuts its write at a random byte; the folder sync after the rename kills it), so the stop
// lands inside the save on any machine, however slow or busy.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/saves/GameSaveData.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/UnitTower.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>

using namespace Zelvorn;

namespace {

constexpr int kTowers = 400; // a file of some 150 kB, cut at any of its bytes
constexpr int kStops = 40;

// Writes past `bytes` in any file stop the process (SIGXFSZ), without a core file.
void StopWritesAfter(rlim_t bytes) {
    const rlimit noCore{0, 0}, size{bytes, bytes};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &size);
}

class SaveCrashTest : public testing_support::LevelTest {
protected:
    void MakeLevel() {
        MakeGameControl();
        MakeRscManager({0, 0});
        engine::CreateObject("TowerManager")->AddComponent<TowerManager>();
        engine::CreateObject("TowerSaveManager")->AddComponent<TowerSaveManager>()->debugMode = false;
        for (int i = 0; i < kTowers; ++i) {
            UnitTower* t = engine::CreateObject("Tower")->AddComponent<UnitTower>();
            t->transform().SetPosition({float(i % 20), 0, float(i / 20)});
            TowerManager::AddTower(*t, nullptr, -1, false);
            towers.push_back(t);
        }
    }

    // State k: life k, resources k and k + 1, every tower at k hit points.
    void SetState(int k) {
        GameControl::SetLife(k);
        RscManager::SetResourceList({k, k + 1});
        for (UnitTower* t : towers) t->hp = static_cast<float>(k);
    }

    // The state the file holds, or -1 when it is not one whole state.
    static int StateOf(const GameSaveData& save) {
        const int k = save.lives;
        if (save.resources != std::vector<int>{k, k + 1} || save.towers.size() != std::size_t(kTowers))
            return -1;
        for (const TowerSaveData& t : save.towers)
            if (t.hp != static_cast<float>(k)) return -1;
        return k;
    }

    std::vector<UnitTower*> towers;
};

} // namespace

TEST_F(SaveCrashTest, AStoppedSaverLeavesTheFileWholeAndOfAStateItWrote) {
    MakeLevel();
    const std::string file = TowerSaveManager::GetSaveFilePath(1, 2, 3);
    ASSERT_FALSE(file.empty());
    std::mt19937 random(20261224);

    for (int run = 1; run <= kStops; ++run) {
        const int before = run * 100000; // the same number of digits, so every save is as long
        SetState(before);
        ASSERT_TRUE(TowerSaveManager::SaveGame());
        const std::uintmax_t wholeSize = engine::Files::FileSize(file).value_or(0);
        ASSERT_GT(wholeSize, 1u);

        // Three stops in four cut the new file's write at a random byte; the fourth comes after the
        // rename, before the folder is synced.
        const bool afterRename = run % 4 == 0;
        const rlim_t cutAt = std::uniform_int_distribution<rlim_t>(1, wholeSize - 1)(random);
        const int signal = testing_support::SignalThatEnds([&] {
            if (afterRename)
                engine::Files::SetDirectorySyncObserverForTests([](const std::string&) { ::raise(SIGKILL); });
            else
                StopWritesAfter(cutAt);
            SetState(before + 1);
            TowerSaveManager::SaveGame();
        });
        ASSERT_EQ(signal, afterRename ? SIGKILL : SIGXFSZ) << "stop " << run << " did not land in the save";

        std::string why;
        auto save = GameSaveData::Parse(testing_support::ReadFile(file), file, why);
        ASSERT_TRUE(save) << "after stop " << run << ": " << why;
        EXPECT_EQ(StateOf(*save), afterRename ? before + 1 : before)
            << "after stop " << run << " (cut at byte " << cutAt << " of " << wholeSize << ")";
        // Temporary files of cut-off writes are never taken for saves.
        EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1), std::vector<int>{2});
    }
}
