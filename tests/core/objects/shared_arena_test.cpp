#include "core/objects/shared_arena.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace dv {
namespace {

struct Counted {
    explicit Counted(std::atomic<int>& alive, int value = 0) : alive(alive), value(value) { ++alive; }
    ~Counted() { --alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    std::atomic<int>& alive;
    int value;
    std::array<char, 40> padding{};
};

struct Large {
    std::array<std::byte, 40 * 1024> bytes{};
};

std::uintptr_t address(const auto& pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer.get());
}

TEST(SharedArena, ValuesOfAScopeFollowOneAnotherAndOutliveItWhereverTheyAreLetGo) {
    std::atomic<int> alive = 0;
    std::vector<std::shared_ptr<const Counted>> values;
    std::shared_ptr<Large> large;
    {
        const SharedArenaScope scope;
        for (int i = 0; i < 5000; ++i) {
            values.push_back(makeShared<const Counted>(alive, i));
        }
        large = makeShared<Large>();
        // One after another, within a block: the two share one block unless the second began a new one.
        EXPECT_GT(address(values[1]), address(values[0]));
        EXPECT_LT(address(values[1]) - address(values[0]), 256U);
        // Some are let go while the scope lives, and nothing else moves.
        for (std::size_t i = 0; i < values.size(); i += 3) {
            values[i].reset();
        }
    }
    EXPECT_EQ(alive, 5000 - 1667);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]) {
            EXPECT_EQ(values[i]->value, static_cast<int>(i));
        }
    }
    large->bytes.back() = std::byte{7};
    // The last of them go on another thread, which returns the blocks to the heap; the sanitizers' leak check sees to
    // it that they are.
    std::thread([taken = std::move(values), big = std::move(large)]() mutable {
        taken.clear();
        big.reset();
    }).join();
    EXPECT_EQ(alive, 0);
}

TEST(SharedArena, TheBlocksOfAScopeThatHasGoneServeTheNextOne) {
    // As a save makes its records: the same values each time, let go on another thread once they are written.
    const auto fill = [] {
        const SharedArenaScope scope;
        std::vector<std::shared_ptr<Large>> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(makeShared<Large>());
        }
        return values;
    };
    const auto addresses = [](const std::vector<std::shared_ptr<Large>>& values) {
        std::vector<std::uintptr_t> taken;
        std::ranges::transform(values, std::back_inserter(taken), [](const auto& value) { return address(value); });
        return taken;
    };
    std::vector<std::shared_ptr<Large>> first = fill();
    const std::vector<std::uintptr_t> firstAddresses = addresses(first);
    std::thread([taken = std::move(first)]() mutable { taken.clear(); }).join();
    const std::vector<std::shared_ptr<Large>> second = fill();
    EXPECT_EQ(addresses(second), firstAddresses);
}

TEST(SharedArena, AScopeAfterItsBlocksWereReadiedWritesToNoPageThatTheSystemHasStillToGive) {
    // In a process of its own, whose memory is fresh or still shared with its parent's until it is written: either way
    // the first write to a page waits for the system.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    // Two scopes, the values of the first still there while the second makes its own, as with two saves.
    const auto fill = [&](bool readied) {
        constexpr int COUNT = 20;
        if (readied) {
            SharedArenaScope::prepare(COUNT * sizeof(Large) * 5 / 4, 2);
        }
        std::vector<std::shared_ptr<Large>> values;
        values.reserve(2 * COUNT);
        const long before = faults();
        for (int scopes = 0; scopes < 2; ++scopes) {
            const SharedArenaScope scope;
            for (int i = 0; i < COUNT; ++i) {
                values.push_back(makeShared<Large>());
            }
        }
        // A few for whatever else comes to be written meanwhile, such as the stack; 1.6 MB of values are 400 pages.
        std::_Exit(faults() - before <= 16 ? 0 : 1);
    };
    EXPECT_EXIT(fill(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(fill(false), testing::ExitedWithCode(1), "");
}

TEST(SharedArena, AnInnerScopeTakesOverUntilItEndsAndWithoutOneValuesComeFromTheHeap) {
    std::atomic<int> alive = 0;
    std::shared_ptr<Counted> first, inner, second;
    {
        const SharedArenaScope outer;
        first = makeShared<Counted>(alive);
        {
            const SharedArenaScope nested;
            inner = makeShared<Counted>(alive);
        }
        second = makeShared<Counted>(alive);
    }
    EXPECT_GT(address(second), address(first));
    EXPECT_LT(address(second) - address(first), 256U);
    EXPECT_FALSE(address(inner) > address(first) && address(inner) < address(second));
    // An empty scope gives nothing back, and leaves nothing behind.
    {
        const SharedArenaScope unused;
    }
    const std::shared_ptr<Counted> plain = makeShared<Counted>(alive, 3);
    EXPECT_EQ(plain->value, 3);
    first.reset();
    inner.reset();
    second.reset();
    EXPECT_EQ(alive, 1);
}

TEST(SharedArena, AContainerWithinAValueIsMadeInTheBlocksOfItsScopeAndACopyWhereItIsCopied) {
    using Numbers = std::vector<int, ScopeAllocator<int>>;
    std::atomic<int> alive = 0;
    std::shared_ptr<const Counted> before, after;
    Numbers numbers = [&] {
        const SharedArenaScope scope;
        before = makeShared<const Counted>(alive);
        Numbers made;
        made.reserve(3);
        made.assign({1, 2, 3});
        after = makeShared<const Counted>(alive);
        return made;
    }();
    // Between the two values of the scope, in its block.
    const auto at = reinterpret_cast<std::uintptr_t>(numbers.data());
    EXPECT_GT(at, address(before));
    EXPECT_LT(at, address(after));
    const Numbers copy = numbers;
    const auto copiedAt = reinterpret_cast<std::uintptr_t>(copy.data());
    EXPECT_FALSE(copiedAt > address(before) && copiedAt < address(after));
    EXPECT_EQ(copy, numbers);
    before.reset();
    after.reset();
    // The container alone holds the blocks now, and lets them go on another thread.
    std::thread([taken = std::move(numbers)]() mutable {
        const Numbers last = std::move(taken);
        EXPECT_EQ(last.back(), 3);
    }).join();
    Numbers plain{4, 5};
    plain.push_back(6);
    EXPECT_EQ(plain.size(), 3U);
}

} // namespace
} // namespace dv
