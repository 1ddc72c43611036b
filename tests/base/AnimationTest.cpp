/*
 * Drives the animation handlers from a manual clock, so that time passes just when a test calls
 * Tick. The tests cover how a frame period is chosen, how decay follows elapsed time, and what
 * happens when handlers throw or remove each other during a tick.
 */
#include "support/ManualClock.h"
#include "support/Test.h"

namespace kestrin {

TEST(Animation, FramePeriodPrefersTheCompositorThenTheDisplay) {
    // 60 Hz gives 1000 / 60 = 16 ms, and one more frame 33. A negative result comes from the
    // display: the compositor's 40 is passed over, and 75 gives -13.
    const struct {
        int Frames;
        unsigned Compositor;
        int Display, Expected;
    } cases[] = {{0, 60, 0, 16},   {1, 60, 0, 33},  {0, 144, 0, 12}, {0, 50, 0, 20},  {0, 40, 75, -13},
                 {0, 0, 240, -16}, {0, 0, 119, -8}, {0, 0, 30, -16}, {0, 0, 100, -10}};
    for (const auto& c : cases) EXPECT_EQ(AnimFramePeriodFor(c.Frames, c.Compositor, 1, c.Display), c.Expected);
}

TEST(Animation, DecayAndSmoothingFollowTheClock) {
    TManualClock clock;
    SetAnimPeriod(16);
    EXPECT_NEAR(SmoothingCoefficient(), 0.4148, 1e-4);
    SetSmoothingFactor(0);
    EXPECT_EQ(SmoothingCoefficient(), 1);
    SetSmoothingFactor(128);

    double value = 1;
    StartAnimation([&value] { value *= AnimDecay(100); });
    // Two ticks of 50 ms make up the 100 ms in which the value falls to a hundredth.
    clock.Tick(2, 50);
    EXPECT_NEAR(value, 0.01, 1e-12);
    EXPECT_EQ(GetAnimTickCount(), 3);
    EXPECT_TRUE(StopAnimationsOf(&value));
}

TEST(Animation, AHandlerMayRemoveOthersOrThrowDuringATick) {
    struct TCounter {
        int Calls = 0;
        TCounter* Victim = nullptr;
        void Tick() {
            ++Calls;
            StopAnimationsOf(Victim);
        }
    } second, first{0, &second};

    TManualClock clock;
    StartAnimation([] { throw 1; });
    StartAnimation(Method<&TCounter::Tick>(&first));
    StartAnimation(Method<&TCounter::Tick>(&second), true);
    StartAnimation(Method<&TCounter::Tick>(&second), true);
    // The throwing handler must not keep the others from running, and it is dropped.
    clock.Tick(3);
    EXPECT_EQ(first.Calls, 3);
    // Though added twice, second is called once in all before first stops it.
    EXPECT_EQ(second.Calls, 1);
    EXPECT_TRUE(StopAnimation(Method<&TCounter::Tick>(&first)));
    EXPECT_EQ(clock.HandlerCount(), 0);
}

} // namespace kestrin
