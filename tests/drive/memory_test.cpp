#include "drive/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dv::drive {
namespace {

constexpr std::size_t MEGABYTE = 1024 * 1024;

/// Some memory in blocks of a megabyte, every byte of it written, so that all of it is resident.
std::vector<std::unique_ptr<char[]>> heldBlocks(std::size_t megabytes) {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t block = 0; block < megabytes; ++block) {
        blocks.push_back(std::make_unique_for_overwrite<char[]>(MEGABYTE));
        std::memset(blocks.back().get(), static_cast<int>(block), MEGABYTE);
    }
    return blocks;
}

// The tests of a shard run one after another in one process, and each would begin with what the ones before it
// freed, kept by the allocator (and by the address sanitizer, to catch a use after freeing).
TEST(MemoryUseTest, WhatWasFreedIsGivenBackAndThePeakCountsAgainFromWhatIsLeft) {
    constexpr std::size_t HELD = 200;
    const MemoryUse before = MemoryUse::now();
    EXPECT_GT(before.resident, 0u);
    EXPECT_GE(before.peak, before.resident);
    EXPECT_GT(before.total, 0u);
    EXPECT_LE(before.available, before.total);

    auto blocks = heldBlocks(HELD);
    const MemoryUse holding = MemoryUse::now();
    EXPECT_GE(holding.resident, before.resident + HELD * MEGABYTE * 9 / 10);
    EXPECT_GE(holding.heap, before.heap + HELD * MEGABYTE);

    blocks.clear();
    MemoryUse::giveBackFreedMemory();
    MemoryUse::restartPeak();
    const MemoryUse after = MemoryUse::now();
    EXPECT_LT(after.resident, holding.resident - HELD * MEGABYTE * 3 / 4) << after.told();
    EXPECT_LT(after.peak, holding.resident - HELD * MEGABYTE * 3 / 4) << after.told();
    EXPECT_LE(after.heap, holding.heap - HELD * MEGABYTE);
}

TEST(MemoryUseTest, IsShortWhenLessThanATwentiethOfTheMachineIsFree) {
    constexpr std::uint64_t GIGABYTE = 1024 * MEGABYTE;
    EXPECT_FALSE((MemoryUse{.available = 2 * GIGABYTE, .total = 24 * GIGABYTE}.isShort()));
    EXPECT_TRUE((MemoryUse{.available = GIGABYTE, .total = 24 * GIGABYTE}.isShort()));
    // Where nothing could be read, nothing is told.
    EXPECT_FALSE(MemoryUse{}.isShort());
    EXPECT_EQ((MemoryUse{.resident = 2 * GIGABYTE + GIGABYTE / 2,
                         .peak = 2800 * MEGABYTE,
                         .available = 900 * MEGABYTE,
                         .total = 24 * GIGABYTE}
                   .told()),
              "900 MB of 24.0 GB free, this process holds 2.5 GB and has held 2.7 GB at most");
}

} // namespace
} // namespace dv::drive
