// Animator: its parameters, its replaceable clip slots and the state each parameter leads to.
#include "engine/render/Animator.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Gives each test one animator whose four slots hold one-second clips; the time steps in the tests
// are chosen against that length.
class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        anim = CreateObject("Unit")->AddComponent<Animator>();
        for (const char* slot : {"DummyIdle", "DummyMove", "DummyHit", "DummyDestroyed"})
            anim->SetClip(slot, {slot, 1.0f, ""});
    }
    // Belongs to the "Unit" object; the fixture only borrows it.
    Animator* anim = nullptr;
};

} // namespace

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndUnknownOnesReadAsFalseOrZero) {
    EXPECT_FALSE(anim->GetBool("Destroyed"));
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    anim->SetBool("Destroyed", true);
    anim->SetFloat("Speed", 2.5f);
    anim->SetTrigger("Attack");
    EXPECT_TRUE(anim->GetBool("Destroyed"));
    EXPECT_EQ(anim->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(anim->IsTriggerSet("Attack"));
    EXPECT_FALSE(anim->GetBool("Speed")) << "a float is not a bool of the same name";
    anim->ResetTrigger("Attack");
    EXPECT_FALSE(anim->IsTriggerSet("Attack"));
}

TEST_F(AnimatorTest, ReplacedClipsAnswerTheirOwnLengthAndUnknownSlotsZero) {
    // The clip's own name differs from the slot's, which shows that lookup goes by slot while the
    // name comes from the replacement.
    anim->SetClip("DummyDestroyed", {"CannonFall", 1.75f, "sink"});
    ASSERT_NE(anim->GetClip("DummyDestroyed"), nullptr);
    EXPECT_EQ(anim->GetClip("DummyDestroyed")->name, "CannonFall");
    EXPECT_FLOAT_EQ(anim->GetClipLength("DummyDestroyed"), 1.75f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("DummyHit"), 1.0f) << "other slots keep their clips";
    EXPECT_EQ(anim->GetClip("DummySpawn"), nullptr);
    // A missing slot has length zero, so a caller can ask for the length without first checking
    // GetClip for null.
    EXPECT_EQ(anim->GetClipLength("DummySpawn"), 0.0f);
}

TEST_F(AnimatorTest, ATriggerPlaysItsSlotOnceThenTheBaseStateReturns) {
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentState(), "DummyIdle");
    anim->SetTrigger("Hit");
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentState(), "DummyHit");
    EXPECT_FALSE(anim->IsTriggerSet("Hit")) << "taken by the state";
    // Set while the hit clip plays, the speed must not interrupt it; it only decides that the base
    // state afterwards is DummyMove instead of DummyIdle.
    anim->SetFloat("Speed", 1);
    anim->Advance(0.5f);
    EXPECT_EQ(anim->currentState(), "DummyHit") << "the hit clip lasts 1 s";
    // The steps after the hit began add up to 1.1 s, past the end of the one-second clip.
    anim->Advance(0.6f);
    EXPECT_EQ(anim->currentState(), "DummyMove");
}

TEST_F(AnimatorTest, ABoolHoldsItsStateAndATriggerWithoutASlotWaits) {
    anim->SetTrigger("Spawn"); // no DummySpawn slot
    anim->SetBool("Destroyed", true);
    // Five times the clip's length: a state held by a bool does not end with its clip, as a
    // triggered one does.
    anim->Advance(5.0f);
    EXPECT_EQ(anim->currentState(), "DummyDestroyed");
    EXPECT_TRUE(anim->IsTriggerSet("Spawn"));
    anim->SetBool("Destroyed", false);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentState(), "DummyIdle");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    anim->SetTrigger("Hit");
    anim->SetEnabled(false);
    RunFrames(3);
    EXPECT_TRUE(anim->IsTriggerSet("Hit"));
    anim->SetEnabled(true);
    // The trigger set before disabling is still pending and is taken now. Two frames must stay
    // shorter than the hit clip, or the base state would be back.
    RunFrames(2);
    EXPECT_EQ(anim->currentState(), "DummyHit");
}
