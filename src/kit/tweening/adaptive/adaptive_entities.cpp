/*
 * Steps a transform's position, scale or rotation towards a target, a frame at a time. Update
 * raises the ease-in factor, has move take one step, and on arrival disarms the entity and runs
 * its finish callback. Position and scale go through moveProperty and MoveVector3, which use the
 * smoothing fields, while rotation steps its axes through MoveFloat. OnFirstFrameAfterGo belongs
 * before the first step, since scale and rotation prepare their start there.
 */
#include "kit/tweening/adaptive/adaptive_entities.h"

#include "engine/loop/clocks.h"
#include "engine/scene/transform.h"
#include "kit/tweening/adaptive/tween_adaptive.h"

namespace dv::kit {
namespace {

constexpr float NO_TIME = 0.0001f;
constexpr float ARRIVAL_DISTANCE = 0.003f;
constexpr float ARRIVAL_DEGREES = 0.0001f;

} // namespace

void TweenAdaptiveEntityBase::runIfSet(Method method) {
    if (method) {
        method();
    }
}

void TweenAdaptiveEntityBase::Reset() {
    m_Enabled = false;
    m_To = {};
    m_TimeLeft = 0;
    m_SmoothOut = 1;
    m_SmoothIn = 0;
    m_SmoothMul = 1;
    m_FinishMethod = m_StartMethod = m_UpdateMethod = nullptr;
}

void TweenAdaptiveEntityBase::Update() {
    if (!m_Enabled) {
        return;
    }
    if (m_SmoothMul < 1) {
        m_SmoothMul = Clamp01(m_SmoothMul + clocks().deltaTime() * m_SmoothIn * 0.1f);
    }
    if (move(Next().transform())) {
        // Disarmed before the callback runs, so a callback that calls Set arms it again and the
        // motion goes on.
        m_Enabled = false;
        runIfSet(m_FinishMethod);
    }
}

bool TweenAdaptiveEntityBase::MoveVector3(Vector3& cur, Vector3 target, float& timeLeft, float delta) const {
    if (timeLeft <= NO_TIME || glm::distance(cur, target) < ARRIVAL_DISTANCE) {
        cur = target;
        timeLeft = 0;
        return true;
    }
    // With 0.5 s left and frames of 0.1 s, this covers 1/5 of the way, then 1/4 of the remaining
    // 4/5, so unsmoothed speed is even.
    cur += (target - cur) * std::min(delta / timeLeft, 1.f) * m_SmoothMul * m_SmoothMul;
    // The floor takes some time off even while m_SmoothMul is 0, so the motion still ends.
    timeLeft -= std::max(m_SmoothOut * delta * m_SmoothMul, NO_TIME);
    return false;
}

// Leaves timeLeft alone on arrival: the rotation keeps the least of its axes' times, and a 0 from
// one finished axis would make the others jump.
bool TweenAdaptiveEntityBase::MoveFloat(float& cur, float target, float& timeLeft) {
    if (timeLeft <= NO_TIME || std::abs(cur - target) < ARRIVAL_DEGREES) {
        cur = target;
        return true;
    }
    const float delta = clocks().deltaTime();
    cur += (target - cur) * std::min(delta / timeLeft, 1.f);
    timeLeft -= delta;
    return false;
}

bool TweenAdaptiveEntityBase::moveProperty(const ObjectProperty<Transform, Vector3>& property, Transform& transform) {
    Vector3 value = property.get(transform);
    const bool arrived = MoveVector3(value, m_To, m_TimeLeft, clocks().deltaTime());
    property.set(transform, value);
    return arrived;
}

void LocalScaleTA::OnFirstFrameAfterGo() {
    Transform& transform = Next().transform();
    Vector3 scale = transform.localScale();
    for (int axis = 0; axis < 3; ++axis) {
        // A scale of 2 bound for -1 starts from -2. A zero on either side makes the product 0, and
        // nothing flips.
        if (glm::sign(scale[axis]) * glm::sign(m_To[axis]) < 0) {
            scale[axis] = -scale[axis];
        }
    }
    transform.setLocalScale(scale);
}

float LocalRotationTA::ValidateAngle(float angle) const {
    if (!m_ValidateRotation) {
        return angle;
    }
    return angle < 0 ? std::fmod(angle, 360.f) + 360 : angle > 360 ? std::fmod(angle, 360.f) : angle;
}

float LocalRotationTA::GetAngleDifference(float cur, float target) const {
    // From 350 to 10 this gives -340, which the next line turns into 20.
    const float turn = ValidateAngle(target) - ValidateAngle(cur);
    return turn > 180 ? turn - 360 : turn < -180 ? turn + 360 : turn;
}

void LocalRotationTA::Reset() {
    TweenAdaptiveEntityBase::Reset();
    m_ValidateRotation = true;
    m_Rotation = {};
}

// move writes m_Rotation back before it steps, so without this the object would snap to the zero
// angles left by Reset.
void LocalRotationTA::OnFirstFrameAfterGo() {
    m_Rotation = Next().transform().eulerAngles();
}

bool LocalRotationTA::move(Transform& transform) {
    transform.setEulerAngles(m_Rotation);
    Vector3 angles = transform.localEulerAngles();
    const float timeBefore = m_TimeLeft;
    bool arrived = true;
    for (int axis = 0; axis < 3; ++axis) {
        // The axes share the frame: each starts from the same time left. Were each to take its frame off what the one
        // before left, a turn would end in a third of the time it was given, and each axis would cover a different
        // share of its way in each frame.
        float timeLeft = timeBefore;
        // Restates the start so that a straight step goes the short way: 350 bound for 10 becomes
        // -10.
        angles[axis] = m_To[axis] - GetAngleDifference(angles[axis], m_To[axis]);
        arrived &= MoveFloat(angles[axis], m_To[axis], timeLeft);
        m_TimeLeft = std::min(m_TimeLeft, timeLeft);
    }
    transform.setLocalEulerAngles(angles);
    m_Rotation = transform.eulerAngles();
    return arrived;
}

} // namespace dv::kit
