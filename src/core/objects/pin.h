#pragma once

#include "core/objects/handle.h"

#include <utility>

namespace dv {

/// Keeps an object's memory, but not its life. It is for work that must outlive its object, such as an action list
/// that destroys its own owner half-way. A member coroutine pins `this` by itself.
template <class T>
class Pin {
public:
    Pin() = default;
    /// Pins nothing when the object's memory is already gone.
    explicit Pin(Handle<T> handle) : _handle(handle) {
        if (const Object* object = handle.AnyHandle::remains()) {
            _life = &object->life();
            ++_life->pins;
        }
    }
    Pin(const Pin& other) : Pin(other._handle) {}
    Pin(Pin&& other) noexcept : _handle(std::exchange(other._handle, {})), _life(std::exchange(other._life, nullptr)) {}

    Pin& operator=(Pin other) noexcept {
        std::swap(_handle, other._handle);
        std::swap(_life, other._life);
        return *this;
    }

    ~Pin() {
        if (_life) {
            detail::unpin(*_life);
        }
    }

    /// Does it hold an object, alive or not?
    explicit operator bool() const { return get() != nullptr; }
    bool isAlive() const { return static_cast<bool>(_handle); }
    const Handle<T>& handle() const { return _handle; }

    T* get() const { return _handle.remains(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        T* object = get();
        if (!object) [[unlikely]] {
            detail::throwDeadHandle(_handle.serial());
        }
        return object;
    }

private:
    Handle<T> _handle;
    detail::Life* _life = nullptr;
};

template <class T>
Pin(T*) -> Pin<T>;

} // namespace dv
