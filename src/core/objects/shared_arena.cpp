#include "core/objects/shared_arena.h"

#include <new>

namespace dv::detail {
namespace {

/// Enough for the records of a few hundred objects, and small enough that the heap keeps it among its own.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;
constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);

constexpr std::size_t aligned(std::size_t size) {
    return (size + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
}

} // namespace

struct ArenaBlocks::Block {
    Block* next;
};

void* ArenaBlocks::take(std::size_t size) {
    size = aligned(size);
    constexpr std::size_t HEADER = aligned(sizeof(Block));
    if (static_cast<std::size_t>(_end - _next) < size) {
        // A piece too large for a quarter of a block has a block of its own, and the one under way goes on.
        const bool alone = size > BLOCK_BYTES / 4;
        const std::size_t bytes = alone ? HEADER + size : BLOCK_BYTES;
        auto* memory = static_cast<std::byte*>(::operator new(bytes));
        auto* block = new (memory) Block{_blocks};
        _blocks = block;
        if (alone) {
            _holders.fetch_add(1, std::memory_order_relaxed);
            return memory + HEADER;
        }
        _next = memory + HEADER;
        _end = memory + bytes;
    }
    void* piece = _next;
    _next += size;
    _holders.fetch_add(1, std::memory_order_relaxed);
    return piece;
}

ArenaBlocks::~ArenaBlocks() {
    while (Block* block = _blocks) {
        _blocks = block->next;
        ::operator delete(static_cast<void*>(block));
    }
}

ArenaBlocks*& currentArena() noexcept {
    thread_local ArenaBlocks* current = nullptr;
    return current;
}

} // namespace dv::detail
