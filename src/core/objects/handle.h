#pragma once

#include "core/objects/object.h"

#include <compare>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <type_traits>

namespace dv {

/// Thrown when an empty handle, or one whose object was destroyed, is used.
class DeadHandleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

[[noreturn]] void throwDeadHandle(std::uint64_t serial,
                                  const std::source_location& where = std::source_location::current());

/// The object behind a pointer to one of its classes or interfaces.
template <class T>
const Object* objectOf(const T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return pointer;
    } else {
        const auto* object = dynamic_cast<const Object*>(pointer);
        if (pointer && !object) {
            throw std::logic_error("A handle needs an interface that is implemented by an Object.");
        }
        return object;
    }
}

} // namespace detail

template <class T>
class Handle;

/// The part of a handle that does not depend on the object's type.
///
/// Handles compare, order and hash by serial number, which they keep after the object's death: a destroyed object
/// can still be found in a set, and nothing is ever ordered by address.
class AnyHandle {
public:
    AnyHandle() = default;
    explicit AnyHandle(const Object* object)
        : _life(object ? &object->life() : nullptr), _serial(object ? object->serial() : 0) {}

    /// Is the object alive?
    explicit operator bool() const { return _life && _life->liveSerial == _serial; }
    /// True for a handle that never had an object, as opposed to one whose object was destroyed.
    bool isEmpty() const { return _serial == 0; }
    std::uint64_t serial() const { return _serial; }

    /// The object while it lives, else null.
    Object* object() const { return *this ? _life->object : nullptr; }
    /// The object while its memory exists, alive or not, else null.
    Object* remains() const { return _life && _life->serial == _serial ? _life->object : nullptr; }

    /// The same object as another of its classes or interfaces; empty when it is dead or no such thing.
    template <class U>
    Handle<U> as() const {
        return dynamic_cast<U*>(object());
    }

    /// The object's name for messages, or "null".
    std::string ToString() const { return *this ? _life->object->debugName() : "null"; }

    friend bool operator==(const AnyHandle& a, const AnyHandle& b) { return a._serial == b._serial; }
    friend std::strong_ordering operator<=>(const AnyHandle& a, const AnyHandle& b) { return a._serial <=> b._serial; }

private:
    const detail::Life* _life = nullptr;
    std::uint64_t _serial = 0;
};

/// A weak, checked reference to an object that someone else owns.
///
///     if (_seat)              // is it still there?
///         _seat->rock();      // throws DeadHandleError if it is not
///
/// `T` is a class derived from `Object`, or an interface that such a class implements. It may be incomplete wherever
/// the handle is only stored, copied, tested or compared.
template <class T>
class Handle : public AnyHandle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* object) : AnyHandle(detail::objectOf(object)), _pointer(object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U& object) : Handle(&object) {}

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Handle(const Handle<U>& other) : AnyHandle(other), _pointer(other.remains()) {}

    /// A handle to something that lies inside `owner` and lives exactly as long: a member, or one of its interfaces.
    static Handle within(const AnyHandle& owner, T* part) {
        Handle handle;
        static_cast<AnyHandle&>(handle) = owner;
        handle._pointer = part;
        return handle;
    }

    /// The object while it lives, else null.
    T* get() const { return *this ? _pointer : nullptr; }
    /// The object while its memory exists, else null. It lets clean-up read what was destroyed in this frame.
    T* remains() const { return AnyHandle::remains() ? _pointer : nullptr; }

    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!*this) [[unlikely]] {
            detail::throwDeadHandle(serial());
        }
        return _pointer;
    }

    void reset() { *this = {}; }

    /// Is this a handle to that very object?
    template <class U>
    bool operator==(const U* object) const {
        return serial() == (object ? detail::objectOf(object)->serial() : 0);
    }

private:
    T* _pointer = nullptr;
};

template <class T>
Handle(T*) -> Handle<T>;

/// A handle that never had an object refers to nothing; one whose object was destroyed still names it.
template <std::derived_from<AnyHandle> H>
bool isAbsentReference(const H& handle) {
    return handle.isEmpty();
}
template <class T>
    requires std::is_polymorphic_v<T>
Handle(T&) -> Handle<T>;

} // namespace dv

template <>
struct std::hash<dv::AnyHandle> {
    std::size_t operator()(const dv::AnyHandle& handle) const noexcept { return handle.serial(); }
};

template <class T>
struct std::hash<dv::Handle<T>> : std::hash<dv::AnyHandle> {};
