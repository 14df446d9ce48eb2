/*
 * Keeps one untyped value and the callbacks waiting for it: before completion they are stored,
 * afterwards they are called at once.
 */
#include "core/async/heap_future.h"

#include <algorithm>

namespace dv::detail {

std::shared_ptr<HeapFuture> HeapFuture::make() {
    return std::make_shared<HeapFuture>();
}

Subscription HeapFuture::onComplete(Callback action, const std::source_location& caller) {
    if (value()) {
        // Keeps the value alive should `action` drop the last other reference.
        const auto self = shared_from_this();
        action(value());
        return Subscription::Empty();
    }
    _listeners.push_back({++_lastId, std::move(action), caller});
    return Subscription([weak = weak_from_this(), id = _lastId] {
        if (const auto self = weak.lock()) {
            self->remove(id);
        }
    });
}

bool HeapFuture::tryComplete(const ValueOps& type, const void* value) {
    if (_value.get()) {
        return false;
    }
    const auto self = shared_from_this();
    // Stored before the calls, so a listener that subscribes again is called at once and a nested
    // completion returns false.
    _value = BoxedValue(type, value);
    for (const FutureSub& listener : std::exchange(_listeners, {})) {
        listener.action(_value.get());
    }
    return true;
}

void HeapFuture::remove(std::uint64_t id) {
    const auto found = std::ranges::find(_listeners, id, &FutureSub::id);
    if (found == _listeners.end()) {
        return;
    }
    // Order is not kept: removing 1 from ids 1, 2, 3 leaves 3, 2.
    std::swap(*found, _listeners.back());
    // Destroyed only after the list is whole again, since destroying the callback's captures may
    // run other code.
    const FutureSub released = std::move(_listeners.back());
    _listeners.pop_back();
}

void throwCompletedTwice(const std::string& newValue, const std::string& storedValue) {
    throw std::logic_error(
        format("Trying to complete future with \"{}\" but it is already completed with \"{}\"", newValue, storedValue));
}

} // namespace dv::detail
