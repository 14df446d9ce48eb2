/*
 * Moves an alpha towards 0 or 1 by frame time, once the waiting steps are used up.
 */
#include "services/screens/fade.h"

#include "engine/loop/clocks.h"

namespace dv::services {

void Fade::start(Direction direction, int waitFrames, std::function<void()> action) {
    _direction = direction;
    _wait = waitFrames;
    _action = std::move(action);
}

void Fade::step(float speed, const std::function<void(float)>& apply, const std::function<void()>& fadedOut) {
    if (_direction == Direction::Idle) {
        return;
    }
    if (_wait >= 1) {
        --_wait;
        return;
    }
    const float previous = alpha;
    alpha += clocks().deltaTime() * static_cast<float>(_direction) * speed;
    apply(alpha);

    const bool isFadingIn = _direction == Direction::In;
    // Both values must be past the end, so going from 0.98 to 1.02 is applied but does not finish
    // the fade; the next step does.
    const bool hasEnded = isFadingIn ? previous >= 1 && alpha >= 1 : previous <= 0 && alpha <= 0;
    if (!hasEnded) {
        return;
    }
    alpha = isFadingIn ? 1 : 0;
    _direction = Direction::Idle;
    // The state is cleared before the callbacks, so a fade that they start is not overwritten
    // here.
    const std::function<void()> action = std::exchange(_action, nullptr);
    if (!isFadingIn && fadedOut) {
        fadedOut();
    }
    if (action) {
        action();
    }
}

} // namespace dv::services
