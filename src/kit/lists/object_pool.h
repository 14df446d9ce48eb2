#pragma once

namespace dv::kit {

/// Keeps objects that are not in use, so that they need not be made again. It does not own them, and forgets one that
/// is destroyed. Copies are the same pool.
template <class T>
class ObjectPool {
public:
    using Create = std::function<Handle<T>()>;
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Create create, Action onGet = {}, Action onRelease = {})
        : _state(new State{std::move(create), std::move(onGet), std::move(onRelease), {}}) {}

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

    void release(Handle<T> object) const {
        if (!object) {
            return;
        }
        if (_state->onRelease) {
            _state->onRelease(*object);
        }
        _state->idle.push_back(object);
    }

private:
    struct State {
        Create create;
        Action onGet;
        Action onRelease;
        std::vector<Handle<T>> idle;
    };

    std::shared_ptr<State> _state;
};

} // namespace dv::kit
