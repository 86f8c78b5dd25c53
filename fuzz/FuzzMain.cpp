// libFuzzer entry of one target, named at compile time (FUZZ_TARGET_NAME).
#include "LoaderHarness.hpp"
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/util/GameRegistration.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// libFuzzer calls this once before the first input, so the component types are registered a single
// time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterEngineComponents();
    Zelvorn::RegisterGameComponents();
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Looked up on the first input only; an unknown name aborts, so nothing runs without a target.
    static const fuzz::Target* target = [] {
        const fuzz::Target* t = fuzz::FindTarget(FUZZ_TARGET_NAME);
        if (!t) {
            std::fprintf(stderr, "no fuzz target %s\n", FUZZ_TARGET_NAME);
            std::abort();
        }
        return t;
    }();
    // The input has no terminating zero, so size sets the view's length.
    fuzz::Load(*target, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
