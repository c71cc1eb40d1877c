/*
 * Checks range, spread and side effects of the random draws, since their exact values cannot be
 * predicted. The statistical checks use enough draws that a sound generator fails them with
 * negligible probability.
 */
#include "Platform/RandomSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

using Platform::RandomSource;

TEST(RandomSourceTest, BelowStaysInRange)
{
    for (const std::uint32_t bound : {1u, 2u, 6u, 8u, 62u, 1000u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 2000; ++i)
            ASSERT_LT(RandomSource::below(bound), bound) << "bound " << bound;
    }
}

TEST(RandomSourceTest, BelowZeroAndOneGiveZero)
{
    EXPECT_EQ(RandomSource::below(0), 0u);
    EXPECT_EQ(RandomSource::below(1), 0u);
}

TEST(RandomSourceTest, BelowReachesEveryValue)
{
    std::set<std::uint32_t> seen;
    // The loop ends once all eight values were seen. A uniform draw misses one given value 2000
    // times in a row with probability (7/8)^2000, which is practically zero.
    for (int i = 0; i < 2000 && seen.size() < 8; ++i)
        seen.insert(RandomSource::below(8));
    EXPECT_EQ(seen.size(), 8u);
}

TEST(RandomSourceTest, Next32VariesInHighAndLowBits)
{
    bool highSet = false, highClear = false, lowSet = false, lowClear = false;
    std::set<std::uint32_t> values;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t v = RandomSource::next32();
        values.insert(v);
        (v & 0x80000000u ? highSet : highClear) = true;
        (v & 1u ? lowSet : lowClear) = true;
    }
    // Among 2^32 values, 200 draws hardly ever collide, so the limit of 190 leaves ample room.
    EXPECT_GT(values.size(), 190u);
    EXPECT_TRUE(highSet && highClear && lowSet && lowClear);
}

TEST(RandomSourceTest, DoesNotDisturbTheCLibraryGenerator)
{
    std::srand(12345);
    const int expected = std::rand();
    // The same seed restarts the sequence, so rand() gives the expected value again only if no
    // draw below consumed from it.
    std::srand(12345);
    for (int i = 0; i < 10; ++i) {
        RandomSource::next32();
        RandomSource::below(8);
    }
    EXPECT_EQ(std::rand(), expected);
}

TEST(RandomSourceTest, ConcurrentDrawsStayInRange)
{
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector never grows, so no lock is needed;
    // the counts are read after the joins.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 20000; ++i) {
                if (RandomSource::below(6) >= 6)
                    ++failures[t];
                RandomSource::next32();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const int f : failures)
        EXPECT_EQ(f, 0);
}
