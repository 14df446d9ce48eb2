#pragma once

#include <type_traits>
#include <utility>

namespace dv {

namespace detail {

/// Has `end(what)` called on the calling thread as it ends, before what was enrolled earlier there.
void endWithThisThread(void (*end)(void*), void* what);

} // namespace detail

/// A `T` of each thread's own, made at its first use in that thread and destroyed as the thread ends; declared
/// `thread_local`, in place of a `thread_local T`:
///
///     thread_local PerThread<std::vector<Vector2>> points;
///     points->push_back(corner);
///
/// A `thread_local` object with a destructor has the C++ runtime enrol the destructor at its first use in each
/// thread, under the lock of the dynamic loader, and so wait there for the whole of any library that another thread is
/// loading meanwhile, its constructors included. The graphics driver that loads while the first scene does takes a
/// while, and on a busy machine a long while. This needs no destructor of its own, and enrols the object's end with
/// the thread library, which takes no such lock.
///
/// The main thread's objects are left when the program ends.
template <class T>
class PerThread {
public:
    constexpr PerThread() = default;
    PerThread(const PerThread&) = delete;
    PerThread& operator=(const PerThread&) = delete;

    T& operator*() {
        if (!_own) [[unlikely]] {
            make();
        }
        return *_own;
    }
    T* operator->() { return &**this; }

private:
    void make() {
        T* const made = new T();
        try {
            detail::endWithThisThread(
                [](void* self) { delete std::exchange(static_cast<PerThread*>(self)->_own, nullptr); }, this);
        } catch (...) {
            delete made;
            throw;
        }
        _own = made;
    }

    T* _own = nullptr;
};

static_assert(std::is_trivially_destructible_v<PerThread<int>>);

} // namespace dv
