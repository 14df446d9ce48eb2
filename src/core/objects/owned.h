#pragma once

#include "core/objects/handle.h"

#include <utility>

namespace dv {

/// The one owner of an object. Dropping or replacing it ends the object's life at once; the memory goes between
/// frames. `T` may be an interface, and may be incomplete wherever the owner is only stored, moved or destroyed.
template <class T>
class Owned {
public:
    Owned() = default;
    Owned(std::nullptr_t) {}
    Owned(Owned&& other) noexcept : _handle(std::exchange(other._handle, {})) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Owned(Owned<U>&& other) noexcept : _handle(std::exchange(other._handle, {})) {}

    Owned& operator=(Owned other) noexcept {
        std::swap(_handle, other._handle);
        return *this;
    }

    ~Owned() { reset(); }

    /// Takes over an object that was made with `new`.
    static Owned adopt(T* object) {
        Owned owned;
        owned._handle = object;
        return owned;
    }

    /// Gives the object up to a new owner, alive, for `adopt`.
    [[nodiscard]] T* release() { return std::exchange(_handle, {}).remains(); }

    void reset() {
        if (Object* object = std::exchange(_handle, {}).AnyHandle::remains()) {
            detail::disown(*object);
        }
    }

    /// Does it hold an object? The owner can still reach one that has expired.
    explicit operator bool() const { return !_handle.isEmpty(); }
    T* get() const { return _handle.remains(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        T* object = get();
        if (!object) [[unlikely]] {
            detail::throwDeadHandle(0);
        }
        return object;
    }

    const Handle<T>& handle() const { return _handle; }

    template <class U>
        requires std::is_convertible_v<T*, U*>
    operator Handle<U>() const& {
        return _handle;
    }

private:
    template <class>
    friend class Owned;

    Handle<T> _handle;
};

template <class T, class... Args>
Owned<T> makeOwned(Args&&... args) {
    return Owned<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace dv
