#include "engine/core/BlockPools.hpp"

#include <algorithm>
#include <new>
#include <sanitizer/asan_interface.h> // ASAN_(UN)POISON_MEMORY_REGION: no-ops without the sanitizer

namespace engine::detail {

namespace {

constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kFirstChunk = 4096; // a size's chunks double up to kLastChunk
constexpr std::size_t kLastChunk = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kGap = kStep; // stays poisoned: an overrun into the next block is reported
#else
constexpr std::size_t kGap = 0;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, zero at start-up and never destroyed: objects freed from static destructors at exit
// still find their list.
struct BlockSize {
    FreeBlock* free;
    char* uncut; // the rest of the newest chunk
    char* end;
    std::size_t nextChunk;
};

BlockSize sizes[kLargest / kStep + 1];
void* newestChunk = nullptr; // chunks are linked through their first bytes, so each stays reachable

char* NewChunk(BlockSize& s, std::size_t stride) {
    s.nextChunk = std::clamp(s.nextChunk * 2, kFirstChunk, kLastChunk);
    const std::size_t bytes = std::max(s.nextChunk, kStep + stride);
    char* chunk = static_cast<char*>(::operator new(bytes));
    *reinterpret_cast<void**>(chunk) = newestChunk;
    newestChunk = chunk;
    ASAN_POISON_MEMORY_REGION(chunk + kStep, bytes - kStep);
    s.end = chunk + bytes;
    return chunk + kStep;
}

} // namespace

void* BlockPools::Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t rounded = std::max<std::size_t>((size + kStep - 1) / kStep, 1) * kStep;
    BlockSize& s = sizes[rounded / kStep];
    void* block = s.free;
    if (block) {
        ASAN_UNPOISON_MEMORY_REGION(block, rounded);
        s.free = s.free->next;
    } else {
        const std::size_t stride = rounded + kGap;
        if (!s.uncut || static_cast<std::size_t>(s.end - s.uncut) < stride) s.uncut = NewChunk(s, stride);
        block = s.uncut;
        s.uncut += stride;
        ASAN_UNPOISON_MEMORY_REGION(block, rounded);
    }
    return block;
}

void BlockPools::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t rounded = std::max<std::size_t>((size + kStep - 1) / kStep, 1) * kStep;
    BlockSize& s = sizes[rounded / kStep];
    auto* f = static_cast<FreeBlock*>(block);
    f->next = s.free;
    s.free = f;
    ASAN_POISON_MEMORY_REGION(block, rounded);
}

} // namespace engine::detail
