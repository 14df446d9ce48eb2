#pragma once

#include "kit/tweening/timeline_element.h"

#include <vector>

namespace dv::kit {

/// Elements on one time axis, with a current time. Setting the time scrubs it; a `TweenManager` plays it.
class ITweenTimeline : public TweenTimelineElement, public IApplyStateAt {
public:
    virtual float timePassed() const = 0;
    /// Moves there, within the duration, and tells the elements on the way. Setting the present time does nothing.
    virtual void setTimePassed(float timePassed, bool applyEffectsForRelativeTweens = true) = 0;
    IApplyStateAt* asApplyStateAt() final { return this; }

    /// 0 for a timeline of no length.
    float timePassedPercentage() const { return duration() == 0 ? 0 : timePassed() / duration(); }
    void setTimePassedPercentage(float percentage) { setTimePassed(duration() * percentage); }
    void setTimePassedToStart() { setTimePassed(0); }
    void setTimePassedToEnd() { setTimePassed(duration()); }
    void update(float deltaTime);

    bool isAtZero() const { return timePassed() == 0; }
    bool isAtDuration() const { return timePassed() == duration(); }

    // These two reach only the elements that lie at that end, and no callbacks.
    void applyAtStart() { applyStateAt(0); }
    void applyAtEnd() { applyStateAt(duration()); }

    // These two pass over every element, callbacks included, wherever the time was. Relative tweens add nothing.
    void resetAllElementsToStart();
    void resetAllElementsToEnd();
};

class TweenTimelineBuilder;

/// The ordinary timeline. It is an element itself, so timelines nest.
///
///     TweenTimeline::sequential({rise, fall}).append([](auto) { land(); }).build()
///
/// What an element throws ends the move there and is passed on.
class TweenTimeline final : public ITweenTimeline {
public:
    using Builder = TweenTimelineBuilder;

    struct Effect {
        Effect(float startsAt, TweenElementPtr element);

        /// A time of the timeline as a time of the element.
        float relativize(float timePassed) const;
        /// The same, but no further than the element's ends.
        float relativizeClamped(float timePassed) const;

        float startsAt;
        TweenElementPtr element;
        /// The element's, as it was when it was inserted.
        float duration;
        float endsAt;
    };

    static std::shared_ptr<TweenTimeline> empty();
    static std::shared_ptr<TweenTimeline> single(TweenElementPtr element, float delay = 0);

    static Builder builder();
    static Builder parallel(const std::vector<TweenElementPtr>& elements);
    static Builder sequential(const std::vector<TweenElementPtr>& elements);
    static Builder withGrowingDelay(const std::vector<TweenElementPtr>& tweens, float delayBetweenEach);

    float duration() const override { return _duration; }
    float timePassed() const override { return _timePassed; }
    void setTimePassed(float timePassed, bool applyEffectsForRelativeTweens = true) override;
    void setRelativeTimePassed(const TimeMove& move) override;
    /// Reaches the elements that cover `time`, and leaves the current time alone.
    void applyStateAt(float time) override;

private:
    friend Builder;

    TweenTimeline(float duration, std::vector<Effect> effects) : _duration(duration), _effects(std::move(effects)) {}

    void moveEffect(const Effect& effect, const TimeMove& move) const;

    float _duration;
    /// By start time, and then in the order of insertion.
    std::vector<Effect> _effects;
    bool _lastDirectionWasForwards = false;
    float _timePassed = 0;
};

/// Composes a timeline. It stays usable after `build`.
class TweenTimelineBuilder {
public:
    /// Where the next `append` goes.
    float totalDuration() const { return _totalDuration; }

    TweenTimelineBuilder& insert(float at, TweenElementPtr element);
    TweenTimelineBuilder& insert(float at, TweenCallback::Action callback);
    /// A null element is left out.
    TweenTimelineBuilder& append(TweenElementPtr element);
    TweenTimelineBuilder& append(TweenCallback::Action callback);
    TweenTimelineBuilder& appendDelay(float delaySeconds);

    // These two give the time at which the element ends.
    float insert2(float at, TweenElementPtr element);
    float append2(TweenElementPtr element) { return insert2(_totalDuration, std::move(element)); }

    std::shared_ptr<TweenTimeline> build() const;

private:
    float _totalDuration = 0;
    std::vector<TweenTimeline::Effect> _effects;
};

/// A timeline seen from its end. It has no time of its own.
class TweenTimelineReversed final : public ITweenTimeline {
public:
    explicit TweenTimelineReversed(std::shared_ptr<ITweenTimeline> original) : _original(std::move(original)) {}

    const std::shared_ptr<ITweenTimeline>& original() const { return _original; }

    float duration() const override { return _original->duration(); }
    float timePassed() const override { return mirror(_original->timePassed()); }
    void setTimePassed(float timePassed, bool applyEffectsForRelativeTweens = true) override;
    void setRelativeTimePassed(const TimeMove& move) override;
    void applyStateAt(float time) override { _original->applyStateAt(mirror(time)); }

private:
    float mirror(float time) const { return duration() - time; }

    std::shared_ptr<ITweenTimeline> _original;
};

/// A reversed view of the timeline, or the original of a reversed view.
std::shared_ptr<ITweenTimeline> reversed(std::shared_ptr<ITweenTimeline> timeline);

} // namespace dv::kit
