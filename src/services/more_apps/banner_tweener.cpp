/*
 * Moves a factor between 0 and 1 over time and hands its eased value to OnUpdate, which derived
 * classes supply. onStart and onUpdate call advance, which takes a time step, waits out the delay,
 * moves mFactor at the rate mAmountPerDelta and then samples it or ends the pass. The sign of that
 * rate is the direction, so Play, Toggle and the ping-pong style turn the tween round by changing
 * it. finishPass sends the message, disables the component if it still stands at the end it was
 * heading for, and runs onFinished, in that order.
 */
#include "services/more_apps/banner_tweener.h"

#include "core/json/json.h"
#include "core/types/described.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"

namespace dv::services {
namespace {

float square(float v) {
    return v * v;
}

float fractionOf(float v) {
    return v - std::floor(v);
}

// Four parabolas that meet close to 1, with ever shallower dips between: down to 0.75, 0.9375 and
// 0.984375. At v = 1 the last one gives about 0.015625 + 0.984375 = 1.
float BounceLogic(float v) {
    constexpr float STEEPNESS = 7.5625f;
    if (v < 0.363636f) {
        return STEEPNESS * square(v);
    }
    if (v < 0.727272f) {
        return STEEPNESS * square(v - 0.545454f) + 0.75f;
    }
    if (v < 0.90909f) {
        return STEEPNESS * square(v - 0.818181f) + 0.9375f;
    }
    return STEEPNESS * square(v - 0.9545454f) + 0.984375f;
}

} // namespace

void IgnoreTimeScaleMoreApps::onEnable() {
    mTimeDelta = 0;
    mTimeStarted = true;
    mTimeStart = clocks().realTime();
}

// Rounding is to the nearest millisecond, so the carried rest can be negative: 16.7 ms returns 17
// ms and carries -0.3 ms. The whole step leaves mActual before the cap applies, so a gap of 2.5 s
// returns 1 s and the other 1.5 s is dropped.
float IgnoreTimeScaleMoreApps::UpdateRealTimeDelta() {
    mRt = clocks().realTime();
    if (std::exchange(mTimeStarted, true)) {
        mActual += std::max(0.f, mRt - mTimeStart);
        const float wholeMilliseconds = std::nearbyint(mActual * 1000) * 0.001f;
        mActual -= wholeMilliseconds;
        mTimeDelta = std::min(wholeMilliseconds, 1.f);
    }
    mTimeStart = mRt;
    return mTimeDelta;
}

void UITweenerMoreApps::describe(TypeBuilder<UITweenerMoreApps>& type) {
    type.base<Component>();
    type.field("method", &UITweenerMoreApps::method);
    type.field("style", &UITweenerMoreApps::style);
    type.field("animationCurve", &UITweenerMoreApps::animationCurve);
    type.field("ignoreTimeScale", &UITweenerMoreApps::ignoreTimeScale);
    type.field("delay", &UITweenerMoreApps::delay);
    type.field("duration", &UITweenerMoreApps::duration);
    type.field("steeperCurves", &UITweenerMoreApps::steeperCurves);
    type.field("tweenGroup", &UITweenerMoreApps::tweenGroup);
    type.field("eventReceiver", &UITweenerMoreApps::eventReceiver);
    type.field("callWhenFinished", &UITweenerMoreApps::callWhenFinished);
    type.method("Play", &UITweenerMoreApps::Play);
    type.method("Reset", &UITweenerMoreApps::Reset);
    type.method("Toggle", &UITweenerMoreApps::Toggle);
}

// The cached rate keeps its sign until duration changes. A duration of 0.5 gives 2 per second;
// zero or less gives 1000 instead of a division by zero.
float UITweenerMoreApps::amountPerDelta() {
    if (mDuration != Some(duration)) {
        mDuration = duration;
        mAmountPerDelta = duration > 0 ? 1 / duration : 1000;
    }
    return mAmountPerDelta;
}

void UITweenerMoreApps::advance() {
    // The step has to come before the time, because UpdateRealTimeDelta also refreshes what
    // realTime returns.
    const float delta = ignoreTimeScale ? UpdateRealTimeDelta() : clocks().deltaTime();
    const float time = ignoreTimeScale ? realTime() : clocks().gameTime();
    if (!std::exchange(mStarted, true)) {
        mStartTime = time + delay;
    }
    if (time < mStartTime) {
        return;
    }

    mFactor += amountPerDelta() * delta;
    if (style == Style::Loop && mFactor > 1) {
        mFactor = fractionOf(mFactor);
    } else if (style == Style::PingPong && (mFactor > 1 || mFactor < 0)) {
        // The overshoot is mirrored back into the range, 1.2 to 0.8 and -0.2 to 0.2, before the
        // direction flips.
        mFactor = mFactor > 1 ? 1 - fractionOf(mFactor) : fractionOf(-mFactor);
        mAmountPerDelta = -mAmountPerDelta;
    }
    if (style == Style::Once && (mFactor > 1 || mFactor < 0)) {
        finishPass();
    } else {
        Sample(mFactor, false);
    }
}

void UITweenerMoreApps::finishPass() {
    // Clamping lands exactly on 0 or 1, which the equality tests below depend on.
    mFactor = Clamp01(mFactor);
    Sample(mFactor, true);
    if (eventReceiver && !callWhenFinished.empty()) {
        sendMessage();
    }
    // The receiver may have turned it round.
    if ((mFactor == 1 && mAmountPerDelta > 0) || (mFactor == 0 && mAmountPerDelta < 0)) {
        setEnabled(false);
    }
    // A copy, run last: the callback may call Begin on this same tweener, which empties onFinished
    // and enables the component again, and nothing afterwards undoes that.
    if (const OnFinished callback = onFinished) {
        callback();
    }
}

void UITweenerMoreApps::sendMessage() {
    // Copied because a receiver that restarts this tweener clears callWhenFinished while the loop
    // still needs it.
    const std::string message = callWhenFinished;
    const Json sender = sceneObject().path();
    for (Component* receiver : eventReceiver->components<Component>()) {
        const TypeInfo* type = TypeInfo::find(typeid(*receiver));
        // An earlier receiver's method may have destroyed this one, so it is checked just before
        // its call.
        if (receiver->isAlive() && type && type->findMethod(message)) {
            callMethod(*receiver, message, sender);
        }
    }
}

// Maps 0 to 0 and 1 to 1 for each method. At v = 0.5 EaseIn gives 0.293, or 0.086 when steeper;
// EaseOut gives 0.707, or 0.914.
float UITweenerMoreApps::eased(float v) const {
    switch (method) {
    case Method::Linear:
        return v;
    case Method::EaseIn: {
        const float soft = 1 - std::sin(PI / 2 * (1 - v));
        return steeperCurves ? square(soft) : soft;
    }
    case Method::EaseOut: {
        const float soft = std::sin(PI / 2 * v);
        return steeperCurves ? 1 - square(1 - soft) : soft;
    }
    case Method::EaseInOut: {
        const float soft = v - std::sin(2 * PI * v) / (2 * PI);
        const float fromMiddle = 2 * soft - 1;
        const float side = fromMiddle < 0 ? -1.f : 1.f;
        // The steeper form squares the distance to the nearer end, on either side of the middle: v
        // = 0.25 gives 0.091 when soft and 0.017 when steeper.
        return steeperCurves ? side * (1 - square(1 - std::abs(fromMiddle))) * 0.5f + 0.5f : soft;
    }
    // BounceIn has its bounces towards factor 1, and BounceOut, the mirror image, towards factor
    // 0.
    case Method::BounceIn:
        return BounceLogic(v);
    case Method::BounceOut:
        return 1 - BounceLogic(1 - v);
    }
    throw UnmatchedCase(method);
}

void UITweenerMoreApps::Sample(float factor, bool isFinished) {
    const float v = eased(Clamp01(factor));
    if (v >= 0.95f && onMaxValue) {
        // Emptied before the call, so the callback can store a new one without losing it. The test
        // uses the value before the curve: BounceIn passes 0.95 already at a factor of about
        // 0.355.
        std::exchange(onMaxValue, nullptr)();
    }
    OnUpdate(animationCurve.keys().empty() ? v : animationCurve.evaluate(v), isFinished);
}

void UITweenerMoreApps::ApplyPosition(float val) {
    mFactor = val;
    OnUpdate(animationCurve.keys().empty() ? val : animationCurve.evaluate(val), false);
}

// Keeps the current factor, so a tween reversed midway goes back from where it is. Going through
// amountPerDelta first picks up a changed duration, which would otherwise reset the sign later.
void UITweenerMoreApps::Play(bool forward) {
    mAmountPerDelta = std::copysign(amountPerDelta(), forward ? 1.f : -1.f);
    setEnabled(true);
    advance();
}

void UITweenerMoreApps::Reset() {
    mStarted = false;
    mFactor = mAmountPerDelta < 0 ? 1 : 0;
    Sample(mFactor, false);
}

// Above 0 it reverses whichever way it was going; at 0 the only way is forwards.
void UITweenerMoreApps::Toggle() {
    mAmountPerDelta = mFactor > 0 ? -amountPerDelta() : std::abs(amountPerDelta());
    setEnabled(true);
}

// Leaves method, delay, steeperCurves, ignoreTimeScale and onMaxValue as an earlier use set them.
// Begin's callers must set their own values after it, since the callbacks, style and curve are
// reset here.
void UITweenerMoreApps::restart(float newDuration) {
    mStarted = false;
    duration = std::max(newDuration, 0.001f);
    mFactor = 0;
    // With an unchanged duration the rate is not worked out again, so a backward sign would
    // survive without this.
    mAmountPerDelta = std::abs(mAmountPerDelta);
    style = Style::Once;
    animationCurve = Curve::linear();
    eventReceiver.reset();
    callWhenFinished.clear();
    onFinished = nullptr;
    setEnabled(true);
}

} // namespace dv::services
