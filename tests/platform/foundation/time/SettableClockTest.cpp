/*
 * Checks SettableClock over a hand-moved real clock. Until it is set, it follows the real time.
 * Once set, it runs from the set moment at the given rate, and it converts a virtual moment into
 * the real seconds left to wait for it.
 */
#include "platform/foundation/time/SettableClock.h"

#include "support/ManualClock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using platform::Instant;

// The "real" time, moved by hand.
using HandClock = larkspin::testing::ManualClock;

TEST(SettableClockTest, FollowsTheRealClockUntilSet) {
    HandClock real{1'000'000};
    platform::SettableClock clock(real);
    EXPECT_EQ(clock.now(), real.now());
    real.advance(5);
    EXPECT_EQ(clock.now(), real.now());
    EXPECT_FALSE(clock.setting().virtualTime);
}

TEST(SettableClockTest, RunsFromTheSetMomentAtItsRate) {
    HandClock real{1'000'000};
    platform::SettableClock clock(real);
    const Instant moment{2'000'000};
    struct Case {
        double rate, realSeconds, virtualSeconds;
    } cases[] = {{0, 10, 0}, {1, 10, 10}, {10, 3, 30}, {60, 2, 120}, {-4, 10, 0}};
    // Virtual elapsed time is the rate times the real elapsed time: 10 × 3 = 30 and 60 × 2 = 120.
    // A negative rate advances nothing. Each set starts again from moment.
    for (const Case& c : cases) {
        clock.set(moment, c.rate);
        real.advance(c.realSeconds);
        EXPECT_DOUBLE_EQ(clock.now().seconds, moment.seconds + c.virtualSeconds) << c.rate;
    }
}

TEST(SettableClockTest, ANewRateKeepsTheMomentReached) {
    HandClock real{1'000'000};
    platform::SettableClock clock(real);
    clock.set(Instant{500}, 10);
    real.advance(2); // 520
    // setRate keeps the moment already reached: 500 + 10 × 2 = 520. Rate 0 holds it there however
    // far real time runs, and then rate 60 gives 520 + 60 × 1 = 580.
    clock.setRate(0);
    real.advance(100);
    EXPECT_DOUBLE_EQ(clock.now().seconds, 520);
    clock.setRate(60);
    real.advance(1);
    EXPECT_DOUBLE_EQ(clock.now().seconds, 580);
    clock.followReal();
    EXPECT_EQ(clock.now(), real.now());
}

TEST(SettableClockTest, SaysHowLongUntilAMomentInRealSeconds) {
    HandClock real{1'000'000};
    platform::SettableClock clock(real);
    EXPECT_DOUBLE_EQ(clock.realSecondsUntil(real.now().adding(7)), 7);
    clock.set(Instant{100}, 10);
    // (160 − 100) / 10 gives 6 real seconds. A moment already passed, or any moment at rate 0, is
    // never reached and gives infinity.
    EXPECT_DOUBLE_EQ(clock.realSecondsUntil(Instant{160}), 6);
    EXPECT_TRUE(std::isinf(clock.realSecondsUntil(Instant{99})));
    clock.setRate(0);
    EXPECT_TRUE(std::isinf(clock.realSecondsUntil(Instant{160})));
}

} // namespace
