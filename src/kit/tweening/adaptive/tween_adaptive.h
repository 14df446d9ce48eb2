#pragma once

#include "engine/scene/component.h"
#include "kit/tweening/adaptive/adaptive_entities.h"

namespace dv::kit {

/// Moves its object towards targets that code sets, covering a share of what is left after each frame's update. A new
/// target may be set at any time, and the motion carries on from where it is.
///
///     TweenAdaptive::Begin(transform()).Delay(0.6f)
///         .New<LocalPositionTA>().Set(home, 0.5f).SmoothOut(0.03f).SmoothIn(6).Next()
///         .FinishMethod([self = Handle(this)] { self->arrive(); })
///         .Go();
class TweenAdaptive final : public Component {
public:
    using Method = std::function<void()>;

    /// The object's own, which is added if it has none.
    static TweenAdaptive& Begin(SceneObject& object);
    static TweenAdaptive& Begin(const Transform& transform);

    /// The entity of that kind. One that exists already keeps its settings until the tween stops.
    template <class T>
    T& New() {
        for (const auto& entity : m_Entities) {
            if (const TweenAdaptiveEntityBase& existing = *entity; typeid(existing) == typeid(T)) {
                return static_cast<T&>(*entity);
            }
        }
        return static_cast<T&>(adopt(std::make_unique<T>()));
    }

    // The frames pass first, then the seconds of game time. Fixed steps count all the while.
    TweenAdaptive& Delay(float seconds);
    TweenAdaptive& DelayUpdateFrames(int frames);
    TweenAdaptive& DelayFixedUpdateFrames(int steps);

    /// Runs when everything has arrived and the tween has stopped, so it may start another.
    TweenAdaptive& FinishMethod(Method method);
    /// Runs on the first frame of motion.
    TweenAdaptive& StartMethod(Method method);
    /// Runs after each frame's motion.
    TweenAdaptive& UpdateMethod(Method method);

    TweenAdaptive& Go();
    /// Leaves the object where it is, and runs no callback.
    TweenAdaptive& Stop();
    /// Forgets every target, delay and callback.
    void Reset();

private:
    void onFixedStep() override;
    void onAfterUpdate() override;
    void onExpire() override { Reset(); }

    TweenAdaptiveEntityBase& adopt(std::unique_ptr<TweenAdaptiveEntityBase> entity);
    bool waitOutDelays();
    void forEachEntity(void (TweenAdaptiveEntityBase::*step)());

    float m_Delay = 0;
    int m_DelayUpdateFrames = 0;
    int m_DelayFixedUpdateFrames = 0;
    Method m_FinishMethod;
    Method m_StartMethod;
    Method m_UpdateMethod;
    bool m_FirstFrameAfterGo = false;
    std::vector<std::unique_ptr<TweenAdaptiveEntityBase>> m_Entities;
};

} // namespace dv::kit
