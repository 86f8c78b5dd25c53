// The block pools behind objects and components: memory handed back out after a destroy.
#include "engine/core/BlockPools.hpp"
#include "support/EngineTest.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Its fields have defaults that leftovers in a reused block would not match, and two of them own
// heap memory, so a skipped constructor or destructor has something to disturb.
class Tally : public Component {
    ENGINE_COMPONENT(Tally)
public:
    int count = 0;
    std::string label = "fresh";
    std::vector<int> seen;
    std::function<void()> onDestroy;
    void OnDestroy() override {
        // Most tests leave the hook unset, and calling an empty std::function throws.
        if (onDestroy) onDestroy();
    }
};

// 16 floats fill 64 bytes, exactly one alignment unit, so the struct has no padding.
struct alignas(64) WideBlock {
    float values[16];
};

// Takes its 64-byte alignment from the member, which is more than std::max_align_t asks for on
// common platforms.
class Wide : public Component {
    ENGINE_COMPONENT(Wide)
public:
    WideBlock block{};
};

class BlockPoolsTest : public EngineTest {
protected:
    // One frame: with few objects in the scene, a destroyed one is freed at its end.
    void Frame() { RunFrames(1); }
};

} // namespace

TEST_F(BlockPoolsTest, BlocksOfEverySizeAreAlignedAndDoNotOverlap) {
    // Sizes just below, at and just above 16 and 4096, with a tiny one and a large one besides, to
    // catch rounding errors at those edges.
    const std::vector<std::size_t> sizes{1, 15, 16, 17, 100, 4095, 4096, 4097, 20000};
    struct Held {
        unsigned char* p;
        std::size_t size;
    };
    std::vector<Held> held;
    // Three rounds of nine sizes give 27 blocks held at once, so blocks of equal size are checked
    // against each other too.
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes) {
            auto* p = static_cast<unsigned char*>(detail::BlockPools::Allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            // The fill byte is the block's index in `held`, read before the push. With 27 blocks
            // no two share a pattern, so an overlap shows as a wrong byte.
            std::memset(p, static_cast<int>(held.size() & 0xff), size);
            held.push_back({p, size});
        }
    // Every block still holds its own pattern: none was written over by a neighbour.
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t b = 0; b < held[i].size; ++b)
            ASSERT_EQ(held[i].p[b], static_cast<unsigned char>(i & 0xff)) << "block " << i << " byte " << b;
    // Freed only after the check, since an earlier free could let a later block reuse the memory.
    // Free is given the size that was allocated.
    for (const Held& h : held) detail::BlockPools::Free(h.p, h.size);
}

TEST_F(BlockPoolsTest, AComponentInTheMemoryOfADestroyedOneStartsFromItsDefaults) {
    GameObject* first = CreateObject("First");
    Tally* old = first->AddComponent<Tally>();
    // Every data field is moved off its default, so that anything left behind in the block would
    // show in the new component.
    old->count = 7;
    old->label = "used";
    old->seen = {1, 2, 3};
    // Kept only to compare addresses; the component itself is gone after Frame().
    const void* oldMemory = old;
    Destroy(first);
    Frame();

    Tally* fresh = CreateObject("Second")->AddComponent<Tally>();
    // Stops the test if the block was not reused, because the checks below would then pass without
    // proving anything.
    ASSERT_EQ(static_cast<const void*>(fresh), oldMemory) << "the new component should reuse the freed block";
    EXPECT_EQ(fresh->count, 0);
    EXPECT_EQ(fresh->label, "fresh");
    EXPECT_TRUE(fresh->seen.empty());
    EXPECT_FALSE(fresh->IsDestroyed());
    EXPECT_TRUE(fresh->isActiveAndEnabled());
}

TEST_F(BlockPoolsTest, AHandleToADestroyedObjectStaysEmptyWhenANewObjectTakesItsMemory) {
    GameObject* first = CreateObject("First");
    Tally* firstTally = first->AddComponent<Tally>();
    Ref<GameObject> objectRef(first);
    Ref<Tally> tallyRef(firstTally);
    const void* oldObject = first;
    Destroy(first);
    Frame();

    GameObject* second = CreateObject("Second");
    Tally* secondTally = second->AddComponent<Tally>();
    // The same address is the point of the test: a handle that compared addresses alone would now
    // seem to refer to the new object.
    ASSERT_EQ(static_cast<const void*>(second), oldObject) << "the new object should reuse the freed block";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(tallyRef);
    // Equality must fail as well, although both handles were made from the same address.
    EXPECT_FALSE(objectRef == Ref<GameObject>(second));
    Ref<Tally> secondRef(secondTally);
    EXPECT_EQ(secondRef.get(), secondTally);
    EXPECT_EQ(FindObject("Second"), second);
    EXPECT_EQ(FindObject("First"), nullptr);
}

TEST_F(BlockPoolsTest, ADestroyHookMayDestroyAndCreateObjectsWhileItsOwnIsFreed) {
    GameObject* a = CreateObject("A");
    GameObject* b = CreateObject("B");
    Ref<GameObject> aRef(a), bRef(b);
    std::vector<std::string> destroyed;
    Ref<Tally> madeInHook;
    Tally* aTally = a->AddComponent<Tally>();
    Tally* bTally = b->AddComponent<Tally>();
    bTally->onDestroy = [&] { destroyed.push_back("B"); };
    // `b` is captured by value and the rest by reference. The hook runs inside Frame(), while
    // those locals are still alive.
    aTally->onDestroy = [&, b] {
        destroyed.push_back("A");
        Destroy(b);
        // Made while A and B are on their way out: it may be given either's memory later.
        Tally* made = CreateObject("C")->AddComponent<Tally>();
        made->count = 3;
        madeInHook = made;
    };
    Destroy(a);
    Frame();
    // B was destroyed only from A's hook, yet its own hook has run within the same single frame,
    // after A's.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    ASSERT_TRUE(madeInHook);
    EXPECT_EQ(madeInHook->count, 3);

    // New objects now take the freed memory; none of them is the survivor, whose state holds.
    std::vector<Ref<Tally>> later;
    // Four new objects are made to draw on the memory that A and B gave back. If C's block had
    // wrongly been freed too, one of them could land on it and reset its count of 3.
    for (int i = 0; i < 4; ++i) later.emplace_back(CreateObject("D")->AddComponent<Tally>());
    Frame();
    for (const Ref<Tally>& t : later) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->count, 0);
        EXPECT_NE(t.get(), madeInHook.get());
    }
    EXPECT_EQ(madeInHook->count, 3);
    // Lookup by name and the surviving handle must lead to the same object.
    EXPECT_EQ(FindObject("C"), &madeInHook->gameObject());
}

TEST_F(BlockPoolsTest, ATypeAlignedBeyondThePoolsKeepsItsAlignment) {
    // All four objects stay alive, so each needs a different address; a single one might be
    // aligned by chance.
    for (int i = 0; i < 4; ++i) {
        Wide* w = CreateObject("W")->AddComponent<Wide>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
        // The member is checked apart from the component, as its own address depends on its offset
        // as well.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&w->block) % 64, 0u);
    }
}
