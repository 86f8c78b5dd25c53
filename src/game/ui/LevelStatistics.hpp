// LevelStatistics: how a level went - damage and kills per tower kind, resources earned and spent,
// waves cleared, life lost, perks bought, abilities fired and the stars the run earned - gathered from
// the event hub while the level runs, for the game-over screen and the analytics record of its end.
// One per level scene, reached through `instance`.
// Choices: damage is what the creeps lost (shield and hit points, never more than they had), by the
// kind (unit name) of the tower that dealt it, or under "Abilities", "Over time" (effects) and "Other"
// (a shot that landed after its tower was sold); a kill goes to whoever dealt the last blow. Only
// perks the player paid for count as bought. Life lost counts once the level has started (a resumed
// save sets life before). A won run earns the stars of its difficulty (1 Easy, 2 Medium, 3 Hard).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class Unit;
struct Ability;
struct AttackInfo;
struct Perk;

class LevelStatistics : public engine::Component {
    ENGINE_COMPONENT(LevelStatistics)
public:
    static constexpr const char* kAbilities = "Abilities";
    static constexpr const char* kOverTime = "Over time";
    static constexpr const char* kOther = "Other";

    struct KindFigures {
        std::string kind;
        float damage = 0;
        int kills = 0;
    };

    // The figures at one moment; waves and stars are read when it is taken.
    struct Figures {
        std::vector<KindFigures> byKind; // towers by damage dealt, then the other sources
        std::vector<int> rscEarned;      // per resource type
        std::vector<int> rscSpent;
        int wavesCleared = 0;
        int waveCount = 0; // 0 for an endless level
        int lifeLost = 0;
        int perksBought = 0;
        int abilitiesFired = 0;
        int stars = 0;
        bool won = false;

        float TotalDamage() const;
        // The lines of the game-over screen: one per tower kind, and the run's figures.
        std::string KindText() const;
        std::string RunText() const;
        nlohmann::ordered_json ToJson() const;
    };

    static inline engine::Ref<LevelStatistics> instance;

    template <class Ar> void Fields(Ar&) {}

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The figures so far, for a level that ended (`won`) or still runs (false: no stars).
    Figures Take(bool won) const;
    // The live manager's figures; empty ones without a manager.
    static Figures Current(bool won);
    // The figures as gathered so far, unsorted and without the waves and stars: a cheap read each
    // frame (a resource type nothing was earned of yet may be missing from rscEarned).
    const Figures& Running() const { return figures_; }

    static void ResetForTests() { instance.Reset(); }

private:
    void OnUnitDamaged(Unit& target, const AttackInfo* attack, float amount);
    void OnUnitKilled(Unit& target, const AttackInfo* attack);
    void OnRscGained(const std::vector<int>& amounts);
    void OnRscSpent(const std::vector<int>& amounts);
    void OnLifeChanged(int life);
    void OnPerkPurchased(Perk& perk, bool paid);
    void OnActivateAbility(Ability& ability);
    KindFigures& Kind(const AttackInfo* attack);
    void Book(const std::vector<int>& amounts, int sign);

    Figures figures_;
    int lastLife_ = 0;
};

} // namespace Zelvorn
