/*
 * Advances a chain of nested coroutines from the outside in: the innermost one that still has
 * steps runs, and its wait is copied outwards for `current`.
 */
#include "engine/loop/routine.h"

namespace dv::engine {

std::suspend_always Routine::promise_type::yield_value(StepWait next) {
    wait = next;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine inner) {
    nested = std::make_unique<Routine>(std::move(inner));
    return {};
}

// The old coroutine ends up in `taken` and is destroyed on return; assigning a routine to itself
// keeps it.
Routine& Routine::operator=(Routine&& other) noexcept {
    Routine taken(std::move(other));
    std::swap(_coroutine, taken._coroutine);
    return *this;
}

Routine::~Routine() {
    if (_coroutine) {
        // The inner routine may refer to this one's locals, so it goes first.
        _coroutine.promise().nested.reset();
        _coroutine.destroy();
    }
}

bool Routine::advance(const bool* stopRequested) {
    if (!_coroutine || _coroutine.done()) {
        return false;
    }
    promise_type& promise = _coroutine.promise();
    try {
        do {
            // When the outer routine yields an inner one, the loop comes round and starts it in
            // the same step. Once the inner one is over, the outer resumes. An inner failure skips
            // that resume and ends both.
            if (promise.nested && promise.nested->advance(stopRequested)) {
                promise.wait = promise.nested->current();
                return true;
            }
            if (stopRequested && *stopRequested) {
                *this = Routine();
                return false;
            }
            promise.nested.reset();
            _coroutine.resume();
            if (promise.failure) {
                std::rethrow_exception(promise.failure);
            }
        } while (promise.nested);
    } catch (...) {
        *this = Routine();
        throw;
    }
    return !_coroutine.done();
}

StepWait Routine::current() const {
    return _coroutine ? _coroutine.promise().wait : StepWait();
}

} // namespace dv::engine
