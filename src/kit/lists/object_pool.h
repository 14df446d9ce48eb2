#pragma once

namespace dv::kit {

/// Keeps objects that are not in use, so that they need not be made again. It does not own them, and forgets one that
/// is destroyed. Copies are the same pool.
///
/// It can refuse a second return of one object, keep no more than so many idle ones, and hand each that it gives up,
/// past that number or when it is discarded, to an action that disposes of it.
template <class T>
class ObjectPool {
public:
    using Create = std::function<Handle<T>()>;
    using Action = std::function<void(T&)>;

    struct Options {
        bool collectionCheck = false;
        std::size_t initialCapacity = 0;
        std::size_t maxSize = std::numeric_limits<std::size_t>::max();
        Action onDestroy;
    };

    explicit ObjectPool(Create create, Action onGet = {}, Action onRelease = {}, Options options = {})
        : _state(new State{std::move(create), std::move(onGet), std::move(onRelease), std::move(options), {}}) {
        _state->idle.reserve(_state->options.initialCapacity);
    }

    /// The one that was released last, or else a new one.
    T& get() const {
        Handle<T> object;
        for (; !object && !_state->idle.empty(); _state->idle.pop_back()) {
            object = _state->idle.back();
        }
        if (!object) {
            object = _state->create();
        }
        if (_state->onGet) {
            _state->onGet(*object);
        }
        return *object;
    }

    /// Throws for one that is idle already, when the pool checks that.
    void release(Handle<T> object) const {
        if (!object) {
            return;
        }
        if (_state->options.collectionCheck && std::ranges::find(_state->idle, object) != _state->idle.end()) {
            throw std::logic_error("Trying to release an object that has already been released to the pool.");
        }
        if (_state->onRelease) {
            _state->onRelease(*object);
        }
        if (_state->idle.size() >= _state->options.maxSize) {
            if (_state->options.onDestroy) {
                _state->options.onDestroy(*object);
            }
            return;
        }
        _state->idle.push_back(object);
    }

    /// Gives up every idle object that still exists.
    void Discard() const {
        std::vector<Handle<T>> idle = std::exchange(_state->idle, {});
        for (const Handle<T>& object : idle) {
            if (object && _state->options.onDestroy) {
                _state->options.onDestroy(*object);
            }
        }
    }

    std::size_t idleCount() const { return _state->idle.size(); }

private:
    struct State {
        Create create;
        Action onGet;
        Action onRelease;
        Options options;
        std::vector<Handle<T>> idle;
    };

    std::shared_ptr<State> _state;
};

} // namespace dv::kit
