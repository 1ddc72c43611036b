/*
 * Drives a TScrollModel without a window: the fixture is itself the view the model reports to and
 * the source of its time. Animations advance only when a test ticks or settles the manual clock,
 * while Now is moved by hand to time the pointer's moves. The tests cover range rules, smoothing,
 * elastic margins and glides, then destroy the model inside its own notification and feed it
 * random calls.
 */
#include "controls/scrollers/ScrollModel.h"

#include "support/ManualClock.h"
#include "support/Test.h"

#include <random>

namespace kestrin {
namespace {

struct ScrollModel : testing::Test, IScrollView {
    TManualClock Clock;
    std::unique_ptr<TScrollModel> Model = std::make_unique<TScrollModel>(*this);
    // Refers to the model built with the fixture, so a test that resets or replaces Model has to
    // go through Model instead.
    TScrollModel& M = *Model;
    // It is 32 ms short of the wrap: a first step of 30 gives 0xFFFFFFFE and a second one 28, so
    // time differences must work modulo 2^32.
    uint32_t Now = 0xFFFFFFE0; // About to wrap.
    int Changes = 0;
    int ChangesToLive = MaxInt;

    uint32_t Milliseconds() const override { return Now; }
    bool AllowsGliding() const override { return true; }
    void PlaceKnob() override {}
    void RangeMoved() override {}
    void MoveEnded() override {}
    void ViewChanged() override {
        // This runs inside a call of the model, which is then gone when control returns to it.
        if (++Changes >= ChangesToLive) Model.reset();
    }

    void Fling(double step, uint32_t pause) {
        for (int i = 0; i < 3; ++i) {
            Now += 30;
            M.SetPositionEx(M.Position() + step, true, {sfSmooth, sfTrack});
        }
        Now += pause;
        M.EndMove();
    }
};

TEST_F(ScrollModel, RangesAreSortedWidenedZoomedAndWrapped) {
    M.SetOptions(nbCanSelect);
    M.SetLimits(0, 100, 10);
    const auto range = [&] { return std::pair(M.Position(), M.SelLength()); };
    M.SetViewRange(60, 20, true, {});
    EXPECT_EQ(range(), std::pair(20.0, 40.0));
    // The point a quarter of the way along, 20 + 0.25 * 40 = 30, stays put while the length
    // halves, so the start is 30 - 0.25 * 20 = 25. The next zoom would reach from 25 to 105 and is
    // shifted back to end at 100.
    M.ZoomAt(0.5, 0.25);
    EXPECT_EQ(range(), std::pair(25.0, 20.0));
    M.ZoomAt(4, 0);
    EXPECT_EQ(range(), std::pair(20.0, 80.0));
    // A length of 2 is widened to the minimum of 10 about its centre 51, hence 46.
    M.SetViewRange(50, 52, true, {});
    EXPECT_EQ(range(), std::pair(46.0, 10.0));

    M.SetOptions({nbCanSelect, nbEndless});
    // With a length of 10 the last position is 90. Stepping past either end wraps to the other,
    // but during a drag it stops at the end.
    M.SetPosition(-1);
    EXPECT_EQ(M.Position(), 90);
    M.SetPosition(91);
    EXPECT_EQ(M.Position(), 0);
    M.SetDragging(true);
    M.SetPosition(91);
    EXPECT_EQ(M.Position(), 90);
}

TEST_F(ScrollModel, TheViewFollowsAStepThroughTwoPoles) {
    M.SetSmoothingTime(400);
    M.SetPositionEx(100, true, sfSmooth);
    EXPECT_EQ(M.Position(), 100);

    // The gap after n steps of two equal poles p is (1 + n (1 - p)) p^n; the first step gives the pole.
    const double pole = 1 - std::sqrt(M.GetViewPos() / 100);
    // After one step the view has covered (1 - p)^2 of the way, so the root of that share gives p.
    ASSERT_TRUE(pole > 0.1 && pole < 0.95) << pole;
    for (int n = 2; n < 12; ++n) {
        Clock.Tick(1, AnimPeriod());
        EXPECT_NEAR(M.GetViewPos(), 100 * (1 - (1 + n * (1 - pole)) * std::pow(pole, n)), 1e-6);
        EXPECT_EQ(Changes, n);
    }
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(M.GetViewPos(), 100);
}

TEST_F(ScrollModel, AMarginIsCompressedAndSpringsBack) {
    M.SetOptions(nbElastic);
    M.SetLimits(0, 1000, 0, 300);
    M.SetPositionEx(-300, true, {});
    EXPECT_NEAR(M.GetViewPos(), -49.72, 0.005);
    M.SetSmoothingTime(200);
    M.EndMove();
    // The return is smoothed, so the view is still in the margin right after the move ends.
    EXPECT_LT(M.GetViewPos(), 0);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(M.GetViewPos(), 0);
}

TEST_F(ScrollModel, AFlingGlidesUnlessThePointerRested) {
    M.SetOptions(nbSnapToPage);
    M.SetLimits(0, 1e5, 0);
    M.SetInertiaTime(1000);
    const auto glide = [&](uint32_t pause) {
        M.SetPosition(0);
        Fling(50, pause);
        EXPECT_TRUE(Clock.Settle());
        EXPECT_EQ(std::fmod(M.Position(), 10), 0);
        return M.Position() - 150;
    };
    // Three steps of 50 in 30 ms each give 50 / 30 units a millisecond. A speed that decays to a
    // hundredth over 1000 ms covers that times 1000 / ln(100), about 362; the tolerance also
    // absorbs the snap to a multiple of 10.
    EXPECT_NEAR(glide(0), 50 / 30.0 * 1000 / std::log(100), 40);
    EXPECT_LT(glide(200), 20);
}

TEST_F(ScrollModel, AFlingGlidesAlikeAtEveryRateOfMoves) {
    M.SetLimits(0, 1e5, 0);
    M.SetInertiaTime(1000);
    // A drag of one unit a millisecond for 600 ms, released with the last move or after resting.
    const auto glide = [&](uint32_t interval, uint32_t rest) {
        M.SetPosition(0);
        for (uint32_t time = interval; time <= 600; time += interval) {
            Now += interval;
            M.SetPositionEx(time, true, {sfSmooth, sfTrack});
        }
        // Taken before EndMove, because the drag does not end at the same place for each interval:
        // steps of 16 stop at 592, those of 8 and 30 at 600.
        const double released = M.Position();
        Now += rest;
        M.EndMove();
        EXPECT_TRUE(Clock.Settle());
        return M.Position() - released;
    };
    for (const uint32_t interval : {8u, 16u, 30u}) {
        const double moving = glide(interval, 0);
        EXPECT_NEAR(moving, 1000 / std::log(100), 40) << interval;
        EXPECT_LT(glide(interval, 80), moving / 4) << interval;
    }
}

TEST_F(ScrollModel, MayBeDestroyedByItsOwnEvents) {
    for (int lifetime = 1; lifetime < 12; ++lifetime) {
        // Counted from the current total and set before the new model exists, so each round ends
        // the model at a different notification, be it during set-up, a move or an animation.
        ChangesToLive = Changes + lifetime;
        Model = std::make_unique<TScrollModel>(*this);
        Model->SetOptions({nbElastic, nbPages});
        Model->SetLimits(0, 20, 0, 300);
        Model->SetInertiaTime(300);
        Model->SetSmoothingTime(lifetime % 2 * 100);
        for (int step = 1; step < 4 && Model; ++step) {
            Now += 30;
            Model->SetPositionEx(step * 30, true, TScrollFlags{sfSmooth, sfTrack}.With(sfEndMove, step == 3));
        }
        EXPECT_TRUE(Clock.Settle());
        EXPECT_FALSE(Model) << lifetime;
    }
}

TEST_F(ScrollModel, RandomOperationsKeepTheInvariants) {
    std::mt19937 random(5);
    const auto number = [&] {
        // One number in six comes from this list, to try zero, huge values and NaN; the others run
        // from -100 to 199.9. The fixed seed makes a failing round repeatable.
        constexpr double Odd[] = {0, 0, 1e9, -1e9, NAN};
        return random() % 6 == 0 ? Odd[random() % std::size(Odd)] : random() % 3000 / 10.0 - 100;
    };
    for (int round = 0; round < 20000; ++round) {
        const auto flags = TScrollFlags::FromBits(random() % 32);
        Now += random() % 40;
        switch (random() % 10) {
        case 0: M.SetOptions(TNumBarOptions::FromBits(random() % 64)); break;
        case 1: M.SetLimits(random() % 100, number(), number() / 10, random() % 2 * 300); break;
        case 2: M.SetMoveRange(number(), number()); break;
        case 3: M.SetSelMin(number()); break;
        case 4: M.SetRangeEx(number(), number(), true, flags); break;
        case 5: M.SetViewRange(number(), number(), true, flags); break;
        case 6: M.ZoomAt(number() / 50, number() / 100); break;
        case 7: M.SetSmoothingTime(Round(number()) % 500), M.SetInertiaTime(random() % 500); break;
        case 8: M.PageSize = random() % 3 * 7; break;
        default: Clock.Tick();
        }
        constexpr double Slack = 1e-6;
        ASSERT_TRUE(M.Min() <= M.MoveMin() && M.MoveMin() <= M.MoveMax() && M.MoveMax() <= M.Max()) << round;
        ASSERT_TRUE(M.SelMin() <= M.SelLength() && M.Min() <= M.Position()) << round;
        // The sum can round: near 1e9 neighbouring doubles are about 1e-7 apart, which the slack
        // covers.
        ASSERT_LE(M.Position() + M.SelLength(), M.Max() + Slack) << round;
        ASSERT_TRUE(std::isfinite(M.GetViewPos()) && std::isfinite(M.GetViewLength())) << round;
    }
    EXPECT_TRUE(Clock.Settle());
}

} // namespace
} // namespace kestrin
