/*
 * Lets a source tell the holders of its tokens that work is no longer wanted. Source, tokens and
 * registrations share one `CancellationState`, which lives as long as one of them holds it.
 * Cancelling sets a flag, then removes and runs the attached callbacks; dropping a registration
 * first removes its callback unrun. A linked source is cancelled through callbacks attached to the
 * other tokens.
 */
#include "core/async/cancellation.h"

#include "core/log/log.h"

#include <map>
#include <vector>

namespace dv {

struct CancellationState {
    bool cancelled = false;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::function<void()>> callbacks;
    /// Attachments to the tokens that this one follows.
    std::vector<CancellationRegistration> links;
};

namespace {

/// Takes the state by value because a callback may drop every other owner.
void cancelState(std::shared_ptr<CancellationState> state) {
    if (!state || state->cancelled) {
        return;
    }
    // Set before the callbacks run: a nested `cancel` then returns at once, and a nested
    // `onCancel` runs its callback directly, so the map cannot grow during the loop.
    state->cancelled = true;
    while (!state->callbacks.empty()) {
        // Taken out before it runs, and the loop starts from the front each time, so a callback
        // may detach itself or others.
        auto first = state->callbacks.extract(state->callbacks.begin());
        try {
            first.mapped()();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    state->links.clear();
}

} // namespace

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        detach();
        _state = std::move(other._state);
        _id = other._id;
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    detach();
}

void CancellationRegistration::detach() {
    // The move leaves `_state` null, so a second detach does nothing. If the callback has already
    // run, its id finds nothing to extract.
    if (const auto state = std::move(_state)) {
        // Extracted first: destroying the callback may detach others from the same token.
        const auto removed = state->callbacks.extract(_id);
    }
}

CancellationToken CancellationToken::cancelled() {
    const CancellationSource source;
    source.cancel();
    return source.token();
}

CancellationToken CancellationToken::anyOf(std::initializer_list<CancellationToken> tokens) {
    return CancellationSource::linkedTo(tokens).token();
}

bool CancellationToken::isCancelled() const {
    return _state && _state->cancelled;
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled()) {
        throw TaskCancelled();
    }
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (isCancelled()) {
        callback();
    } else if (_state) {
        registration._state = _state;
        registration._id = _state->nextId++;
        _state->callbacks.emplace(registration._id, std::move(callback));
    }
    return registration;
}

CancellationSource::CancellationSource() : _state(std::make_shared<CancellationState>()) {}

CancellationSource CancellationSource::linkedTo(std::initializer_list<CancellationToken> tokens) {
    CancellationSource source;
    for (const CancellationToken& token : tokens) {
        // Weak, because `links` keeps the other token's state alive and a strong pointer back
        // would make a cycle. If the token is cancelled already, this call cancels the new source.
        auto link = token.onCancel([weak = std::weak_ptr(source._state)] { cancelState(weak.lock()); });
        source._state->links.push_back(std::move(link));
    }
    return source;
}

CancellationToken CancellationSource::token() const {
    CancellationToken token;
    token._state = _state;
    return token;
}

bool CancellationSource::isCancelled() const {
    return _state && _state->cancelled;
}

void CancellationSource::cancel() const {
    cancelState(_state);
}

} // namespace dv
