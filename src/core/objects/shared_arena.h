#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <utility>

namespace dv {

namespace detail {

/// The blocks of one `SharedArena::Scope`. Only the thread of the scope takes pieces of them, and only while the scope
/// lives; any thread may let go of a piece. The blocks go back to the heap with the last holder.
class ArenaBlocks {
public:
    ArenaBlocks();
    ArenaBlocks(const ArenaBlocks&) = delete;
    ArenaBlocks& operator=(const ArenaBlocks&) = delete;

    /// A piece of at least `size` bytes, aligned as any fundamental type is. It holds the blocks until it is let go.
    void* take(std::size_t size);
    void letGo() noexcept {
        if (_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

private:
    ~ArenaBlocks() = default;

    std::pmr::monotonic_buffer_resource _memory;
    /// The pieces taken and not let go, and the scope while it lives.
    std::atomic<std::size_t> _holders{1};
};

/// The blocks of the innermost scope on this thread, or null.
ArenaBlocks*& currentArena() noexcept;

/// Hands the control block and the value of one shared pointer a piece of an arena's blocks.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(ArenaBlocks& blocks) noexcept : _blocks(&blocks) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : _blocks(other._blocks) {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "The blocks align pieces as the heap does.");
        return static_cast<T*>(_blocks->take(count * sizeof(T)));
    }
    void deallocate(T*, std::size_t) noexcept { _blocks->letGo(); }

    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return _blocks == other._blocks;
    }

private:
    template <class U>
    friend class ArenaAllocator;

    ArenaBlocks* _blocks;
};

} // namespace detail

/// Memory for many small shared values that one thread makes at once and that mostly go together, such as the records
/// of a save. While a scope lives on a thread, `makeShared` there takes the memory of each value from blocks of that
/// scope's own, one piece after another, and does not search the heap; the blocks go back to the heap together once
/// the last value made in them has gone, on whichever thread that is. Without a scope `makeShared` is
/// `std::make_shared`.
///
/// A value holds all the blocks of its scope, however small it is, so that what outlives the others keeps them all.
/// An inner scope takes the place of the outer one until it ends.
class SharedArenaScope {
public:
    SharedArenaScope() : _blocks(new detail::ArenaBlocks), _outer(std::exchange(detail::currentArena(), _blocks)) {}
    ~SharedArenaScope() {
        detail::currentArena() = _outer;
        _blocks->letGo();
    }
    SharedArenaScope(const SharedArenaScope&) = delete;
    SharedArenaScope& operator=(const SharedArenaScope&) = delete;

    /// Readies the blocks for `scopes` scopes to come that live at once and take `bytes` of values each, as many as are
    /// kept between scopes, and writes to every page of them: the system gives a block that the heap has fresh from it
    /// a page at a time, the first time that each is written, and a scope that meets such blocks waits for that in the
    /// middle of its frame.
    static void prepare(std::size_t bytes, std::size_t scopes = 1);

private:
    detail::ArenaBlocks* _blocks;
    detail::ArenaBlocks* _outer;
};

/// A standard allocator for a container within a value that `makeShared` makes, such as a record's list of the records
/// of its parts: the container takes its memory from the blocks of the scope that is current on this thread when the
/// container is made, or from the heap without one, so that a value and what it holds go back to the heap together.
/// Such a container is filled where it is made, while the scope lives, and does not grow afterwards; any thread may let
/// it go. A copy takes its memory from the scope of the thread that copies, or from the heap.
template <class T>
class ScopeAllocator {
public:
    using value_type = T;

    ScopeAllocator() noexcept : _blocks(detail::currentArena()) {}
    template <class U>
    ScopeAllocator(const ScopeAllocator<U>& other) noexcept : _blocks(other._blocks) {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "The blocks align pieces as the heap does.");
        if (_blocks) {
            return static_cast<T*>(_blocks->take(count * sizeof(T)));
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* pointer, std::size_t count) noexcept {
        if (_blocks) {
            _blocks->letGo();
        } else {
            std::allocator<T>().deallocate(pointer, count);
        }
    }
    ScopeAllocator select_on_container_copy_construction() const noexcept { return {}; }

    template <class U>
    bool operator==(const ScopeAllocator<U>& other) const noexcept {
        return _blocks == other._blocks;
    }

private:
    template <class U>
    friend class ScopeAllocator;

    detail::ArenaBlocks* _blocks;
};

/// `std::make_shared`, in the blocks of this thread's scope if there is one.
template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    if (detail::ArenaBlocks* blocks = detail::currentArena()) {
        return std::allocate_shared<T>(detail::ArenaAllocator<std::remove_cv_t<T>>(*blocks),
                                       std::forward<Args>(args)...);
    }
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace dv
