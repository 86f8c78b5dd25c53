// The one machine-readable line a headless run ends with:
// summary: scene=level_1 difficulty=3 result=running waves=7/10 life=14 towers=9 perks=3 abilities=5 bonus=40 life_lost=6 earned=905/14 unspent=35/2 frames=31000 game_seconds=620.0 wall_seconds=0.84 state=3f2a9c0e5b1d7788
// Fields that nothing in the running scene provides print "-". `state` is the level's state hash
// (StateHash.hpp) at the moment it ended, or at the end of the run while it still plays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Summary {
    std::string scene;
    std::string difficulty = "-"; // 1 Easy, 2 Medium, 3 Hard: the run's difficulty setting
    std::string result = "-";     // won | lost | running
    std::string waves = "-";      // cleared/total
    std::string life = "-";
    std::string towers = "-";
    std::string perks = "-";     // perks bought
    std::string abilities = "-"; // ability activations
    std::string bonus = "-";     // early-call bonus paid, all resource types added together
    std::string lifeLost = "-";  // life the keep lost in the level
    std::string earned = "-";    // resources the level paid out, per type: "905/14"
    std::string unspent = "-";   // resources held at the end, per type
    long long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::string state = "-";

    std::string Line() const;
};

// Follows the running level frame by frame, so that the summary still tells how a level ended
// after the game has moved on from it (a won level loads the menu scene): the summary names the
// level it reads, not the scene shown at the end. Towers join as the tower manager comes to exist.
class LevelWatch {
public:
    void Observe(); // after every frame
    // The moment the level ends, inside the step that ends it (a game-over handler).
    void LevelEnded(bool playerWon);
    void Fill(Summary& summary) const;
    bool Ended() const { return result_ == Result::Won || result_ == Result::Lost; }

private:
    enum class Result { Unknown, Running, Won, Lost };
    // The numbers of the last reading (unset: nothing in the scene provided them), written out as
    // text only by Fill: a frame copies a few numbers.
    std::string scene_; // the level's scene, once one ran
    Result result_ = Result::Unknown;
    std::optional<int> difficulty_, life_, clearedWaves_, towers_, perks_, abilities_, bonus_, lifeLost_;
    std::optional<int> totalWaves_; // unset in an endless level
    std::optional<std::vector<int>> earned_, unspent_;
    std::size_t earnedTypes_ = 0; // the resource types the earnings list shows at least
    std::string endState_;        // the state hash when the level ended; "" while it plays
};

} // namespace app
