// BlockPools: the memory of game objects, components and their life tokens, one free list per
// block size (16-byte steps up to 4 KiB; larger blocks come from the heap). Freeing pushes a block
// on its list and allocating pops the newest, so destroying many objects costs each what one
// costs, and a new object takes the still-cached memory of the one destroyed last. Blocks are cut
// from chunks that are kept for the life of the process, like the heap's, so there is nothing to
// reset for tests. One thread, like the rest of the engine. Under AddressSanitizer a free block
// and a gap after every block stay poisoned, so a read through a stale pointer is still reported.
#pragma once

#include <cstddef>
#include <memory>

namespace engine::detail {

struct BlockPools {
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

// For std::allocate_shared: a life token and its count share one pooled block.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPools::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPools::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace engine::detail
