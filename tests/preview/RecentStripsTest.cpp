#include "preview/RecentStrips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using preview::RecentStrips;

// Strips are keyed by the two pictures they join; tests need only pictures that differ.
RecentStrips::Key key(int frames) {
    static const auto from = std::make_shared<const platform::ui::WidgetPicture>();
    static const auto to = std::make_shared<const platform::ui::WidgetPicture>();
    return {from, to, frames, 2};
}

// Many requests for the same strip while it is drawn: one drawing, every request gets it.
TEST(RecentStrips, RequestsForAStripBeingDrawnWaitForThatDrawing) {
    RecentStrips strips(16, 1 << 20, 2);
    std::atomic<int> drawings = 0;
    std::latch asked(8);
    std::latch mayFinish(1);
    std::vector<std::string> answers(8);
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&, i] {
            asked.count_down();
            answers[i] = strips.get(key(30), [&] {
                ++drawings;
                mayFinish.wait();
                return std::string("strip");
            });
        });
    asked.wait();
    // The clients that lost the race are waiting in get(); give them a moment to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mayFinish.count_down();
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(drawings, 1);
    for (const auto& answer : answers)
        EXPECT_EQ(answer, "strip");
}

// A strip asked again later is the kept one; strips past the bounds are drawn again.
TEST(RecentStrips, KeepsTheLatestWithinItsBounds) {
    struct Case {
        const char* what;
        std::size_t count, bytes;
        std::size_t stripBytes;
        int drawingsOfFirstAgain;
    } cases[] = {
        {"both fit", 4, 1000, 100, 0},
        {"count bound: the first is the oldest of three", 2, 1000, 100, 1},
        {"byte bound: three of 400 bytes in 1000", 4, 1000, 400, 1},
        {"a strip larger than the bound is never kept", 4, 1000, 2000, 1},
    };
    for (const auto& c : cases) {
        RecentStrips strips(c.count, c.bytes, 2);
        int drawings = 0;
        auto draw = [&] {
            ++drawings;
            return std::string(c.stripBytes, 'x');
        };
        strips.get(key(1), draw);
        strips.get(key(2), draw);
        strips.get(key(3), draw);
        drawings = 0;
        strips.get(key(1), draw);
        EXPECT_EQ(drawings, c.drawingsOfFirstAgain) << c.what;
    }
}

// Different strips wait for a turn: no more are drawn at once than allowed.
TEST(RecentStrips, DrawsNoMoreAtOnceThanAllowed) {
    RecentStrips strips(16, 1 << 20, 2);
    std::atomic<int> drawing = 0, most = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 6; ++i)
        clients.emplace_back([&, i] {
            strips.get(key(i), [&] {
                int now = ++drawing;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                --drawing;
                return std::string("strip");
            });
        });
    for (auto& client : clients)
        client.join();
    EXPECT_LE(most, 2);
}

} // namespace
