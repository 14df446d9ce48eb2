#include "kit/tweening/value_tween.h"

namespace dv::kit {

const TweenOpsOf<Quaternion> TweenOps::quaternion{
    [](const Quaternion& start, const Quaternion& end, float y) {
        // A rotation and its negation are the same; the nearer of the two gives the shorter turn.
        const Quaternion nearEnd = glm::dot(start, end) < 0 ? -end : end;
        return glm::normalize(start + (nearEnd - start) * y);
    },
    [](const Quaternion& a1, const Quaternion& a2) { return a1 * glm::inverse(a2); }};

float checkedTweenDuration(float duration) {
    if (duration < 0) {
        Log::toConsole(LogT::Warning, "Got tween duration < 0, forcing to 0!");
        return 0;
    }
    return duration;
}

} // namespace dv::kit
