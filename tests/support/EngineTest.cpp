/*
 * Gives each engine test a clean world and a clock moved by hand. SetUp resets the engine, points
 * it at the source assets and a private data folder, then creates a scene; TearDown resets again
 * before deleting that folder. Free helpers handle temporary folders, file reading and forked
 * runs.
 */
#include "support/EngineTest.hpp"

#include "engine/io/Files.hpp"
#include "engine/io/Resources.hpp"
#include "engine/runtime/EngineStatics.hpp"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

std::string TestAssetsDir() { return BRINDLEMOOR_TEST_ASSETS; }
std::string SourceAssetsDir() { return BRINDLEMOOR_SOURCE_ASSETS; }

int SignalThatEnds(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Work that returns leaves the copy through _exit, which skips the exit handlers inherited
    // from the parent, and gives 0.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("brindlemoor-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier process may have left a folder of this name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void EngineTest::SetUp() {
    engine::ResetAllForTests();
    engine::Resources::SetAssetsDir(SourceAssetsDir());
    dataDir = MakeTempDir("data");
    engine::Files::SetDataDir(dataDir.string());
    engine::SceneManager::CreateScene("Test");
}

void EngineTest::TearDown() {
    engine::ResetAllForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void EngineTest::RunFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(seconds);
}

void EngineTest::RunSeconds(double seconds, double frameSeconds) {
    // The slack keeps rounding in the summed time from costing an extra frame.
    double end = engine::Time::time + seconds - 1e-6;
    // A guard against a time scale of 0: never more than ten times the frames the span needs.
    long long guard = static_cast<long long>(seconds / frameSeconds) * 10 + 100;
    while (engine::Time::time < end && guard-- > 0) engine::Engine::RunFrame(frameSeconds);
}

} // namespace testing_support
