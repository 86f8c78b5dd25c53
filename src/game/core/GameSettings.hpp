// GameSettings: the difficulty of the run, chosen on the menu and read by the level (save folder,
// load screen, creep hit points). The statics are the settings; the component only carries them
// across scene loads and mirrors them for display. A level started without the menu runs as Hard
// with multiplier 1.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

namespace Zelvorn {

class GameSettings : public engine::Component {
    ENGINE_COMPONENT(GameSettings)
public:
    static inline float DifficultyMultiplier = 1.0f;
    static inline int Difficulty = 3;
    static inline engine::Ref<GameSettings> instance;

    float difficultyMultiplierForInspector = 0;
    int difficultyForInspector = 0;

    template <class Ar> void Fields(Ar& ar) {
        ar("difficultyMultiplierForInspector", difficultyMultiplierForInspector);
        ar("difficultyForInspector", difficultyForInspector);
    }

    // The first instance survives scene loads; later ones remove their object.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The difficulty named by a button: "Easy" 1 / 0.7, "Medium" 2 / 0.85, "Hard" 3 / 1.0.
    // Any other name answers difficulty 0, multiplier 0 and false.
    struct Choice {
        int difficulty = 0;
        float multiplier = 0;
    };
    static bool ChoiceForName(std::string_view name, Choice& out);
    static bool IsValidDifficulty(int difficulty) { return difficulty >= 1 && difficulty <= 3; }

    // A level's per-difficulty content (Easy, Medium, Hard in that order): the entry for the run's
    // difficulty, or null when the list does not reach it (or the difficulty is none of the three).
    template <class T> static const T* ForDifficulty(const std::vector<T>& perDifficulty) {
        if (!IsValidDifficulty(Difficulty) || static_cast<std::size_t>(Difficulty) > perDifficulty.size())
            return nullptr;
        return &perDifficulty[static_cast<std::size_t>(Difficulty - 1)];
    }

    static void ResetForTests() {
        DifficultyMultiplier = 1.0f;
        Difficulty = 3;
        instance = nullptr;
    }
};

} // namespace Zelvorn
