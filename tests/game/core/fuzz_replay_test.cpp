// Every file under tests/fuzz-corpus/<target>/ (the fuzzers' seeds and the reproducers of faults they
// or people found) runs through its loader under the sanitizers. Files named "refused-*" must be
// refused; the rest need only leave the process alive.
#include "LoaderHarness.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;

TEST(FuzzReplayTest, EveryCorpusFileRunsThroughItsLoader) {
    const fs::path corpus = BRINDLEMOOR_FUZZ_CORPUS;
    int files = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
        SCOPED_TRACE(target.name);
        const fs::path dir = corpus / target.name;
        ASSERT_TRUE(fs::is_directory(dir)) << "each target has seeds: " << dir;
        std::vector<fs::path> inputs;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.filename().string());
            std::ifstream in(input, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string message = fuzz::Load(target, text);
            if (input.filename().string().starts_with("refused-")) {
                EXPECT_FALSE(message.empty()) << "accepted";
            }
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(FuzzReplayTest, EveryFuzzingProgramHasAHarnessTarget) {
    for (const char* name : {"scene", "template", "prefs", "save", "db-AbilityDB", "db-CreepDB",
                             "db-DamageTableDB", "db-EffectDB", "db-PerkDB", "db-RscDB", "db-TowerDB"})
        EXPECT_NE(fuzz::FindTarget(name), nullptr) << name;
    EXPECT_EQ(fuzz::Targets().size(), 11u);
}

} // namespace
