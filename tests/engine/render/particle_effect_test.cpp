// ParticleEffect: bursts and continuous emission on the frame clock, Play and Stop, the cap on
// live particles, and the start rotation every new particle takes.
#include "engine/Random.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Builds effects in code, steps them on the test frame clock of 60 frames a second and counts the
// particles alive. MakeEffect hands out an effect with no continuous emission and a fixed lifetime
// of one second, so the count depends only on what a test then sets. Tests fill in the fields
// first and call Play or Emit after, except the one for playing on awake, where adding the
// component already starts it. Expected counts are worked out from rate, burst, lifetime and cap.
class ParticleTest : public EngineTest {
protected:
    ParticleEffect* MakeEffect(bool playOnAwake = false) {
        auto fx = std::make_unique<ParticleEffect>();
        fx->playOnAwake = playOnAwake; // set before OnEnable, which plays it
        fx->emissionRate = 0;
        fx->startLifetime = 1.0f;
        fx->lifetimeVariation = 0;
        return static_cast<ParticleEffect*>(CreateObject("Fx")->AddComponent(std::move(fx)));
    }
};

} // namespace

TEST_F(ParticleTest, ABurstEmitsItsCountAtOnceUpToTheCap) {
    struct Case {
        int burst, cap, expected;
    };
    for (const Case c : {Case{30, 500, 30}, Case{30, 12, 12}, Case{0, 500, 0}}) {
        ParticleEffect* fx = MakeEffect();
        fx->burstCount = c.burst;
        fx->maxParticles = c.cap;
        fx->Play();
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_EQ(fx->particleCount(), c.expected) << "burst " << c.burst << ", cap " << c.cap;
        fx->Play(); // already playing: no second burst
        EXPECT_EQ(fx->particleCount(), c.expected);
    }
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndLoopsRepeatTheBurst) {
    ParticleEffect* fx = MakeEffect();
    fx->emissionRate = 20;
    // Ten seconds outlast the 1.5 s this test runs, so nothing dies and the count is everything
    // emitted so far.
    fx->startLifetime = 10;
    fx->duration = 1;
    fx->burstCount = 5;
    fx->loop = true;
    fx->Play();
    RunSeconds(0.5);
    // Burst of 5 plus 20 a second for half a second; the tolerance of 1 allows for a fraction of a
    // particle still owed.
    EXPECT_NEAR(fx->particleCount(), 5 + 10, 1);
    RunSeconds(1.0); // into the second cycle: another burst
    // Two bursts of 5, and 20 a second over 1.5 s gives 30: 40 in all.
    EXPECT_NEAR(fx->particleCount(), 5 + 5 + 30, 1);
}

TEST_F(ParticleTest, ARateTooHighToCountInAnIntFillsTheEffectToItsCap) {
    ParticleEffect* fx = MakeEffect();
    fx->maxParticles = 50;
    fx->emissionRate = 1e12f; // a scene file's typo: far more owed in one frame than an int holds
    fx->Play();
    // One frame owes 1e12 / 60, about 1.7e10, while an int ends at 2147483647. Converting such a
    // float to int is undefined in C++, so the limit has to apply before the conversion.
    RunFrames(1);
    EXPECT_EQ(fx->particleCount(), 50);
}

TEST_F(ParticleTest, HugeOrNonsenseCapsAndRatesFromAFileStayWithinTheLimits) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int maxParticles;
        float rate;
        int burst;
        int expected;
    };
    // An infinite rate or a huge burst stops at MaxParticles even when the cap asks for more. NaN
    // and negative infinity emit nothing, and a negative cap counts as zero despite a burst of 10.
    for (Case c : {Case{2147483647, inf, 0, ParticleEffect::MaxParticles},
                   Case{2147483647, 0.0f, 2147483647, ParticleEffect::MaxParticles}, Case{100, nan, 0, 0},
                   Case{100, -inf, 0, 0}, Case{-5, inf, 10, 0}}) {
        SCOPED_TRACE(c.maxParticles);
        ParticleEffect* fx = MakeEffect();
        fx->maxParticles = c.maxParticles;
        fx->emissionRate = c.rate;
        fx->burstCount = c.burst;
        fx->startLifetime = 10.0f;
        fx->Play();
        RunFrames(66); // 1.1 s: the most rate allowed fills the cap before the first particle dies
        EXPECT_EQ(fx->particleCount(), c.expected);
        // Disabling drops the particles, so a full effect is not stepped along with the later
        // cases.
        fx->gameObject().SetActive(false);
    }
}

TEST_F(ParticleTest, AOneShotEffectStopsAfterItsDurationAndItsParticlesDie) {
    ParticleEffect* fx = MakeEffect();
    fx->loop = false;
    fx->duration = 0.2f;
    fx->burstCount = 10;
    fx->Play();
    RunSeconds(0.5);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->IsAlive()) << "particles live out their second";
    // 1.1 s after the burst, past the one-second lifetime.
    RunSeconds(0.6);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleTest, StopEndsEmissionAndCanClear) {
    ParticleEffect* fx = MakeEffect();
    fx->emissionRate = 50;
    fx->Play();
    RunSeconds(0.2);
    fx->Stop();
    int left = fx->particleCount();
    EXPECT_GT(left, 0);
    RunSeconds(0.2);
    EXPECT_LE(fx->particleCount(), left) << "no new particles after Stop";
    fx->Stop(true);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, PlaysOnAwakeFreezesWhileTheGameIsPausedAndClearsWhenDisabled) {
    ParticleEffect* fx = MakeEffect(true);
    EXPECT_TRUE(fx->isPlaying());
    fx->emissionRate = 30;
    RunSeconds(0.2);
    int count = fx->particleCount();
    // Half a second of frames at 30 a second would add about 15 particles if the effect ignored
    // the time scale. The scale is global, so it is put back below.
    Time::timeScale = 0;
    RunFrames(30);
    EXPECT_EQ(fx->particleCount(), count);
    Time::timeScale = 1;
    fx->gameObject().SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, NewParticlesTakeTheStartRotationAndLeaveTheGameRandomSequenceAlone) {
    Random::Seed(42);
    // The first draw after the seed, kept for comparison: if creating the effect or emitting drew
    // from this generator, the last line would read a later number.
    float expected = Random::value();
    Random::Seed(42);
    ParticleEffect* fx = MakeEffect();
    fx->startRotation = 1.25f;
    // Emit adds particles at once, without Play or a frame.
    fx->Emit(20);
    ASSERT_EQ(fx->particleCount(), 20);
    for (const Particle& p : fx->particles()) EXPECT_FLOAT_EQ(p.rotation, 1.25f);
    EXPECT_FLOAT_EQ(Random::value(), expected);
}
