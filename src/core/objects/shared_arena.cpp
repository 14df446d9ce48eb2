#include "core/objects/shared_arena.h"

namespace dv::detail {
namespace {

/// Enough for the records of a few hundred objects, and small enough that the heap keeps it among its own.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;

} // namespace

ArenaBlocks::ArenaBlocks() : _memory(BLOCK_BYTES) {}

void* ArenaBlocks::take(std::size_t size) {
    void* piece = _memory.allocate(size, alignof(std::max_align_t));
    _holders.fetch_add(1, std::memory_order_relaxed);
    return piece;
}

ArenaBlocks*& currentArena() noexcept {
    thread_local ArenaBlocks* current = nullptr;
    return current;
}

} // namespace dv::detail
