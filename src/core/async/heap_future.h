#pragma once

#include "core/reactive/boxed_value.h"
#include "core/reactive/subscription.h"

#include <source_location>

namespace dv::detail {

/// The untyped state that a promise shares with its futures.
class HeapFuture : public std::enable_shared_from_this<HeapFuture> {
public:
    static std::shared_ptr<HeapFuture> make();

    /// Null while pending.
    const void* value() const { return _value.get(); }

    Subscription onComplete(Callback action, const std::source_location& caller);
    bool tryComplete(const ValueOps& type, const void* value);

private:
    struct FutureSub {
        std::uint64_t id;
        Callback action;
        /// Who is waiting, for the debugger.
        std::source_location caller;
    };

    void remove(std::uint64_t id);

    BoxedValue _value;
    std::vector<FutureSub> _listeners;
    std::uint64_t _lastId = 0;
};

[[noreturn]] void throwCompletedTwice(const std::string& newValue, const std::string& storedValue);

} // namespace dv::detail
