// ObjectCopier: a deep copy shares no list or nested record with its source; references to
// templates keep naming the template.
#include "support/EngineTest.hpp"

#include "game/units/Stats.hpp"
#include "game/util/ObjectCopier.hpp"

using namespace Zelvorn;

namespace {

// Holds the kinds of field that a copy treats differently: a plain number, a list of nested
// records and a reference to an object.
struct Group {
    int count = 1;
    std::vector<Stats> levels{Stats()};
    engine::Ref<engine::GameObject> unit;
    template <class Ar> void Fields(Ar& ar) {
        ar("count", count);
        ar("levels", levels);
        ar("unit", unit);
    }
};

struct Plan {
    std::vector<Group> groups;
    std::vector<int> ids;
    template <class Ar> void Fields(Ar& ar) {
        ar("groups", groups);
        ar("ids", ids);
    }
};

struct NoFields {
    int x = 0;
};

static_assert(SerializableRecord<Plan>);
// Checked at compile time, so a record without the visitor is refused before any test runs.
static_assert(!SerializableRecord<NoFields>, "only records with a Fields visitor can be copied");

using ObjectCopierTest = testing_support::EngineTest;

} // namespace

TEST_F(ObjectCopierTest, TheCopySharesNothingMutableWithItsSource) {
    engine::GameObject* tpl = engine::CreateObject("Grunt");
    Plan source;
    source.ids = {1, 2};
    source.groups.push_back(Group{3, {Stats()}, tpl});
    source.groups[0].levels[0].cost = {10, 20};

    Plan copy = ObjectCopier::Clone(source);
    // The copy is changed at several depths: its own lists, a number in a nested record and a list
    // inside a nested Stats. If any of these were shared, a check on the source below would fail.
    copy.ids.push_back(3);
    copy.groups[0].count = 9;
    copy.groups[0].levels[0].cost[0] = 99;
    copy.groups.push_back(Group{});

    EXPECT_EQ(source.ids, (std::vector<int>{1, 2}));
    ASSERT_EQ(source.groups.size(), 1u);
    EXPECT_EQ(source.groups[0].count, 3);
    EXPECT_EQ(source.groups[0].levels[0].cost, (std::vector<float>{10, 20}));
    // The same pointer is expected, since the template is referred to and not cloned along with
    // the record.
    EXPECT_EQ(copy.groups[0].unit.get(), tpl);
}

TEST_F(ObjectCopierTest, ANullSourceGivesNull) {
    // A bare nullptr has no record type to deduce, so the cast supplies it.
    EXPECT_EQ(ObjectCopier::Clone(static_cast<const Plan*>(nullptr)), nullptr);
    Plan source;
    source.ids = {7};
    auto copy = ObjectCopier::Clone(&source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ids, source.ids);
    EXPECT_NE(&copy->ids, &source.ids);
}
