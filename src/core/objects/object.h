#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dv {

class Object;

namespace detail {

/// What handles and pins know of an object. Records are reused but never freed, so looking at one is always safe.
struct Life {
    /// The object's serial number while it lives, else 0.
    std::uint64_t liveSerial = 0;
    /// The object's serial number while its memory exists, else 0.
    std::uint64_t serial = 0;
    Object* object = nullptr;
    std::uint32_t pins = 0;
    bool disowned = false;
};

void disown(Object& object);
void unpin(Life& life);

} // namespace detail

/// The base of everything that has identity: scene objects, components, configurations, runtime objects, assets.
///
/// An object has one owner (`Owned<T>`); everyone else holds a `Handle<T>`. Its life ends before its memory does:
/// `expire()` makes every handle test false at once, and the memory goes between frames, when no `Pin<T>` holds it.
/// Inside one synchronous call, `this` and plain references therefore stay valid whatever the call destroys.
///
/// Objects belong to the main thread.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Never 0, never reused, and rising in order of creation.
    std::uint64_t serial() const { return _life->serial; }
    bool isAlive() const { return _life->liveSerial != 0; }

    /// Ends the object's life. This is for its owner; calling it again does nothing.
    void expire();

    /// How messages name this object. By default, its class.
    virtual std::string debugName() const;

    /// For `Handle` and `Pin`.
    detail::Life& life() const { return *_life; }

protected:
    /// Runs once, when handles have just begun to test false. What the object owns would otherwise live until the
    /// object's memory goes, so this is the place to expire whatever must die with it.
    virtual void onExpire() {}

private:
    detail::Life* _life;
};

/// Frees the objects that have neither an owner nor a pin. The frame loop calls this between frames.
void collectGarbage();

/// How many objects are alive.
std::size_t liveObjectCount();

/// How many objects take up memory, expired ones included.
std::size_t allocatedObjectCount();

} // namespace dv
