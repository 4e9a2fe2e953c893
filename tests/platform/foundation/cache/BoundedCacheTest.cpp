/*
 * Checks a key-to-string cache held within a bound on count or on bytes. It covers which entry
 * each eviction policy lets go when a fourth key arrives with room for three, and how the byte
 * total follows replacements, an oversized value, dropIf and clear. It also covers get, which
 * builds a missing value: concurrent gets of one key share a single make, and a make that throws
 * leaves nothing behind, so the next get makes again.
 */
#include "platform/foundation/cache/BoundedCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform {
namespace {

using Cache = BoundedCache<int, std::string>;
// The size function for the byte bound: a value weighs its string length, so "aaaa" counts as 4.
const Cache::Size length = [](const std::string& value) { return value.size(); };

TEST(BoundedCache, EachEvictionLetsGoOfItsOwnFirst) {
    const struct {
        const char* name;
        Eviction eviction;
        std::vector<int> left; // after keeping 1, 2, 3, finding 1, keeping 4 with room for three
    } cases[] = {{"first kept", Eviction::firstKept, {2, 3, 4}},
                 {"least recently used", Eviction::leastRecentlyUsed, {3, 1, 4}},
                 {"by order, largest first", Eviction::byOrder, {1, 2, 4}}};
    for (const auto& c : cases) {
        // Traced: keeping 1, 2 and 3 fills the three places, and find(1) touches 1. Keeping 4 then
        // drops 1 under firstKept and 2 under leastRecentlyUsed. Under byOrder, with the
        // comparator a > b, it drops 3, the key first in that order.
        Cache cache({.count = 3}, c.eviction, {}, [](int a, int b) { return a > b; });
        cache.keep(1, "a");
        cache.keep(2, "b");
        cache.keep(3, "c");
        EXPECT_EQ(cache.find(1), "a");
        cache.keep(4, "d");
        // Both lists are sorted, so only which keys remain is compared, not the order keys() gives
        // them in.
        std::vector<int> left = cache.keys();
        std::sort(left.begin(), left.end());
        std::vector<int> expected = c.left;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected) << c.name;
    }
}

TEST(BoundedCache, TheBoundOfBytesHoldsAndTooLargeAValueIsNotKept) {
    Cache cache({.bytes = 10}, Eviction::firstKept, length);
    cache.keep(1, "aaaa");
    cache.keep(2, "bbbb");
    cache.keep(3, "cccc"); // 12 bytes: the first goes
    EXPECT_EQ(cache.keys(), (std::vector<int>{2, 3}));
    // What is left is 4 bytes for key 2 plus 4 for key 3.
    EXPECT_EQ(cache.bytes(), 8u);
    cache.keep(2, "bb"); // a value kept again replaces the old one and its bytes
    // 8 - 4 + 2 = 6: the replaced value's bytes are taken off and the new value's bytes added.
    EXPECT_EQ(cache.bytes(), 6u);
    EXPECT_EQ(cache.find(2), "bb");
    // 11 bytes exceed the whole bound of 10, so no amount of eviction could make room.
    cache.keep(4, std::string(11, 'x'));
    EXPECT_EQ(cache.find(4), std::nullopt);
    EXPECT_EQ(cache.count(), 2u) << "a value that cannot fit lets nothing go";
    cache.dropIf([](int key) { return key == 3; });
    // Dropping key 3 takes away its 4 bytes: 6 - 4 = 2, leaving only "bb".
    EXPECT_EQ(cache.bytes(), 2u);
    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(BoundedCache, AValueAskedForAtOnceIsMadeOnce) {
    // Eight threads ask for key 7 together; the 50 ms sleep keeps the first make running while the
    // others arrive, so they must wait for its value rather than make their own.
    Cache cache({.count = 4}, Eviction::leastRecentlyUsed);
    std::atomic<int> makes = 0;
    std::vector<std::thread> askers;
    std::vector<std::string> answers(8);
    for (std::size_t i = 0; i < answers.size(); ++i)
        askers.emplace_back([&, i] {
            answers[i] = cache.get(7, [&] {
                ++makes;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return std::string("made");
            });
        });
    for (std::thread& asker : askers)
        asker.join();
    // One make for eight askers, and every asker receives the value it produced.
    EXPECT_EQ(makes, 1);
    for (const std::string& answer : answers)
        EXPECT_EQ(answer, "made");
}

TEST(BoundedCache, AFailedMakeKeepsNothingAndTheNextCallerTriesAgain) {
    Cache cache({.count = 4}, Eviction::firstKept);
    // The exception thrown by the make reaches the caller of get.
    EXPECT_THROW(cache.get(1, []() -> std::string { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.get(1, [] { return std::string("second"); }), "second");
    // Once "second" is kept, this get finds it and does not use its own make.
    EXPECT_EQ(cache.get(1, [] { return std::string("third"); }), "second");
}

} // namespace
} // namespace platform
