// A wave save is never half-written: a child process saving a large level over and over is killed
// with SIGKILL at random moments inside a save, many times, and after every kill the file on disk
// parses and holds one whole state that was written - the last one the child reported whole or the
// one it was writing, never a mix or an older one. The child reports each whole save through a pipe,
// so the kill lands inside a save on any machine, however slow.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/saves/GameSaveData.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/UnitTower.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Zelvorn;

namespace {

constexpr int kTowers = 400; // a file of some 150 kB: a write takes long enough to be cut into
constexpr int kKills = 40;

// The child's end: the state of every save that is whole on disk, one int each.
void Report(int fd, int state) {
    if (::write(fd, &state, sizeof state) != sizeof state) ::_exit(1);
}
// The parent's end: the next whole state, or -1 when the child is gone.
int NextReport(int fd) {
    int state = -1;
    return ::read(fd, &state, sizeof state) == sizeof state ? state : -1;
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

TEST_F(SaveCrashTest, AKilledSaverLeavesTheFileWholeAndOfAStateItWrote) {
    MakeLevel();
    const std::string file = TowerSaveManager::GetSaveFilePath(1, 2, 3);
    ASSERT_FALSE(file.empty());
    std::mt19937 random(20261224);
    std::uniform_real_distribution<double> intoTheSave(0.0, 1.0);

    int lastState = 0;
    for (int run = 1; run <= kKills; ++run) {
        const int first = run * 100000; // states grow from run to run, so an older file shows
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            for (int k = first;; ++k) {
                SetState(k);
                TowerSaveManager::SaveGame();
                Report(pipeFds[1], k);
            }
        }
        ::close(pipeFds[1]);
        // One save timed from report to report, then the kill at a random point of the save after
        // the next report: inside a write, a flush or the rename as it falls.
        NextReport(pipeFds[0]);
        const auto started = std::chrono::steady_clock::now();
        NextReport(pipeFds[0]);
        const auto oneSave = std::chrono::steady_clock::now() - started;
        const int reported = NextReport(pipeFds[0]);
        if (reported >= 0) std::this_thread::sleep_for(oneSave * intoTheSave(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_EQ(reported, first + 2) << "the saving child stopped on its own";
        ASSERT_TRUE(WIFSIGNALED(status));

        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string why;
        auto save = GameSaveData::Parse(text, file, why);
        ASSERT_TRUE(save) << "after kill " << run << ": " << why;
        const int state = StateOf(*save);
        ASSERT_GE(state, reported) << "after kill " << run
                                   << ": a mixed state or one older than a whole save";
        ASSERT_GT(state, lastState) << "after kill " << run << ": an earlier run's file";
        lastState = state;
        // Temporary files of cut-off writes are never taken for saves.
        EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1), std::vector<int>{2});
    }
}
