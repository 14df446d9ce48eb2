#pragma once

#include "kit/tweening/authored/callback_base.h"
#include "kit/tweening/authored/serialized_tweener.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::kit {

namespace Tweeners {

/// Plays the timeline of another component as one element of this one: stretched, sped up or reversed.
class TweenManager final : public SerializedTweenerV2Base<FlowTweenManagerV2> {
public:
    static void describe(TypeBuilder<TweenManager>& type);

    bool hasDuration() const { return _customDuration; }
    float duration() const override;
    void trySetDuration(float duration) override;
    /// A time of this element as a time of the nested timeline.
    float convertTime(float time) const;

    TweenElementPtr toTimelineElement() override;
    bool closesCycle() const override;
    void applyStateAt(float time) override;
    void setRelativeTimePassed(const TimeMove& move) override;
    Color editorColor() const override { return cNested; }

private:
    float nestedTimeAt(float fraction) const;

    /// It lasts `_duration`, and not the nested timeline's own divided by `_timeScale`.
    bool _customDuration = false;
    bool _reversed = false;
    float _duration = 1;
    float _timeScale = 1;
};

} // namespace Tweeners

/// Runs an action of another component.
class TweenManagerCallback final : public CallbackBase {
public:
    static void describe(TypeBuilder<TweenManagerCallback>& type);

    Handle<Object> getTarget() const override { return _manager; }

private:
    void invoke() override { _manager->RunOrPreview(_action); }

    Handle<FlowTweenManagerV2> _manager;
    FlowTweenManagerV2::Action _action = FlowTweenManagerV2::Action::PlayForwards;
};

} // namespace dv::kit
