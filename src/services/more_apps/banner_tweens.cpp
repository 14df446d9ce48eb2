/*
 * Supplies the concrete tweeners for anchored position and rotation, and two components that make
 * eyes blink. Each Begin first has the base class find or add the tweener and restart it, then
 * fills in the end points; from there the base class calls OnUpdate with the eased factor, which
 * is turned into a position or rotation. The blinkers are independent of the tweeners: they count
 * down in fixed steps, and at each expiry NextFrame swaps what is shown and draws a new random
 * time.
 */
#include "services/more_apps/banner_tweens.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/ui/ui_rect.h"

namespace dv::services {
namespace {

// Slerp takes the shorter way round, so going from 0 to 270 degrees about one axis turns 90
// degrees backwards. The clamp stops a curve that overshoots from turning past either end.
Quaternion turnBetween(Vector3 from, Vector3 to, float factor) {
    return glm::slerp(fromEuler(from), fromEuler(to), Clamp01(factor));
}

float blinkPhaseSeconds(bool areEyesOpen) {
    return areEyesOpen ? looksRng().range(1.f, 6.f) : looksRng().range(0.1f, 0.25f);
}

// Counts the caller's own timer down. A timer that starts at 0 is below zero after one step, which
// is why both blinkers swap on their first fixed step.
bool runsOut(float& secondsLeft) {
    secondsLeft -= clocks().fixedDeltaTime();
    return secondsLeft < 0;
}

} // namespace

void TweenAnchorMoreApps::describe(TypeBuilder<TweenAnchorMoreApps>& type) {
    type.base<UITweenerMoreApps>();
    type.field("from", &TweenAnchorMoreApps::from);
    type.field("to", &TweenAnchorMoreApps::to);
}

TweenAnchorMoreApps& TweenAnchorMoreApps::Begin(SceneObject& object, float duration, Vector3 start, Vector3 end,
                                                float delay) {
    auto& tweener = UITweenerMoreApps::Begin<TweenAnchorMoreApps>(object, duration);
    tweener.from = start;
    tweener.to = end;
    // Set on each call, because the restart keeps the delay of an earlier tween.
    tweener.delay = delay;
    return tweener;
}

Vector3 TweenAnchorMoreApps::position() const {
    return {UiRect::of(sceneObject()).anchoredPosition(), transform().localPosition().z};
}

void TweenAnchorMoreApps::setPosition(Vector3 position) {
    UiRect::of(sceneObject()).setAnchoredPosition(XY(position));
    // Read after the anchored position is set, so the current x and y are written back and only z
    // is replaced.
    transform().setLocalPosition(WithZ(transform().localPosition(), position.z));
}

void TweenRotationMoreApps::describe(TypeBuilder<TweenRotationMoreApps>& type) {
    type.base<UITweenerMoreApps>();
    type.field("from", &TweenRotationMoreApps::from);
    type.field("to", &TweenRotationMoreApps::to);
}

TweenRotationMoreApps& TweenRotationMoreApps::Begin(SceneObject& object, float duration, const Quaternion& rotation) {
    return Begin(object, duration, toEuler(rotation));
}

TweenRotationMoreApps& TweenRotationMoreApps::Begin(SceneObject& object, float duration, Vector3 euler) {
    auto& tweener = UITweenerMoreApps::Begin<TweenRotationMoreApps>(object, duration);
    tweener.from = object.transform().localEulerAngles();
    tweener.to = euler;
    // Tests the argument, since the restart has already raised the tweener's own duration to
    // 0.001. The end is shown directly and the component, which the restart enabled, is switched
    // off again; finishPass does not run.
    if (duration <= 0) {
        tweener.Sample(1, true);
        tweener.setEnabled(false);
    }
    return tweener;
}

void TweenRotationMoreApps::OnUpdate(float factor, bool) {
    setRotation(turnBetween(from, to, factor));
}

void TweenLocalRotationMoreApps::describe(TypeBuilder<TweenLocalRotationMoreApps>& type) {
    type.base<UITweenerMoreApps>();
    type.field("m_Transform", &TweenLocalRotationMoreApps::m_Transform);
    type.field("m_From", &TweenLocalRotationMoreApps::m_From);
    type.field("m_To", &TweenLocalRotationMoreApps::m_To);
}

TweenLocalRotationMoreApps& TweenLocalRotationMoreApps::Begin(SceneObject& object, float duration, Vector3 euler,
                                                              OnFinished onFinished) {
    return Begin(object, duration, object.transform().eulerAngles(), euler, std::move(onFinished));
}

TweenLocalRotationMoreApps& TweenLocalRotationMoreApps::Begin(SceneObject& object, float duration, Vector3 start,
                                                              Vector3 end, OnFinished onFinished) {
    auto& tweener = UITweenerMoreApps::Begin<TweenLocalRotationMoreApps>(object, duration);
    tweener.m_From = start;
    tweener.m_To = end;
    // Must follow the base Begin, which empties onFinished.
    tweener.onFinished = std::move(onFinished);
    tweener.m_Transform = object.transform();
    return tweener;
}

void TweenLocalRotationMoreApps::OnUpdate(float factor, bool) {
    (m_Transform ? *m_Transform : transform()).setLocalRotation(turnBetween(m_From, m_To, factor));
}

void EyesBlinker::describe(TypeBuilder<EyesBlinker>& type) {
    type.base<Component>();
    type.field("_eyesOpen", &EyesBlinker::_eyesOpen).notNull();
    type.field("_eyesClosed", &EyesBlinker::_eyesClosed).notNull();
}

void EyesBlinker::onFixedStep() {
    if (runsOut(_time)) {
        NextFrame();
    }
}

// Works from a direct call too: it swaps at once and replaces the time left, so the next swap is a
// full phase away. The two objects get opposite states, so the eyes are not open and closed
// together.
void EyesBlinker::NextFrame() {
    _areEyesOpenedNow = !_areEyesOpenedNow;
    _time = blinkPhaseSeconds(_areEyesOpenedNow);
    _eyesOpen->setActive(_areEyesOpenedNow);
    _eyesClosed->setActive(!_areEyesOpenedNow);
}

void EyesBlinker2::describe(TypeBuilder<EyesBlinker2>& type) {
    type.base<Component>();
    type.field("_eyes", &EyesBlinker2::_eyes).notNull();
}

void EyesBlinker2::onFixedStep() {
    if (runsOut(_time)) {
        NextFrame();
    }
}

// _frame alternates between 0, open, and 1, closed. It is compared with the child's index, so a
// third child or later is switched off on each swap.
void EyesBlinker2::NextFrame() {
    _frame = (_frame + 1) % 2;
    _time = blinkPhaseSeconds(_frame == 0);
    for (int index = 0; index < _eyes->childCount(); ++index) {
        _eyes->child(index).sceneObject().setActive(index == _frame);
    }
}

} // namespace dv::services
