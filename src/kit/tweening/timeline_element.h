#pragma once

#include <functional>
#include <memory>

namespace dv::kit {

/// One move of an element's own time, in seconds from its start.
struct TimeMove {
    /// It lies outside the element when the move comes from there.
    float previousTimePassed = 0;
    float timePassed = 0;
    bool playingForwards = true;
    /// False while time is rewound, so that relative tweens add nothing.
    bool applyEffectsForRelativeTweens = true;
    /// The move leaves the element through its far edge.
    bool exitTween = false;
    /// The whole timeline is being put into its start or end state.
    bool isReset = false;
};

/// Can show any moment without knowing the one before.
class IApplyStateAt {
public:
    virtual void applyStateAt(float time) = 0;

protected:
    ~IApplyStateAt() = default;
};

/// Whatever can be placed on a timeline: a tweener, a callback, another timeline.
class TweenTimelineElement {
public:
    virtual ~TweenTimelineElement() = default;

    virtual float duration() const = 0;
    virtual void setRelativeTimePassed(const TimeMove& move) = 0;
    /// Null for an element that has no state to show.
    virtual IApplyStateAt* asApplyStateAt() { return nullptr; }
};

/// Elements are shared: several timelines may drive the same one.
using TweenElementPtr = std::shared_ptr<TweenTimelineElement>;

/// An element of no length that reports each time a timeline moves across it.
class TweenCallback final : public TweenTimelineElement {
public:
    struct Event {
        bool playingForwards = true;

        bool operator==(const Event&) const = default;
    };
    using Action = std::function<void(Event)>;

    explicit TweenCallback(Action callback) : _callback(std::move(callback)) {}
    static std::shared_ptr<TweenCallback> a(Action callback);
    /// One that only reports forward crossings.
    static std::shared_ptr<TweenCallback> forwards(std::function<void()> action);

    float duration() const override { return 0; }
    void setRelativeTimePassed(const TimeMove& move) override { _callback({move.playingForwards}); }

private:
    Action _callback;
};

} // namespace dv::kit
