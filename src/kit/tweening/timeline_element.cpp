/*
 * Builds shared callback elements; the forwards-only kind wraps its action in a callback that
 * passes over backward crossings in silence.
 */
#include "kit/tweening/timeline_element.h"

namespace dv::kit {

std::shared_ptr<TweenCallback> TweenCallback::a(Action callback) {
    return std::make_shared<TweenCallback>(std::move(callback));
}

std::shared_ptr<TweenCallback> TweenCallback::forwards(std::function<void()> action) {
    return a([action = std::move(action)](Event event) {
        if (event.playingForwards) {
            action();
        }
    });
}

} // namespace dv::kit
