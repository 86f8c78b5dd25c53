// Borrowed lists for range queries: a borrower inside another (a splash inside a scan) never
// shares the outer one's list, and a returned list comes back empty with its room kept.
#include "game/units/UnitBuffer.hpp"

#include <gtest/gtest.h>

using Zelvorn::Unit;
using Zelvorn::UnitBuffer;

TEST(UnitBufferTest, NestedBorrowersGetTheirOwnListsAndReturnedListsComeBackEmptyWithTheirRoom) {
    UnitBuffer::ResetForTests();
    {
        UnitBuffer outer;
        outer.list().assign(3, nullptr);
        {
            UnitBuffer inner;
            EXPECT_NE(&inner.list(), &outer.list());
            EXPECT_TRUE(inner.list().empty());
            inner.list().assign(5, nullptr);
        }
        EXPECT_EQ(outer.list().size(), 3u) << "the inner borrower left the outer list alone";
    }
    UnitBuffer again;
    EXPECT_TRUE(again.list().empty());
    EXPECT_GE(again.list().capacity(), 3u) << "a list from the stock, not a fresh one";
    UnitBuffer::ResetForTests();
}
