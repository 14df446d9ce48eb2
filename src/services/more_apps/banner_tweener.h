#pragma once

#include "core/math/curve.h"
#include "engine/scene/scene_object.h"

namespace dv::services {

/// A component with a real-time step of its own, in whole milliseconds.
class IgnoreTimeScaleMoreApps : public Component {
public:
    /// As of the latest `UpdateRealTimeDelta`.
    float realTime() const { return mRt; }
    float realTimeDelta() const { return mTimeDelta; }
    /// At most a second. What is left below a millisecond carries over to the next call.
    float UpdateRealTimeDelta();

protected:
    void onEnable() override;

private:
    float mRt = 0;
    float mTimeStart = 0;
    float mTimeDelta = 0;
    float mActual = 0;
    bool mTimeStarted = false;
};

/// Moves a part of the banner's art by itself, by default in real time. The kinds are in banner_tweens.h.
class UITweenerMoreApps : public IgnoreTimeScaleMoreApps {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style { Once, Loop, PingPong };
    using OnFinished = std::function<void()>;

    static void describe(TypeBuilder<UITweenerMoreApps>& type);

    /// Starts the object's tweener of that kind afresh, as a single pass. It is added if there is none.
    template <class T>
    static T& Begin(SceneObject& object, float duration) {
        T& tweener = object.ensureComponent<T>();
        tweener.restart(duration);
        return tweener;
    }

    float tweenFactor() const { return mFactor; }
    /// The factor's change per second, negative when it runs backwards. A new duration turns it forwards.
    float amountPerDelta();

    /// Shows a factor, eased.
    void Sample(float factor, bool isFinished);
    /// Jumps to a factor, and shows it through the curve alone.
    void ApplyPosition(float val);
    void Play(bool forward);
    /// Back to the end that it starts from, and to its delay.
    void Reset();
    void Toggle();

    /// Each time a single pass reaches an end.
    OnFinished onFinished;
    /// Once, when the eased value first reaches 0.95.
    OnFinished onMaxValue;
    Method method = Method::Linear;
    Style style = Style::Once;
    /// Applied after the ease, unless it has no keys.
    Curve animationCurve = Curve::linear();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int tweenGroup = 0;
    /// When a single pass ends, the described method of that name is called on each of this object's components that
    /// has it. A method that takes a text gets the tweener's path.
    Handle<SceneObject> eventReceiver;
    std::string callWhenFinished;

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    void onStart() final { advance(); }
    void onUpdate() final { advance(); }
    void onDisable() final { mStarted = false; }

    void restart(float newDuration);
    void advance();
    void finishPass();
    void sendMessage();
    float eased(float v) const;

    bool mStarted = false;
    float mStartTime = 0;
    /// The duration for which `mAmountPerDelta` was worked out.
    Option<float> mDuration;
    float mAmountPerDelta = 1;
    float mFactor = 0;
};

} // namespace dv::services
