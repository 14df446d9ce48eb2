#include "core/objects/shared_arena.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <ranges>
#include <vector>

namespace dv::detail {
namespace {

/// Enough for the records of a few hundred objects, and small enough that the heap keeps it among its own.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;
/// The records of a save in a crowded location take about 0.9 MB of blocks, and these are let go a save later.
constexpr std::size_t SPARE_BYTES = 4 * 1024 * 1024;

/// Where the scopes take their blocks from, and where they go back: the blocks of a scope that has gone are kept for
/// the next one, up to `SPARE_BYTES`, and only what is beyond that goes back to the heap. A scope asks for the same
/// sizes as the last one did, and blocks that the heap gets fresh from the system cost a fault for each of their pages
/// the first time they are written, in the middle of the frame that fills them: every other save of a crowded location
/// did so.
class SpareBlocks final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        {
            const std::lock_guard lock(_mutex);
            // The one kept last, which is likeliest to be in the caches still.
            const auto same = std::ranges::find_if(_blocks | std::views::reverse, [&](const Block& block) {
                return block.bytes == bytes && block.alignment == alignment;
            });
            if (same != _blocks.rend()) {
                void* const memory = same->memory;
                _kept -= bytes;
                _blocks.erase(std::next(same).base());
                return memory;
            }
        }
        return ::operator new(bytes, std::align_val_t{alignment});
    }

    void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override {
        {
            const std::lock_guard lock(_mutex);
            if (_kept + bytes <= SPARE_BYTES) {
                try {
                    _blocks.push_back({memory, bytes, alignment});
                    _kept += bytes;
                    return;
                } catch (const std::bad_alloc&) {
                    // Then it goes back to the heap after all.
                }
            }
        }
        ::operator delete(memory, bytes, std::align_val_t{alignment});
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    struct Block {
        void* memory;
        std::size_t bytes;
        std::size_t alignment;
    };
    std::mutex _mutex;
    std::vector<Block> _blocks;
    std::size_t _kept = 0;
};

std::pmr::memory_resource& spareBlocks() {
    // Never destroyed: a worker may let go of the last values of a scope while the program ends.
    static SpareBlocks* const blocks = new SpareBlocks;
    return *blocks;
}

} // namespace

ArenaBlocks::ArenaBlocks() : _memory(BLOCK_BYTES, &spareBlocks()) {}

void* ArenaBlocks::take(std::size_t size) {
    void* piece = _memory.allocate(size, alignof(std::max_align_t));
    _holders.fetch_add(1, std::memory_order_relaxed);
    return piece;
}

} // namespace dv::detail

namespace dv {

void SharedArenaScope::prepare(std::size_t bytes, std::size_t scopes) {
    constexpr std::size_t PAGE_BYTES = 4096;
    if (scopes == 0) {
        return;
    }
    // Through blocks of their own, which ask for blocks of the sizes that any scope asks for, in the same order, and
    // keep them when they go.
    std::vector<detail::ArenaBlocks*> all;
    all.reserve(scopes);
    const auto letAllGo = [&] {
        for (detail::ArenaBlocks* blocks : all) {
            blocks->letGo();
        }
    };
    try {
        for (std::size_t scope = 0; scope < scopes; ++scope) {
            auto* const blocks = all.emplace_back(new detail::ArenaBlocks);
            for (std::size_t taken = 0; taken < std::min(bytes, detail::SPARE_BYTES / scopes); taken += PAGE_BYTES) {
                *static_cast<volatile char*>(blocks->take(PAGE_BYTES)) = 0;
                blocks->letGo();
            }
        }
    } catch (...) {
        letAllGo();
        throw;
    }
    letAllGo();
}

} // namespace dv

namespace dv::detail {

ArenaBlocks*& currentArena() noexcept {
    thread_local ArenaBlocks* current = nullptr;
    return current;
}

} // namespace dv::detail
